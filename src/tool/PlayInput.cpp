/*
 * Reads a file whole and sorts it into wave or song by its first four bytes; beside that it checks
 * the --rate option and formats lengths of time for messages.
 */
#include "tool/PlayInput.h"

#include "core/base/Error.h"
#include "tool/ToolSupport.h"

#include <cstdio>

namespace zev::tool {

namespace {

bool StartsWith(const Bytes& data, const char* magic)
{
    // The length is tested before the byte is read, so data shorter than the magic, even empty
    // data, gives false.
    for (std::size_t i = 0; magic[i] != 0; ++i)
        if (i >= data.size() || data[i] != static_cast<std::uint8_t>(magic[i]))
            return false;
    return true;
}

} // namespace

std::optional<int> ParseRateOption(const std::optional<std::string>& value)
{
    if (!value)
        return std::nullopt;
    // Only the exact texts match, so "11.0" is refused; a missing option stays distinct as
    // nullopt.
    if (*value == "11")
        return 11;
    if (*value == "22")
        return 22;
    throw UsageError("--rate takes 11 or 22");
}

std::string FormatMinutes(std::int64_t ms)
{
    if (ms < 0)
        ms = 0;
    char text[32];
    // Hundredths are cut off, not rounded: 83456 ms gives "1:23.45".
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms / 10 % 100));
    return text;
}

PlayInput LoadPlayInput(const std::string& spec, std::optional<int>)
{
    PlayInput in;
    in.Name = spec;
    in.Data = ReadWholeFile(spec);
    if (StartsWith(in.Data, "RIFF"))
        in.What = PlayInput::Kind::Wave;
    else if (StartsWith(in.Data, "MThd"))
        in.What = PlayInput::Kind::Song;
    else
        ThrowFormat(spec, "neither a WAV file nor a MIDI song");
    return in;
}

} // namespace zev::tool
