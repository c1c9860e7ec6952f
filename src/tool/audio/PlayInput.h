#pragma once
// What `zevtool play` and `music render` accept, read into memory as a WAV image or a MIDI song:
// WAV, MIDI and HMP files, HOG entries ("ARCHIVE.hog:ENTRY") and sounds of a sound or patch file
// ("descent2.s22:NAME").
#include "core/base/FileIo.h"

#include <optional>
#include <string>

namespace zev::tool {

struct PlayInput {
    enum class Kind { Wave, Song };
    Kind What = Kind::Wave;
    Bytes Data;
    std::string Name; // for messages
};

// `rate` (11 or 22) picks the sampling rate where a source holds
// both. zev::Error when the input cannot be read or is of another kind.
PlayInput LoadPlayInput(const std::string& spec, std::optional<int> rate);

// "--rate 11|22"; UsageError for anything else.
std::optional<int> ParseRateOption(const std::optional<std::string>& value);

// 83 456 ms -> "1:23.45"
std::string FormatMinutes(std::int64_t ms);

} // namespace zev::tool
