#pragma once
// Every game file and document is checked by its signature before anything reads it. A file that
// does not exist (or is not a regular file) is refused silently; other refusals go through ShowMsg.
#include <cstdint>
#include <string>

namespace zev {

inline constexpr int MaxPigBitmaps = 4000;
inline constexpr int MaxSounds = 400;
inline constexpr int MaxPatchSounds = 400;
inline constexpr std::uint64_t HamFileSize = 172112;

bool IsHogFile(const std::string& path);
bool IsPigFile(const std::string& path);
bool IsPogFile(const std::string& path);
bool IsSndFile(const std::string& path);
bool IsZevFile(const std::string& path);
bool IsHamFile(const std::string& path);

} // namespace zev
