// `zevtool complete-names FILE`, for the shell completion and left out of the help: the names of
// the entries of a HOG, the bitmaps of a PIG, POG or hoard file, or the sounds of a sound or patch
// file, one a line, each once. Names a line cannot hold (control characters) are left out.
#include "tool/Commands.h"

#include "core/base/Recognisers.h"
#include "core/hog/HogArchive.h"
#include "core/images/HoardHam.h"
#include "core/images/PigFile.h"
#include "core/sounds/PatchFile.h"
#include "core/sounds/SoundFile.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace zev::tool {

namespace {

template <typename List>
void AddNames(std::vector<std::string>& names, const List& list)
{
    for (const auto& item : list)
        names.push_back(item->Name);
}

} // namespace

int CmdCompleteNames(const Args& args)
{
    auto p = ParseArgs(args, {}, {});
    if (p.Positional.size() != 1)
        throw UsageError("one file");
    const std::string& path = p.Positional[0];
    std::vector<std::string> names;
    switch (RecogniseFile(path)) {
    case FileKind::Hog: AddNames(names, ReadHogArchive(path).Entries); break;
    case FileKind::Pig: AddNames(names, ReadPigFile(path).Bitmaps); break;
    case FileKind::Ham:
        if (auto hoard = LoadHoardHam(path)) {
            AddNames(names, hoard->Bitmaps);
            AddNames(names, hoard->Sounds);
        }
        break;
    case FileKind::Sounds: AddNames(names, ReadSoundDirectory(path).Sounds); break;
    case FileKind::Patch: {
        PatchDocument doc;
        doc.SetFileName(path);
        LoadPatchFile(doc);
        AddNames(names, doc.PatchSounds[2]);
        break;
    }
    default: return 1;
    }
    std::set<std::string> seen;
    for (const auto& name : names) {
        const bool printable = std::none_of(name.begin(), name.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
        if (printable && !name.empty() && seen.insert(name).second)
            std::cout << name << '\n';
    }
    return 0;
}

} // namespace zev::tool
