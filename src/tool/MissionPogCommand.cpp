// `zevtool pog build --mission MISSION.mn2 [--hog HOG] --pig PIG PICTURES...`: a mission's textures
// matched to each level's palette (core/hog/LevelPogs), written into the mission's HOG.
#include "tool/ImageKitTool.h"

#include "core/base/Error.h"
#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/Recognisers.h"
#include "core/base/TextFunctions.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/hog/LevelPogs.h"
#include "core/hog/MissionFile.h"

#include <iostream>
#include <map>

namespace zev::tool {

namespace {

} // namespace

// Works on the HOG in memory from start to finish: the archive is read, PutPogsForEveryLevel puts
// the POGs into it, and the file is written back as the last step. An exception from any earlier
// step therefore leaves the HOG on disk as it was.
int MissionPogBuild(const ParsedArgs& p)
{
    if (p.Positional.empty() || !p.Value("--pig"))
        throw UsageError("--mission MISSION, --pig PIG and one or more pictures, please");
    if (p.Value("--palette"))
        throw UsageError("--mission takes each level's own palette; --palette goes with a single POG");
    // The caller must already have seen --mission, because its value is taken here without a test.
    const std::string missionPath = *p.Value("--mission");
    // Without --hog the archive is the mission's namesake: "foo.mn2" leads to "foo.hog" in the
    // same folder.
    const std::string hogPath = p.Value("--hog").value_or(ChangeExtension(missionPath, ".hog"));
    const std::string pigPath = *p.Value("--pig");
    RequireRegularFile(missionPath);
    RequireRegularFile(hogPath);
    if (!IsHogFile(hogPath))
        throw Error(hogPath + " is not a HOG file");
    RequireFileKind(pigPath, FileKind::Pig);

    HogArchive archive = ReadHogArchive(hogPath);
    MissionFile mission;
    const Bytes text = ReadWholeFile(missionPath);
    // The view points into text without copying, so text must stay alive during the parse. The
    // kind of mission is taken from the path, not from the content.
    ParseMissionText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), mission,
                     MissionKindOf(missionPath));
    if (mission.Levels.empty())
        throw Error(missionPath + " names no levels");
    const std::optional<std::string> mainHogPath = MainHogBeside(pigPath);
    std::optional<HogArchive> mainHog;
    if (mainHogPath)
        mainHog = ReadHogArchive(*mainHogPath);

    const PigContents pig = ReadPigFile(pigPath);
    const std::vector<std::string> pictures(p.Positional.begin(), p.Positional.end());
    // This holds pointers to archive and mainHog, which must outlive it. Without a main HOG the
    // pointer is null and the path empty.
    const PaletteSources sources{&archive, hogPath, mainHog ? &*mainHog : nullptr, mainHogPath.value_or("")};
    // The call in the loop header runs once, before the first line is printed; the loop itself
    // merely reports its result, one line for each palette entry returned.
    for (const LevelPog& pog : PutPogsForEveryLevel(archive, sources, mission.Levels, pig.Bitmaps, pictures,
                                                    ToolMatchOptions(p), false))
        std::cout << pog.Palette << ": " << CountText(pog.Bitmaps, "bitmap", "bitmaps") << " for "
                  << CountText(pog.Levels.size(), "level", "levels") << '\n';
    WriteHogArchive(hogPath, hogPath, archive);
    std::cout << "written " << hogPath << '\n';
    return 0;
}

} // namespace zev::tool
