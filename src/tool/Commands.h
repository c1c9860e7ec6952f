#pragma once
// The command groups of zevtool. Each group lives in its own file.
#include "tool/ToolSupport.h"

#include <string>

namespace zev::tool {

int CmdCheck(const Args& args);  // CheckCommand.cpp
int CmdDat(const Args& args);    // DatCommand.cpp
int CmdHog(const Args& args);    // HogCommands.cpp
int CmdMsn(const Args& args);    // HogCommands.cpp
int CmdMusic(const Args& args);  // MusicCommands.cpp
int CmdPig(const Args& args);    // PigCommands.cpp
int CmdPog(const Args& args);    // PigCommands.cpp
int CmdHam(const Args& args);    // PigCommands.cpp
int CmdHxm(const Args& args);    // TableCommands.cpp
// TableCommands.cpp: the game tables' side of "ham" (dump, build, check; list of a table file).
bool IsGameTableFile(const std::string& path);
int GameTableList(const Args& args);
const std::vector<SubCommand>& HamTableCommands();
int CmdSound(const Args& args);  // SoundCommands.cpp
int CmdPatch(const Args& args);  // SoundCommands.cpp
int CmdPlay(const Args& args);   // audio/PlayCommand.cpp, reached through AudioProgram.cpp
int CmdSample(const Args& args); // SampleCommand.cpp
int CmdTxb(const Args& args);    // TxbCommand.cpp
int CmdMission(const Args& args); // MissionCommands.cpp
int CmdDxa(const Args& args);    // audio/AddonCommands.cpp, reached through AudioProgram.cpp
int CmdImage(const Args& args);  // ImageCommands.cpp
// `complete-names FILE` for the shell completion, not in the help (CompleteCommand.cpp).
int CmdCompleteNames(const Args& args);

// `music render IN OUT.wav`, reached through `music` (audio/RenderCommand.cpp). zevtool itself
// never links the audio libraries: its CmdPlay and CmdMusicRender (AudioProgram.cpp) hand the
// command to zevtool-audio, a small program beside it that has the real ones.
int CmdMusicRender(const Args& args);
// `music pack ...` (audio/AddonCommands.cpp), reached the same way.
int CmdMusicPack(const Args& args);
// `pig export ...` (PigExportCommand.cpp), `pig replace ...` and `pog build ...` (ImageKitCommands.cpp),
// reached through `pig` and `pog`.
int CmdPigExport(const Args& args);
int CmdPigReplace(const Args& args);
int CmdPogBuild(const Args& args);
// `mission sounds ...` (MissionSoundsCommand.cpp), reached through `mission`.
int CmdMissionSounds(const Args& args);
// `hog show ARCHIVE:ENTRY [OUT]` (HogShowCommand.cpp), reached through `hog`.
int CmdHogShow(const Args& args);

// The parts of the sample game data, each written by its subsystem into `dir`.
void MakeSampleHog(const std::string& dir);    // SampleHog.cpp: descent2.hog, sample.hog, sample.msn
void MakeSamplePig(const std::string& dir);    // SamplePig.cpp: groupa.pig, hoard.ham
void MakeSampleSounds(const std::string& dir); // SampleSounds.cpp: descent2.s11, descent2.s22, sample.zev

} // namespace zev::tool
