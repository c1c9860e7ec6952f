// The MSN reader and writer over arbitrary text.
#include "core/hog/MissionFile.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    zev::MissionFile m;
    zev::ParseMissionText(std::string_view(reinterpret_cast<const char*>(data), size), m);
    zev::HogEntryList entries;
    entries.push_back(std::make_unique<zev::HogEntry>("level01.rdl", 1, 0));
    entries.push_back(std::make_unique<zev::HogEntry>("LEVEL02.RDL", 1, 0));
    zev::ReconcileMission(m, entries);
    zev::MissionFile back;
    zev::ParseMissionText(zev::MissionText(m), back);
    if (back.Levels.size() < m.Levels.size())
        __builtin_trap(); // levels written are levels read back
    return 0;
}
