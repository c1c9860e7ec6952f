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
#include "core/images/PicturesToPog.h"
#include "core/images/PogFile.h"
#include "core/base/Recognisers.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>

namespace zev::tool {

namespace {

// Takes the whole text or nothing. "12a" stops at the letter and fails the test against the end,
// while an empty text or a number too big for an int gives an error code. from_chars also refuses
// leading blanks and a plus sign.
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
        // The multiplication sign takes two bytes in UTF-8, hence the length of 2. In "64×64" it
        // is found at 2, so the height is read from byte 4; with a plain x it would be read from
        // byte 3.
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

// Splits at the first comma, so "-3,5" gives -3 and 5, while in "1,2,3" the second part is "2,3"
// and ParseInt refuses it.
std::pair<int, int> ParseOffset(const std::string& text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        throw UsageError("--offset is X,Y");
    const int x = ParseInt(std::string_view(text).substr(0, comma), "--offset");
    const int y = ParseInt(std::string_view(text).substr(comma + 1), "--offset");
    // Held as a signed int so that the negated limit below is a true lower bound.
    const int limit = static_cast<int>(MaxBitmapSide);
    if (x < -limit || x > limit || y < -limit || y > limit)
        throw UsageError("--offset runs from -4095 to 4095");
    return {x, y};
}

} // namespace

// Starts from the default options and overwrites only what was given. PigReplace relies on this
// when it compares the result with a default MatchOptions to see whether other matching was asked
// for.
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

// Settles the frame and finds the bitmap, then imports the picture into the PIG held in memory,
// and writes the file last. An error in a name, an option or the picture therefore comes before
// anything is written.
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
    // -o wins over a fourth argument; with neither, the PIG is rewritten in place.
    if (auto o = p.Value("-o"))
        out = *o;

    // Frame 0 means that none was named. NAME:N is stored as 63 + N, so :1 becomes 64 and :192
    // becomes 255, the highest accepted. The # form is tried first and goes through EngineFrameOf,
    // where 0 marks a number it does not take.
    int frame = 0;
    if (auto hash = name.rfind('#'); hash != std::string::npos) {
        frame = EngineFrameOf(std::string_view(name).substr(hash + 1));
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
    // An exact match of name and frame ends the search. Until then the loop notes whether the name
    // has animation frames, which decides below between replacing the whole animation and asking
    // for a frame.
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
    // The first frame stands for the whole animation: the import settings start from it, and
    // AnimationFrames finds the others through it.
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

    // A folder of frames is not a single picture file, so this check is skipped for it.
    if (!IsFramesFolder(picture))
        RequireImportable(picture);
    // The settings start from the bitmap being replaced, so whatever the options leave out follows
    // the old one. An offset also switches stretching off, which --size alone does not.
    ImportSettings settings = ImportSettings::For(*target);
    if (auto s = p.Value("--size"))
        std::tie(settings.Width, settings.Height) = ParseSize(*s);
    if (auto o = p.Value("--offset")) {
        std::tie(settings.XOffset, settings.YOffset) = ParseOffset(*o);
        settings.Stretch = false;
    }
    // True only if the options differ from the defaults; spelling out the default values counts
    // the same as leaving them out.
    const bool ownColours = !(matcher.Options() == MatchOptions{});
    std::size_t replaced = 1;
    if (wholeAnimation) {
        std::vector<Texture*> frames;
        // AnimationFrames hands out const pointers, so each is looked up in the list again to get
        // one that can be written through. The order it gives is kept, as the pictures are matched
        // to frames by it.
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
    // The import sees only the textures, not the PIG that holds them, so the change has to be
    // marked here before the rebuild.
    pig.PigChanged = true;
    RebuildMainPig(pig, out);
    std::cout << out << ": " << EscapeName(target->Name);
    if (wholeAnimation)
        std::cout << ", all " << replaced << " frames";
    // Turns the stored number back into a count from 1, 64 being frame 1, even if the frame was
    // named in the # form that counts from 0.
    if (frame)
        std::cout << " frame " << frame - 63;
    std::cout << " replaced, now " << target->Width << " x " << target->Height << '\n';
    return 0;
}

// With --mission the parsed arguments go straight to MissionPogBuild, before the checks here,
// which describe only the single POG form. --hog is accepted for the mission form and is not read
// in this function.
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
    // The first argument is the output, so the pictures start at the second. The PIG's bitmaps are
    // what the pictures are paired with; the PIG itself is only read.
    PogDocument doc = PogFromPictures({p.Positional.begin() + 1, p.Positional.end()}, pig.Bitmaps, palette,
                                      ToolMatchOptions(p));
    SavePogDocument(doc, out, false);
    std::cout << out << ": " << doc.PogBitmaps.size() << " bitmaps\n";
    return 0;
}

} // namespace

// The work is done in a function private to this file; this wrapper gives the command table
// elsewhere a name it can link to.
int CmdPigReplace(const Args& args) { return PigReplace(args); }

int CmdPogBuild(const Args& args) { return PogBuild(args); }

} // namespace zev::tool
