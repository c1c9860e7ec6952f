/*
 * Tells whether a path is an animation, loads its pictures in order and puts them in place of an
 * animation's textures. LoadAnimationFrames takes a folder, a GIF or an APNG, and otherwise falls
 * back to one picture; ImportAnimation then checks the count and converts everything before it
 * touches a texture. Problems are thrown as errors, except that IsAnimationPicture answers false
 * when reading or decoding a file throws Error.
 */
#include "core/images/AnimationImport.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/TextFunctions.h"
#include "core/gif/GifReader.h"
#include "core/images/ApngReader.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>

namespace zev {

namespace {

bool IsFolder(const std::string& path)
{
    // With an error code passed in, a missing or unreachable path gives false instead of an
    // exception.
    std::error_code ec;
    return std::filesystem::is_directory(platform::FsPath(path), ec);
}

std::string UpperExt(const std::string& path) { return UpperCase(RightStr(path, 4)); }

// The number a picture's name ends in, or -1.
long TrailingNumber(const std::string& fileName)
{
    std::string stem = fileName;
    if (auto dot = stem.rfind('.'); dot != std::string::npos)
        stem = stem.substr(0, dot);
    std::size_t start = stem.size();
    while (start > 0 && stem[start - 1] >= '0' && stem[start - 1] <= '9')
        --start;
    // More than six digits count as no number, which also keeps the value well within a long:
    // "12345678.png" gives -1, "name_01.png" gives 1.
    if (start == stem.size() || stem.size() - start > 6)
        return -1;
    long n = 0;
    std::from_chars(stem.data() + start, stem.data() + stem.size(), n);
    return n;
}

std::vector<ImportPicture> FramesOf(std::vector<KitPicture> pictures)
{
    std::vector<ImportPicture> out;
    for (KitPicture& p : pictures) {
        ImportPicture i;
        i.Picture = std::move(p);
        out.push_back(std::move(i));
    }
    return out;
}

} // namespace

bool IsAnimationPicture(const std::string& path)
{
    if (IsFolder(path))
        return true;
    const std::string ext = UpperExt(path);
    if (ext != ".GIF" && ext != ".PNG")
        return false;
    try {
        const Bytes bytes = ReadWholeFile(path);
        if (ext == ".PNG")
            return IsApng(bytes);
        // All images are decoded just to be counted, so a GIF with one image is an ordinary
        // picture here.
        return DecodeGifFrames(bytes, FileNamePart(path)).size() > 1;
    } catch (const Error&) {
        return false;
    }
}

std::vector<ImportPicture> LoadAnimationFrames(const std::string& path, const GamePaletteData& game, bool ownColours)
{
    if (IsFolder(path)) {
        // The map orders by value, not by text, so name_2.png comes before name_10.png. Gaps do no
        // harm: pictures 1, 2 and 5 give three frames.
        std::map<long, std::string> numbered;
        for (const auto& e : std::filesystem::directory_iterator(platform::FsPath(path))) {
            if (!e.is_regular_file())
                continue;
            const std::string file = platform::Utf8(e.path().filename());
            const std::string ext = UpperExt(file);
            if (ext != ".BMP" && ext != ".GIF" && ext != ".PCX" && ext != ".TGA" && ext != ".PNG")
                continue;
            const long n = TrailingNumber(file);
            if (n < 0)
                continue;
            // Only the number counts, so a_1.png clashes with a_01.png and with b_1.bmp. A failed
            // emplace leaves the earlier file in the map, which lets the message name both.
            if (auto [at, fresh] = numbered.emplace(n, file); !fresh)
                ThrowFormat(FileNamePart(path), "has two pictures numbered " + std::to_string(n) + ": " + at->second +
                                                    " and " + file);
        }
        if (numbered.empty())
            ThrowFormat(FileNamePart(path), "holds no numbered pictures (name#0.png, name_01.png ...)");
        std::vector<ImportPicture> out;
        for (const auto& [n, file] : numbered)
            out.push_back(LoadImportPicture(JoinPath(path, file), game, ownColours));
        return out;
    }
    const std::string ext = UpperExt(path);
    // Frames of a GIF or APNG are passed on as decoded; `game` and `ownColours` matter only where
    // LoadImportPicture is called. A PNG without animation goes on to the single picture below.
    if (ext == ".GIF" || ext == ".PNG") {
        const Bytes bytes = ReadWholeFile(path);
        if (ext == ".GIF")
            return FramesOf(DecodeGifFrames(bytes, FileNamePart(path)));
        if (IsApng(bytes))
            return FramesOf(DecodeApngFrames(bytes, FileNamePart(path)));
    }
    std::vector<ImportPicture> one;
    one.push_back(LoadImportPicture(path, game, ownColours));
    return one;
}

void ImportAnimation(const std::vector<Texture*>& frames, const std::vector<ImportPicture>& pictures,
                     const ImportSettings& settings, const ColourMatcher& matcher, std::string_view source)
{
    // Has to come before the count check, whose message takes the name from the first frame.
    if (frames.empty())
        ThrowFormat(source, "there is no animation to replace");
    if (pictures.size() != frames.size())
        ThrowFormat(source, "has " + std::to_string(pictures.size()) + (pictures.size() == 1 ? " frame" : " frames") +
                                ", but " + frames.front()->Name + " has " + std::to_string(frames.size()) +
                                "; an animation is replaced whole");
    // All made first, so a failure leaves every frame as it was.
    std::vector<Dib> made;
    for (const ImportPicture& p : pictures)
        made.push_back(MakeImportDib(p, settings, matcher));
    // The count check above guarantees a made picture for every frame.
    for (std::size_t i = 0; i < frames.size(); ++i)
        ApplyImport(*frames[i], made[i]);
}

} // namespace zev
