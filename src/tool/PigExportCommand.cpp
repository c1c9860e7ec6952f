// zevtool pig export: every bitmap (or the named ones) of a PIG as picture files, on the palette the
// main HOG keeps for that PIG or one given as a file.
#include "tool/Commands.h"
#include "tool/ProgressLine.h"
#include "tool/ImageKitTool.h"
#include "tool/ToolMessages.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/Platform.h"
#include "core/base/Recognisers.h"
#include "core/base/TextFunctions.h"
#include "core/hog/HogArchive.h"
#include "core/images/BitmapExportPlan.h"
#include "core/images/BmpFile.h"
#include "core/images/GamePaletteData.h"
#include "core/images/ImageExport.h"
#include "core/images/PigFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>

namespace zev::tool {

namespace {

// The palette entry of `hog` that `entry` names (without regard to case), or the one the game keeps
// for the PIG (FindPaletteEntry: its name with ".256").
Bytes HogPalette(const std::string& hog, const std::string& entry, const std::string& pigPath)
{
    RequireFileKind(hog, FileKind::Hog);
    HogArchive archive = ReadHogArchive(hog);
    const HogEntry* found = nullptr;
    if (entry.empty()) {
        found = FindPaletteEntry(archive.Entries, FileNamePart(pigPath));
    } else {
        for (const auto& e : archive.Entries)
            if (!found && EqualsNoCase(e->Name, entry))
                found = e.get();
    }
    if (!found)
        ThrowFormat(FileNamePart(hog), "has no palette entry " +
                                           (entry.empty() ? "for " + FileNamePart(pigPath) : entry));
    if (found->Size < PaletteBytes)
        ThrowFormat(FileNamePart(hog), "entry " + found->Name + " is too short for a palette");
    return ReadFileRange(hog, found->Offset, PaletteBytes);
}

// Settles first which file is meant, then whether it is a HOG, and only then reads the palette.
// Every failure throws, so a returned palette is complete.
GamePaletteData ReadToolPalette(const std::string& option, const std::string& pigPath)
{
    std::string file = option, entry;
    // The option is tried as a whole path first, so an existing file whose path contains a colon
    // is not split.
    if (!IsRegularFile(option)) {
        auto colon = option.rfind(':');
        if (colon == std::string::npos)
            ThrowIo(option, "no such palette or HOG file");
        // Splitting at the last colon leaves a drive letter alone: "C:\d\main.hog:groupa.256"
        // gives the file "C:\d\main.hog" and the entry "groupa.256".
        file = option.substr(0, colon);
        entry = option.substr(colon + 1);
    }
    Bytes palette;
    // The first bytes decide whether this is a HOG, not the extension.
    Bytes head = ReadFileHead(file, 3);
    if (HasSignature(FileKind::Hog, head)) {
        palette = HogPalette(file, entry, pigPath);
    } else {
        if (!entry.empty())
            ThrowFormat(FileNamePart(file), "not a HOG file, so it has no entry " + entry);
        palette = ReadWholeFile(file);
        // A .256 file holds fade tables behind its palette; anything else must be the palette alone.
        if (!HasExtension(file, ".256") && palette.size() != PaletteBytes)
            ThrowFormat(FileNamePart(file), "is neither a .256 file nor a palette of 768 bytes");
    }
    // Both branches meet here. The span below has a fixed length and does not check the vector, so
    // a shorter palette would be read past its end.
    if (palette.size() < PaletteBytes)
        ThrowFormat(FileNamePart(file), "palette of " + std::to_string(palette.size()) + " bytes; 768 needed");
    return GamePaletteData(std::span<const std::uint8_t, PaletteBytes>(palette.data(), PaletteBytes));
}

// The palette the game would draw the PIG in, from the main HOG beside it; nothing when there is no
// such HOG or it has no entry for the PIG. `why` says which.
std::optional<GamePaletteData> PaletteBeside(const std::string& pigPath, std::string& why)
{
    const std::string pigName = FileNamePart(pigPath);
    const std::optional<std::string> hog = MainHogBeside(pigPath);
    if (!hog) {
        why = "no descent2.hog or d2demo.hog beside " + pigName;
        return std::nullopt;
    }
    const HogArchive archive = ReadHogArchive(*hog);
    const HogEntry* entry = FindPaletteEntry(archive.Entries, pigName);
    if (!entry || entry->Size < PaletteBytes) {
        why = FileNamePart(*hog) + " holds no palette for " + pigName;
        return std::nullopt;
    }
    const Bytes bytes = ReadFileRange(*hog, entry->Offset, PaletteBytes);
    ToolNote("palette: " + entry->Name + " from " + FileNamePart(*hog));
    return GamePaletteData(std::span<const std::uint8_t, PaletteBytes>(bytes.data(), PaletteBytes));
}

} // namespace

std::optional<std::string> MainHogBeside(const std::string& pigPath)
{
    for (const char* name : {"descent2.hog", "d2demo.hog"})
        if (auto found = FindFileNoCase(DirectoryPart(pigPath), name); found && IsHogFile(*found))
            return found;
    return std::nullopt;
}

GamePaletteData ToolPalette(const std::optional<std::string>& option, const std::string& pigPath, PaletteUse use)
{
    if (option) // a HOG named without an entry gives the main PIG's palette when there is no PIG
        return ReadToolPalette(*option, pigPath.empty() ? std::string("groupa.pig") : pigPath);
    std::string why = "no PIG to take the game palette from";
    if (!pigPath.empty())
        if (auto found = PaletteBeside(pigPath, why))
            return *found;
    if (use == PaletteUse::Import)
        throw Error(why + ", so the colours to match are not known; name the palette with --palette");
    ToolNote("palette: " + why + "; the fallback colours are used (name the palette with --palette)");
    return GamePaletteData(FallbackPalette());
}

int CmdPigExport(const Args& args)
{
    auto p = ParseArgs(args, {"--palette", "--format", "--delay", "--names"}, {"--animations", "--separate"});
    if (p.Positional.size() < 2)
        throw UsageError("a PIG file and a directory, please");
    const std::string pigPath = p.Positional[0];
    const std::string dir = p.Positional[1];
    std::vector<std::string> names(p.Positional.begin() + 2, p.Positional.end());

    ExportOptions options;
    options.Format = ExportFormat::Bmp;
    if (auto f = p.Value("--format")) {
        auto format = ExportFormatFromText(*f);
        if (!format)
            throw UsageError("--format is one of bmp, gif, pcx, tga, png");
        options.Format = *format;
    } else if (p.Has("--animations")) {
        options.Format = ExportFormat::Gif;
    }
    options.Animations = p.Has("--animations");
    options.Separate = !options.Animations;
    if (options.Animations && p.Has("--separate"))
        throw UsageError("--animations or --separate, not both");
    if (options.Animations && options.Format != ExportFormat::Gif)
        throw UsageError("--animations writes GIF files");
    if (auto d = p.Value("--delay")) {
        if (!options.Animations)
            throw UsageError("--delay goes with --animations");
        options.Delay = static_cast<std::uint16_t>(std::stoul(NormaliseDelay(*d)));
    }
    // Whole names and NAME#N for frames by default: pog build and pig replace take every one back
    // without doubt. The short names are the Image Manager's, and two bitmaps may share one.
    const std::string naming = p.Value("--names").value_or("engine");
    if (naming != "engine" && naming != "short")
        throw UsageError("--names is engine or short");
    const bool shortNames = naming == "short";
    RequireFileKind(pigPath, FileKind::Pig);
    const GamePaletteData palette = ToolPalette(p.Value("--palette"), pigPath, PaletteUse::Export);

    // The whole file at once: thousands of small blocks read from memory, not one open each.
    auto file = std::make_shared<const Bytes>(ReadWholeFile(pigPath));
    PigContents pig = ParsePigHeaders(*file, FileNamePart(pigPath));
    const BitmapSource source = BitmapSource::InMemory(file, pig.DataStart, FileNamePart(pigPath));
    std::filesystem::create_directories(platform::FsPath(dir));

    // A damaged file gives what it holds: each bitmap it cuts short is named and left out, and the run
    // ends with status 1.
    const std::vector<const Texture*> unreadable = UnreadableBitmaps(pig.Bitmaps, source);
    const std::set<const Texture*> damaged(unreadable.begin(), unreadable.end());
    const BitmapExportPlan plan = PlanBitmapExport(pig.Bitmaps, options, FileNamePart(pigPath), damaged,
                                                   shortNames ? ExportNaming::Short : ExportNaming::Engine, names);
    const std::size_t renamed = plan.Renamed;
    std::size_t written = 0, refused = 0, skipped = 0;
    ProgressLine progress("exporting", plan.Steps.size(), "bitmaps");
    std::size_t seen = 0;
    for (const BitmapExportStep& step : plan.Steps) {
        progress.Set(seen++);
        if (step.Kind == BitmapExportStep::What::Damaged) {
            progress.Clear();
            std::cerr << "zevtool: " << EscapeName(BitmapLabel(*step.Missing)) << " skipped: its data lies past the end of "
                      << FileNamePart(pigPath) << (step.Missing != step.Bitmap ? " (so the animation is left out)" : "")
                      << '\n';
            ++skipped;
            continue;
        }
        if (step.Kind == BitmapExportStep::What::Refused) {
            progress.Clear();
            std::cerr << "zevtool: " << step.Reason << '\n';
            ++refused;
            continue;
        }
        const SaveResult r = SaveTexture(*step.Bitmap, JoinPath(dir, step.FileName), step.Row, options, source,
                                         pig.Bitmaps, palette, SaveMessage::Silent);
        written += r.Files.size();
    }
    progress.Clear();
    std::cout << CountText(written, "file", "files") << " written to " << dir;
    if (renamed && shortNames)
        std::cout << " (" << renamed << " under their whole names, their short names being taken)";
    else if (renamed)
        std::cout << " (" << renamed << " with a number behind, a bitmap of the same name being there before)";
    std::cout << '\n';
    if (skipped)
        std::cerr << "zevtool: " << EscapeName(UnreadableBitmapsText(FileNamePart(pigPath), unreadable, pig.Bitmaps.size()))
                  << "; " << CountText(skipped, "bitmap was", "bitmaps were") << " not written\n";
    return refused == 0 && skipped == 0 ? 0 : 1;
}

} // namespace zev::tool
