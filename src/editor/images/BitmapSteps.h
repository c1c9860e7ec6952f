#pragma once
// The history steps of the bitmap lists. Replace swaps records in place (one bitmap, or every frame
// of an animation); Paste changes the list through a change log. A record a step holds may still
// point into its file, which it reads in before that file is rewritten.
//
//   auto step = MakeReplaceStep("Replace rock021", [&] { return pig.Source(); });
//   step->Add(*rock, std::move(imported));
//   PushEdit(history, std::move(step));
#include "core/images/Texture.h"
#include "editor/platform/ListChangeCommand.h"
#include "editor/platform/SwapRecordsCommand.h"

#include <functional>
#include <memory>

namespace zev::editor {

// Only the data is taken in: the header stays as it was stored.
inline void TakeInBitmap(Texture& held, const BitmapSource& from)
{
    if (!held.Data)
        held.Data = std::move(Texture::CreateCopy(held, from)->Data);
}

// `source`: where the list's records read their data, asked each time (a save changes it).
inline std::unique_ptr<SwapRecordsCommand<Texture>> MakeReplaceStep(const QString& text,
                                                                    std::function<BitmapSource()> source)
{
    return std::make_unique<SwapRecordsCommand<Texture>>(
        text, [source = std::move(source)](Texture& held, int) { TakeInBitmap(held, source()); });
}

// "Paste rock021", "Paste 3 bitmaps": an animation counts once, as its row does.
inline QString BitmapStepText(const QString& verb, const TextureList& records)
{
    std::size_t rows = 0;
    const Texture* only = nullptr;
    for (const auto& t : records)
        if (t->frame == 0 || t->frame == FirstFrame) {
            ++rows;
            only = t.get();
        }
    return StepText(verb, rows, QStringLiteral("bitmaps"), only ? QString::fromStdString(only->Name) : QString());
}

inline std::function<void(ListChanges<TextureList>&)> TakeInBitmaps(std::function<BitmapSource()> source)
{
    return [source = std::move(source)](ListChanges<TextureList>& changes) {
        changes.ForEachKept([&](const TextureList&, Texture& held) {
            if (!held.Data)
                TakeInBitmap(held, source());
        });
    };
}

} // namespace zev::editor
