/*
 * Exchanges whole bitmap records with the ones held here, so redo and undo are the same swap and
 * the held side is whichever version is out of the list.
 */
#include "editor/images/ReplaceBitmapsCommand.h"

namespace zev::editor {

ReplaceBitmapsCommand::ReplaceBitmapsCommand(const QString& text, std::function<BitmapSource()> source)
    : EditCommand(text), Source(std::move(source))
{
}

void ReplaceBitmapsCommand::Add(Texture& target, Texture replacement)
{
    Records.emplace_back(&target, std::move(replacement));
}

void ReplaceBitmapsCommand::Swap()
{
    for (auto& [target, held] : Records)
        std::swap(*target, held);
}

void ReplaceBitmapsCommand::BeforeFileRewritten()
{
    BitmapSource from;
    bool opened = false;
    for (auto& [target, held] : Records) {
        // A held record with Data no longer needs the file. The source is opened at the first
        // record without it, so a command that holds all its data opens nothing.
        if (held.Data)
            continue;
        if (!opened) {
            from = Source();
            opened = true;
        }
        // Only the data is taken in: the header stays as it was stored.
        const std::unique_ptr<Texture> owned = Texture::CreateCopy(held, from);
        held.Data = std::move(owned->Data);
    }
}

std::size_t ReplaceBitmapsCommand::MemoryCost() const
{
    std::size_t total = sizeof(*this);
    for (const auto& [target, held] : Records)
        total += sizeof(held) + held.Name.capacity() + (held.Data ? held.Data->capacity() : 0);
    return total;
}

std::unique_ptr<EditCommand> ReplaceBitmapsCommand::TakeOver()
{
    // The records move to the new command and this one is left empty, so its own swap does
    // nothing.
    auto copy = std::make_unique<ReplaceBitmapsCommand>(text(), Source);
    copy->Records = std::move(Records);
    Records.clear();
    return copy;
}

} // namespace zev::editor
