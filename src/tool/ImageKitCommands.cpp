// zevtool pig replace and pog build: pictures into game bitmaps, one at a time into a PIG, or a
// folder of pictures named after the bitmaps into a POG.
#include "tool/Commands.h"
#include "tool/ImageKitTool.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/TextFunctions.h"
#include "core/images/AnimationImport.h"
#include "core/images/ImageExport.h"
#include "core/images/ImageImport.h"
#include "core/images/PigFile.h"
#include "core/images/PigRebuild.h"
#include "core/images/PogFile.h"
#include "core/base/Recognisers.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>

namespace zev::tool {

namespace {

int ParseInt(std::string_view text, const char* what)
{
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end)
        throw UsageError(std::string(what) + " wants whole numbers, not \"" + std::string(text) + "\"");
    return v;
}

// "64x64", "64X64" or "64×64".
std::pair<int, int> ParseSize(const std::string& text)
{
    std::size_t at = text.find_first_of("xX");
    std::size_t len = 1;
    if (at == std::string::npos) {
        at = text.find("\xC3\x97");
        len = 2;
    }
    if (at == std::string::npos)
        throw UsageError("--size is WIDTHxHEIGHT");
    const int w = ParseInt(std::string_view(text).substr(0, at), "--size");
    const int h = ParseInt(std::string_view(text).substr(at + len), "--size");
    if (w < 1 || h < 1 || w > static_cast<int>(MaxBitmapSide) || h > static_cast<int>(MaxBitmapSide))
        throw UsageError("--size runs from 1x1 to 4095x4095");
    return {w, h};
}

std::pair<int, int> ParseOffset(const std::string& text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        throw UsageError("--offset is X,Y");
    const int x = ParseInt(std::string_view(text).substr(0, comma), "--offset");
    const int y = ParseInt(std::string_view(text).substr(comma + 1), "--offset");
    const int limit = static_cast<int>(MaxBitmapSide);
    if (x < -limit || x > limit || y < -limit || y > limit)
        throw UsageError("--offset runs from -4095 to 4095");
    return {x, y};
}

} // namespace

MatchOptions ToolMatchOptions(const ParsedArgs& args)
{
    MatchOptions o;
    if (auto m = args.Value("--match")) {
        auto rule = MatchRuleFromText(*m);
        if (!rule)
            throw UsageError("--match is nearest or perceptual");
        o.Match = *rule;
    }
    if (auto d = args.Value("--dither")) {
        auto rule = DitherRuleFromText(*d);
        if (!rule)
            throw UsageError("--dither is none, floyd-steinberg or ordered");
        o.Dither = *rule;
    }
    return o;
}

namespace {

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(platform::FsPath(path), ec);
}

// The checks of the replace command, with their messages on standard error.
void RequireImportable(const std::string& picture)
{
    if (!AcceptImportFile(picture))
        ThrowFormat(picture, "cannot be imported");
}

// The frame byte of "N" (the game's frame naming counts from 0), or 0 when it is no such number.
int EngineFrame(std::string_view digits)
{
    int n = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || n < 0 || n > 255 - FirstFrame)
        return 0;
    return FirstFrame + n;
}

int PigReplace(const Args& args)
{
    auto p = ParseArgs(args, {"--size", "--offset", "-o", "--palette", "--match", "--dither"}, {});
    if (p.Positional.size() != 3 && p.Positional.size() != 4)
        throw UsageError("a PIG file, a bitmap NAME[:FRAME] and a picture, please");
    const std::string pigPath = p.Positional[0];
    std::string name = p.Positional[1];
    const std::string picture = p.Positional[2];
    std::string out = pigPath;
    if (p.Positional.size() == 4)
        out = p.Positional[3];
    if (auto o = p.Value("-o"))
        out = *o;

    int frame = 0;
    if (auto hash = name.rfind('#'); hash != std::string::npos) {
        frame = EngineFrame(std::string_view(name).substr(hash + 1));
        if (frame == 0)
            throw UsageError("NAME#N counts frames from 0, as the game does");
        name = name.substr(0, hash);
    } else if (auto colon = name.rfind(':'); colon != std::string::npos) {
        const int n = ParseInt(std::string_view(name).substr(colon + 1), "the frame");
        if (n < 1 || n > 255 - 63)
            throw UsageError("frames are counted from 1");
        frame = 63 + n;
        name = name.substr(0, colon);
    }

    MainPig pig;
    RequireFileKind(pigPath, FileKind::Pig);
    if (!LoadMainPig(pig, pigPath))
        ThrowFormat(pigPath, "not a PIG file");
    const GamePaletteData palette = ToolPalette(p.Value("--palette"), pigPath, PaletteUse::Import);
    const ColourMatcher matcher(palette, ToolMatchOptions(p));
    Texture* target = nullptr;
    bool animation = false;
    for (const auto& t : pig.PigList) {
        if (!EqualsNoCase(t->Name, name))
            continue;
        if (t->frame == frame) {
            target = t.get();
            break;
        }
        animation = animation || t->frame >= FirstFrame;
    }
    // An animation by its name alone takes an animation picture (a GIF or APNG of frames, or a
    // folder of numbered pictures) and is replaced whole.
    const bool wholeAnimation = !target && frame == 0 && animation && IsAnimationPicture(picture);
    if (wholeAnimation)
        for (const auto& t : pig.PigList)
            if (!target && t->frame == FirstFrame && EqualsNoCase(t->Name, name))
                target = t.get();
    if (!target) {
        if (frame == 0 && animation)
            throw UsageError(name + " is an animation; name one of its frames as " + name +
                             ":N, or give an animated GIF, an APNG or a folder of numbered frames");
        ThrowFormat(FileNamePart(pigPath), "has no bitmap " + p.Positional[1]);
    }

    if (!IsFolder(picture))
        RequireImportable(picture);
    ImportSettings settings = ImportSettings::For(*target);
    if (auto s = p.Value("--size"))
        std::tie(settings.Width, settings.Height) = ParseSize(*s);
    if (auto o = p.Value("--offset")) {
        std::tie(settings.XOffset, settings.YOffset) = ParseOffset(*o);
        settings.Stretch = false;
    }
    const bool ownColours = !(matcher.Options() == MatchOptions{});
    std::size_t replaced = 1;
    if (wholeAnimation) {
        std::vector<Texture*> frames;
        for (const Texture* f : AnimationFrames(pig.PigList, *target))
            for (const auto& t : pig.PigList)
                if (t.get() == f)
                    frames.push_back(t.get());
        ImportAnimation(frames, LoadAnimationFrames(picture, palette, ownColours), settings, matcher,
                        FileNamePart(picture));
        replaced = frames.size();
    } else {
        ApplyImport(*target, MakeImportDib(LoadImportPicture(picture, palette, ownColours), settings, matcher));
    }
    pig.PigChanged = true;
    RebuildMainPig(pig, out);
    std::cout << out << ": " << EscapeName(target->Name);
    if (wholeAnimation)
        std::cout << ", all " << replaced << " frames";
    if (frame)
        std::cout << " frame " << frame - 63;
    std::cout << " replaced, now " << target->Width << " x " << target->Height << '\n';
    return 0;
}

// The bitmap a picture file is named after: NAME for a still (or, for an animation, all of it),
// NAME#N for frame N counted from 0 (the game's own naming, as pig export writes it), NAME_NN for
// frame NN counted from 1 (NAME whole, or shortened to five characters as the Image Manager writes it).
// `whole` says the file stands for the whole animation that starts at the bitmap.
const Texture* BitmapForPicture(const TextureList& bitmaps, const std::string& picture, std::size_t& index, bool& whole)
{
    std::string stem = FileNamePart(picture);
    if (auto dot = stem.rfind('.'); dot != std::string::npos)
        stem = stem.substr(0, dot);
    whole = false;
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < bitmaps.size(); ++i)
        if (bitmaps[i]->frame == 0 && EqualsNoCase(bitmaps[i]->Name, stem))
            found.push_back(i);
    if (const std::size_t hash = stem.rfind('#'); found.empty() && hash != std::string::npos) {
        const std::string base = stem.substr(0, hash);
        if (const int frame = EngineFrame(std::string_view(stem).substr(hash + 1)))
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

int PogBuild(const Args& args)
{
    auto p = ParseArgs(args, {"--pig", "--palette", "--match", "--dither", "--mission", "--hog"}, {});
    if (p.Value("--mission"))
        return MissionPogBuild(p);
    if (p.Positional.size() < 2 || !p.Value("--pig"))
        throw UsageError("the POG file to write, --pig PIG and one or more pictures, please");
    const std::string out = p.Positional[0];
    const std::string pigPath = *p.Value("--pig");
    RequireFileKind(pigPath, FileKind::Pig);
    const GamePaletteData palette = ToolPalette(p.Value("--palette"), pigPath, PaletteUse::Import);
    const PigContents pig = ReadPigFile(pigPath);
    PogDocument doc = PogFromPictures({p.Positional.begin() + 1, p.Positional.end()}, pig, pigPath, palette,
                                      ToolMatchOptions(p));
    SavePogDocument(doc, out, false);
    std::cout << out << ": " << doc.PogBitmaps.size() << " bitmaps\n";
    return 0;
}

} // namespace

PogDocument PogFromPictures(const std::vector<std::string>& pictures, const PigContents& pig, const std::string& pigPath,
                            const GamePaletteData& palette, const MatchOptions& matching)
{
    const ColourMatcher matcher(palette, matching);
    const bool ownColours = !(matcher.Options() == MatchOptions{});
    const BitmapSource source(pigPath, pig.DataStart);

    PogDocument doc;
    std::map<std::size_t, std::string> used;
    for (const std::string& picture : pictures) {
        std::size_t index = 0;
        bool whole = false;
        const Texture* target = BitmapForPicture(pig.Bitmaps, picture, index, whole);
        if (auto [at, fresh] = used.emplace(index, picture); !fresh)
            ThrowFormat(FileNamePart(picture), "replaces the same bitmap as " + at->second);
        if (index > 0xFFFE)
            ThrowFormat(FileNamePart(pigPath), "has more bitmaps than a POG can point to");
        if (whole) {
            if (!IsFolder(picture))
                RequireImportable(picture);
            // Every frame, each replacing its own record.
            std::vector<std::unique_ptr<Texture>> copies;
            std::vector<Texture*> frames;
            for (const Texture* f : AnimationFrames(pig.Bitmaps, *target)) {
                std::size_t at = 0;
                while (pig.Bitmaps[at].get() != f)
                    ++at;
                if (auto [was, fresh] = used.emplace(at, picture); !fresh && was->second != picture)
                    ThrowFormat(FileNamePart(picture), "replaces the same bitmap as " + was->second);
                auto copy = std::make_unique<Texture>(*f);
                copy->Data.reset();
                copy->oldIndex = static_cast<std::uint16_t>(at);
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
        Texture copy = *target;
        copy.Data.reset();
        copy.oldIndex = static_cast<std::uint16_t>(index);
        ApplyImport(copy, MakeImportDib(LoadImportPicture(picture, palette, ownColours), ImportSettings::For(*target),
                                        matcher));
        doc.PogBitmaps.push_back(std::make_unique<Texture>(std::move(copy)));
    }
    return doc;
}

int CmdPigReplace(const Args& args) { return PigReplace(args); }

int CmdPogBuild(const Args& args) { return PogBuild(args); }

} // namespace zev::tool
