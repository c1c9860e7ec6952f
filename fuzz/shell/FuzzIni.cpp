/*
 * Runs arbitrary bytes through the INI parser, the settings reader and writer and the text output;
 * nothing here catches exceptions.
 */
#include "core/shell/IniFile.h"
#include "core/shell/Settings.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto ini = zev::IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    auto settings = zev::UserSettings::FromIni(ini, 1024, 768);
    settings.ToIni(ini);
    (void)ini.Text();
    return 0;
}
