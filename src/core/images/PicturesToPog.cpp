/*
 * Works out from a picture's file name which record of the PIG's bitmap list it replaces, then
 * builds the replacement records. PogFromPictures drives it: BitmapForPicture gives the record's
 * index and says whether the picture stands for a whole animation, and one copy or a copy of each
 * frame is then filled from the loaded picture. A map from record index to picture keeps two
 * pictures from replacing the same bitmap. A picture that cannot be used ends the build with an
 * exception, so no partial document is returned.
 */
#include "core/images/PicturesToPog.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/TextFunctions.h"
#include "core/images/AnimationImport.h"
#include "core/images/ImageExport.h"
#include "core/images/ImageImport.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <memory>

namespace zev {

bool IsFramesFolder(const std::string& path)
{
    // With an error_code the query answers false on failure instead of throwing, so a missing path
    // is simply no folder.
    std::error_code ec;
    return std::filesystem::is_directory(platform::FsPath(path), ec);
}

int EngineFrameOf(std::string_view digits)
{
    int n = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The ptr test refuses digits with a tail, such as "3x", and the upper bound keeps FirstFrame
    // + n within 255. "0" gives FirstFrame itself, so a result of 0 is free to mean failure.
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || n < 0 || n > 255 - FirstFrame)
        return 0;
    return FirstFrame + n;
}

const Texture* BitmapForPicture(const TextureList& bitmaps, const std::string& picture, std::size_t& index, bool& whole)
{
    // Only the last extension goes: "door.01.bmp" leaves "door.01".
    std::string stem = FileNamePart(picture);
    if (auto dot = stem.rfind('.'); dot != std::string::npos)
        stem = stem.substr(0, dot);
    // The readings are tried in order, each only when those before found nothing: a still of the
    // full name, NAME#N, NAME_NN, then an animation's bare name. A still really called "wall_01"
    // therefore wins over frame 1 of "wall".
    whole = false;
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < bitmaps.size(); ++i)
        if (bitmaps[i]->frame == 0 && EqualsNoCase(bitmaps[i]->Name, stem))
            found.push_back(i);
    if (const std::size_t hash = stem.rfind('#'); found.empty() && hash != std::string::npos) {
        const std::string base = stem.substr(0, hash);
        // A bad number gives 0 and skips the search, which would otherwise look for stills, whose
        // frame is 0.
        if (const int frame = EngineFrameOf(std::string_view(stem).substr(hash + 1)))
            for (std::size_t i = 0; i < bitmaps.size(); ++i)
                if (bitmaps[i]->frame == frame && EqualsNoCase(bitmaps[i]->Name, base))
                    found.push_back(i);
    }
    const std::size_t us = stem.rfind('_');
    if (found.empty() && us != std::string::npos && us + 1 < stem.size()) {
        const std::string base = stem.substr(0, us);
        const std::string digits = stem.substr(us + 1);
        int n = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // Counting is from 1 here, so "key01_02" looks for frame 65; 192 is the largest number,
        // giving frame 255.
        if (ec == std::errc() && ptr == digits.data() + digits.size() && n >= 1 && n <= 255 - 63) {
            // The whole name first; the export's short name only when no whole name fits.
            for (int pass = 0; pass < 2 && found.empty(); ++pass)
                for (std::size_t i = 0; i < bitmaps.size(); ++i) {
                    const Texture& t = *bitmaps[i];
                    if (t.frame == 63 + n && EqualsNoCase(pass == 0 ? t.Name : ShortenName(t.Name), base))
                        found.push_back(i);
                }
        }
    }
    if (found.empty()) {
        // An animation by its name alone: the file holds all its frames.
        for (std::size_t i = 0; i < bitmaps.size(); ++i)
            if (bitmaps[i]->frame == FirstFrame && EqualsNoCase(bitmaps[i]->Name, stem))
                found.push_back(i);
        // Set only for the bare name: NAME_01 can find the same first record but replaces that
        // frame alone.
        whole = !found.empty();
    }
    if (found.empty())
        ThrowFormat(FileNamePart(picture),
                    "is named after no bitmap of the PIG (NAME, NAME#N or NAME_NN, please)");
    // Two bitmaps of one name (or one short name): the picture cannot say which it means.
    for (std::size_t i : found)
        if (!EqualsNoCase(bitmaps[i]->Name, bitmaps[found[0]]->Name))
            ThrowFormat(FileNamePart(picture), "fits both " + bitmaps[found[0]]->Name + " and " + bitmaps[i]->Name +
                                                   "; name the picture after the whole bitmap name");
    index = found.back(); // of records with one key, the later one counts
    return bitmaps[index].get();
}

void RequireImportable(const std::string& picture)
{
    if (!AcceptImportFile(picture))
        ThrowFormat(picture, "cannot be imported");
}

PogDocument PogFromPictures(const std::vector<std::string>& pictures, const TextureList& bitmaps,
                            const GamePaletteData& palette, const MatchOptions& matching)
{
    const ColourMatcher matcher(palette, matching);
    // True when the options the matcher reports differ from the defaults; both picture loaders
    // below are told so.
    const bool ownColours = !(matcher.Options() == MatchOptions{});

    PogDocument doc;
    std::map<std::size_t, std::string> used;
    for (const std::string& picture : pictures) {
        std::size_t index = 0;
        bool whole = false;
        const Texture* target = BitmapForPicture(bitmaps, picture, index, whole);
        // emplace leaves an existing entry as it is, so at->second is the picture that claimed the
        // bitmap first.
        if (auto [at, fresh] = used.emplace(index, picture); !fresh)
            ThrowFormat(FileNamePart(picture), "replaces the same bitmap as " + at->second);
        // The POG stores index + 1 in 16 bits. Index 0xFFFE becomes 65535, but 0xFFFF would wrap
        // to 0, a number ParsePog refuses.
        if (index > 0xFFFE)
            ThrowFormat(FileNamePart(picture), "replaces a bitmap past the last one a POG can point to");
        if (whole) {
            if (!IsFramesFolder(picture))
                RequireImportable(picture);
            // Every frame, each replacing its own record.
            std::vector<std::unique_ptr<Texture>> copies;
            std::vector<Texture*> frames;
            for (const Texture* f : AnimationFrames(bitmaps, *target)) {
                std::size_t at = 0;
                // Finds the frame's index by pointer identity. The loop has no end test, so it
                // relies on AnimationFrames giving pointers out of `bitmaps` itself.
                while (bitmaps[at].get() != f)
                    ++at;
                // The first frame was already entered above under this same picture, so only an
                // entry from a different picture is a clash.
                if (auto [was, fresh] = used.emplace(at, picture); !fresh && was->second != picture)
                    ThrowFormat(FileNamePart(picture), "replaces the same bitmap as " + was->second);
                auto copy = std::make_unique<Texture>(*f);
                copy->Data.reset();
                copy->oldIndex = static_cast<std::uint16_t>(at);
                // The plain pointer stays good while `copies` grows and when its elements move to
                // the document, because only the owning pointers move, not the textures.
                frames.push_back(copy.get());
                copies.push_back(std::move(copy));
            }
            ImportAnimation(frames, LoadAnimationFrames(picture, palette, ownColours), ImportSettings::For(*target),
                            matcher, FileNamePart(picture));
            for (auto& c : copies)
                doc.PogBitmaps.push_back(std::move(c));
            continue;
        }
        RequireImportable(picture);
        // The copy starts from the target's header fields but not its pixels; the PIG's own record
        // stays untouched.
        Texture copy = *target;
        copy.Data.reset();
        copy.oldIndex = static_cast<std::uint16_t>(index);
        ApplyImport(copy, MakeImportDib(LoadImportPicture(picture, palette, ownColours), ImportSettings::For(*target),
                                        matcher));
        doc.PogBitmaps.push_back(std::make_unique<Texture>(std::move(copy)));
    }
    return doc;
}

} // namespace zev
