// A level as the game loads it: the file, its header ("LVLP", version, the offsets of its mine and
// game data, the palette name), the palette's ".256" and ".pig", then the level's POG and HXM.
#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/hog/LevelHeader.h"
#include "core/mission/MissionRules.h"

namespace zev {

namespace {

// CheckLevel compares for an exact match, so a longer file is reported as well as a shorter one.
constexpr std::size_t PaletteFileSize = 9472;
constexpr std::int32_t NewestLevelVersion = 8;
constexpr const char* DefaultPalette = DefaultLevelPalette.data();
constexpr const char* DemoPig = "d2demo.pig";

// The engine tells the demo by its HOG's size (the PC and Mac demos), whatever the file is called.
bool IsDemoGame(const MissionCheckState& state)
{
    if (state.Main.Hog.empty())
        return false;
    // A size that cannot be read becomes 0, which matches neither demo size and leaves the
    // decision to the file name.
    const auto size = RegularFileSize(state.Main.Hog).value_or(0);
    return EqualsNoCase(FileNamePart(state.Main.Hog), "d2demo.hog") || size == 2292566 || size == 4292746;
}

// Only a missing signature yields no header and ends the level's check. A bad version or offset is
// reported and the header still returned, so one run can list several faults. The numbers 4, 8 and
// 12 passed with the findings are the places of the fields in the file.
std::optional<LevelHeader> ReadHeader(MissionCheckState& state, const FoundFile& level)
{
    const std::uint64_t size = state.Sources.Size(level);
    const Bytes head = state.Sources.Head(level, LevelHeaderBytes);
    std::optional<LevelHeader> h = ParseLevelHeader(head);
    if (!h) {
        state.Add(FindingSeverity::Error, "not a level file (no \"LVLP\" signature): the game cannot load it", level, 0);
        return std::nullopt;
    }
    if (h->Version < 1 || h->Version > NewestLevelVersion)
        state.Add(FindingSeverity::Error,
                  "level version " + std::to_string(h->Version) + " is not one the game reads (1 to 8)", level, 4);
    // The sign is tested before the cast, which would turn a negative offset into a huge one. An
    // offset equal to the size is refused too, since no byte lies there.
    if (h->MineOffset < 0 || static_cast<std::uint64_t>(h->MineOffset) >= size)
        state.Add(FindingSeverity::Error, "the mine data offset " + std::to_string(h->MineOffset) + " lies outside the file",
                  level, 8);
    if (h->GameOffset < 0 || static_cast<std::uint64_t>(h->GameOffset) >= size)
        state.Add(FindingSeverity::Error, "the game data offset " + std::to_string(h->GameOffset) + " lies outside the file",
                  level, 12);
    return h;
}

} // namespace

// Goes from the level file to its header, then the palette, the PIG, and last the POG and HXM,
// which are judged against that PIG. Only a missing level or an unreadable header ends the check
// early; other findings are added to state and the later steps still run.
void CheckLevel(MissionCheckState& state, const MissionLevel& level)
{
    const std::string& missionFile = state.Input.MissionPath;
    const auto found = state.Sources.Find(level.Name);
    if (!found) {
        state.Add(FindingSeverity::Error,
                  "the level \"" + level.Name + "\" is in neither the mission's HOG nor the main HOG: the game stops "
                  "(\"Could not load level file\")",
                  missionFile, {}, {}, level.Line);
        return;
    }
    // A difference in case alone is worth a note, not an error, and the check goes on with the
    // file found.
    if (found->Name() != level.Name)
        state.Add(FindingSeverity::Note,
                  "the level is found only without regard to case (the file is \"" + found->Name() + "\")", missionFile,
                  {}, {}, level.Line);

    const auto header = ReadHeader(state, *found);
    if (!header)
        return;

    // The palette and its PIG.
    std::string paletteName = header->Palette.empty() ? DefaultPalette : header->Palette;
    std::shared_ptr<const PigContents> pig;
    std::string pigName;
    std::optional<LevelPalette> levelPalette;
    // Without a game directory the palette and PIG are not looked for, so their absence is not
    // reported. The POG and HXM checks below then get a null pig.
    if (!state.Sources.GameDir().empty()) {
        auto palette = state.Sources.Find(paletteName);
        if (!palette) {
            if (state.Sources.Find(DefaultPalette))
                state.Add(FindingSeverity::Warning,
                          "the palette \"" + paletteName + "\" is not found: the game uses " + DefaultPalette +
                              " and the level's colours are wrong",
                          *found, 16);
            else
                state.Add(FindingSeverity::Error,
                          "neither the palette \"" + paletteName + "\" nor " + DefaultPalette + " is found: the game stops",
                          *found, 16);
        } else if (state.Sources.Size(*palette) != PaletteFileSize) {
            state.Add(FindingSeverity::Warning,
                      "the palette has " + std::to_string(state.Sources.Size(*palette)) +
                          " bytes, not 9472: the game shows the level in black",
                      *palette);
        } else if (!EqualsNoCase(paletteName, DefaultPalette)) {
            levelPalette = LevelPalette{paletteName, state.Sources.Read(*palette)};
        }
        // Taken from the palette name the level asks for, even when that palette was not found:
        // "water.256" leads to "water.pig".
        pigName = LowerCase(ChangeExtension(FileNamePart(paletteName), ".pig"));
        auto pigFile = state.Sources.Find(pigName);
        if (!pigFile) {
            // The demo's PIG stands in for a missing one. Without it the finding is an error; with
            // it a warning, or nothing when the main HOG is the demo's own.
            auto demo = state.Sources.Find(DemoPig);
            if (!demo)
                state.Add(FindingSeverity::Error,
                          "the palette's PIG \"" + pigName + "\" is not found (nor " + DemoPig + "): the game stops", *found,
                          16);
            else if (!IsDemoGame(state))
                state.Add(FindingSeverity::Warning,
                          "the palette's PIG \"" + pigName + "\" is not found: the game shows the level with the demo's "
                          "bitmaps",
                          *found, 16);
            // May still be empty, in which case the block below is skipped and pig stays null.
            pigFile = demo;
        }
        if (pigFile) {
            pig = state.Pig(*pigFile);
            // A wrong version is reported, but the contents are still handed to the POG and HXM
            // checks.
            if (pig && pig->Version != PigWriteVersion)
                state.Add(FindingSeverity::Error,
                          "PIG version " + std::to_string(pig->Version) + ": the game reads only version 2 and stops",
                          *pigFile, 4);
            // From here the name is that of the file really used, which may be the demo's PIG.
            pigName = pigFile->Name();
        }
    }

    // Both files are optional: a level without them gets no finding. Their names come from the
    // level's, so "level01.rl2" looks for "level01.pog" and "level01.hxm".
    if (auto pog = state.Sources.Find(ChangeExtension(level.Name, ".pog")))
        CheckLevelPog(state, level, *pog, pig, pigName, levelPalette);
    if (auto hxm = state.Sources.Find(ChangeExtension(level.Name, ".hxm")))
        CheckLevelHxm(state, *hxm, pig);
}

} // namespace zev
