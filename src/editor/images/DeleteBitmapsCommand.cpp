/*
 * Takes bitmaps out of a list and puts them back at their old positions, owning them in between.
 * Both directions rely on Removed being in ascending order.
 */
#include "editor/images/DeleteBitmapsCommand.h"

#include <algorithm>

namespace zev::editor {

DeleteBitmapsCommand::DeleteBitmapsCommand(const QString& text, TextureList& list, std::function<BitmapSource()> source)
    : EditCommand(text), List(list), Source(std::move(source))
{
}

DeleteBitmapsCommand::DeleteBitmapsCommand(const QString& text, TextureList& list,
                                           const std::vector<const Texture*>& records,
                                           std::function<BitmapSource()> source)
    : DeleteBitmapsCommand(text, list, std::move(source))
{
    // Walking the list, not `records`, gives ascending positions whatever order the caller used.
    for (std::size_t i = 0; i < List.size(); ++i)
        if (std::find(records.begin(), records.end(), List[i].get()) != records.end())
            Removed.emplace_back(i, nullptr);
}

void DeleteBitmapsCommand::Redo()
{
    // Erasing from the back keeps the earlier positions valid: 5 goes before 2. Undo inserts 2
    // before 5 for the same reason.
    for (auto it = Removed.rbegin(); it != Removed.rend(); ++it) {
        const auto at = List.begin() + static_cast<std::ptrdiff_t>(it->first);
        it->second = std::move(*at);
        List.erase(at);
    }
}

void DeleteBitmapsCommand::Undo()
{
    for (auto& [position, record] : Removed)
        List.insert(List.begin() + static_cast<std::ptrdiff_t>(position), std::move(record));
}

void DeleteBitmapsCommand::BeforeFileRewritten()
{
    // After an undo the pointers here are null, and the list owns the records again.
    for (auto& [position, record] : Removed)
        if (record && !record->Data)
            record->Data = std::move(Texture::CreateCopy(*record, Source())->Data);
}

std::size_t DeleteBitmapsCommand::MemoryCost() const
{
    std::size_t total = sizeof(*this);
    for (const auto& [position, record] : Removed)
        total += sizeof(position) + (record ? sizeof(Texture) + (record->Data ? record->Data->capacity() : 0) : 0);
    return total;
}

std::unique_ptr<EditCommand> DeleteBitmapsCommand::TakeOver()
{
    // The private constructor is out of make_unique's reach. The new command takes the records,
    // leaving this one empty.
    auto copy = std::unique_ptr<DeleteBitmapsCommand>(new DeleteBitmapsCommand(text(), List, Source));
    copy->Removed = std::move(Removed);
    Removed.clear();
    return copy;
}

} // namespace zev::editor
