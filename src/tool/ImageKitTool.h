#pragma once
// What the picture commands (pig export, pig replace, pog build, image quantize) share.
#include "core/images/ColourMatcher.h"
#include "core/images/GamePaletteData.h"
#include "core/images/PigFile.h"
#include "core/images/PicturesToPog.h"
#include "core/images/PogFile.h"
#include "tool/ToolSupport.h"

#include <optional>
#include <string>

namespace zev::tool {

// What the palette is for: pictures matched against the wrong colours would be written into the game
// files, so an import without a game palette is refused; an export only says it uses our own colours.
enum class PaletteUse { Export, Import };

// The game palette named by --palette (HOG[:ENTRY], a .256 file or 768 bytes of palette), the entry
// defaulting to the PIG's name with ".256". Without the option, the main HOG beside the PIG and its
// entry for the PIG, as the game takes it, named on standard error; none found, an import throws and
// an export uses our own fallback palette and says so. An empty `pigPath` looks for no HOG.
// PigExportCommand.cpp.
GamePaletteData ToolPalette(const std::optional<std::string>& option, const std::string& pigPath, PaletteUse use);

// The main HOG beside the PIG (descent2.hog or d2demo.hog, any letter case), as the game has them in
// one folder. PigExportCommand.cpp.
std::optional<std::string> MainHogBeside(const std::string& pigPath);

// --match nearest|perceptual and --dither none|floyd-steinberg|ordered; the plain rule without them.
// ImageKitCommands.cpp.
MatchOptions ToolMatchOptions(const ParsedArgs& args);

// `pog build --mission MISSION --pig PIG PICTURES...`: one POG per level, matched against the palette
// the level is drawn in, into the mission's HOG. MissionPogCommand.cpp.
int MissionPogBuild(const ParsedArgs& args);

} // namespace zev::tool
