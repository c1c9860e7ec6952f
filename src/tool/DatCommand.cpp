/*
 * Converts the description tables between a folder of text files and one binary data file, in
 * either direction. Building compiles the folder into a DescriptionData in memory, serialises that
 * and writes it; dumping reads a data file into the same structure and formats it as text. The two
 * directions share nothing but that structure, and the shared subcommand runner picks between
 * them.
 */
#include "core/base/FileIo.h"
#include "core/base/Platform.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"
#include "tool/Commands.h"

#include <filesystem>
#include <iostream>

namespace zev::tool {

namespace {

int DatBuild(const Args& args)
{
    const auto parsed = ParseArgs(args, {}, {});
    if (parsed.Positional.size() != 2)
        throw UsageError("expected the folder of the text tables and the file to write");
    // Compiling finishes before the output is written, so an exception thrown here leaves an
    // existing file as it was.
    const DescriptionData data = CompileDescriptionText(parsed.Positional[0]);
    WriteWholeFile(parsed.Positional[1], SerialiseDescriptionData(data));
    std::cout << parsed.Positional[1] << ": " << data.Images.Count() << " image, " << data.Sounds.Count()
              << " sound and " << data.Music.Count() << " music records\n";
    return 0;
}

// To standard output, or as the four text files of a folder that `dat build` reads back.
int DatDump(const Args& args)
{
    const auto parsed = ParseArgs(args, {}, {});
    if (parsed.Positional.empty() || parsed.Positional.size() > 2)
        throw UsageError("expected a zev2.dat file and, optionally, a folder to write the text tables into");
    const DescriptionData data = ReadDescriptionData(parsed.Positional[0]);
    if (parsed.Positional.size() == 2) {
        std::filesystem::create_directories(platform::FsPath(parsed.Positional[1]));
        WriteDescriptionText(data, parsed.Positional[1]);
        return 0;
    }
    // The palette has a formatter of its own, so it follows the loop with its heading spelt out
    // instead of coming from DescTextFileName.
    for (DescriptionKind kind : {DescriptionKind::Images, DescriptionKind::Sounds, DescriptionKind::Music}) {
        const DescriptionTable& table =
            kind == DescriptionKind::Images ? data.Images : kind == DescriptionKind::Sounds ? data.Sounds : data.Music;
        std::cout << "# " << DescTextFileName(kind) << '\n' << FormatDescText(table, kind);
    }
    std::cout << "# palette.txt\n" << FormatPaletteText(data.Palette);
    return 0;
}

} // namespace

int CmdDat(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"build", "build DIR OUT       compile the text tables of DIR into the description data file OUT", DatBuild},
        {"dump", "dump FILE [DIR]     print the tables of FILE as text, or write them into DIR", DatDump},
    };
    return RunSubCommand("dat", table, args);
}

} // namespace zev::tool
