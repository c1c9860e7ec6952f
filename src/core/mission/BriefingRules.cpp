// Briefings and endings: the game looks for NAME.tex first and NAME.txb only without one; in the
// text, "$Z" names a PCX picture (NAMEb.pcx in high resolution) and "$B" a BBM robot picture.
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/content/TxbText.h"
#include "core/mission/MissionRules.h"

#include <set>

namespace zev {

namespace {

std::string BaseName(std::string_view name)
{
    const auto dot = name.find('.');
    return std::string(name.substr(0, dot));
}

// The pictures a briefing text names, each checked where the game looks for it.
void CheckPictures(MissionCheckState& state, const FoundFile& file, std::string_view text)
{
    int lineNo = 1;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lineNo;
            continue;
        }
        if (text[i] != '$' || (text[i + 1] != 'Z' && text[i + 1] != 'B'))
            continue;
        const bool robot = text[i + 1] == 'B';
        std::size_t k = i + 2;
        while (robot && k < text.size() && text[k] == ' ')
            ++k;
        std::size_t end = k;
        while (end < text.size() && text[end] != '\n' && (!robot || text[end] != ' '))
            ++end;
        const std::string name(TrimRightBlanks(text.substr(k, end - k)));
        auto add = [&](std::string rule) { state.Add(FindingSeverity::Warning, std::move(rule), file.File, file.Entry, {}, lineNo); };
        if (robot) {
            if (!state.Sources.Find(name + ".bbm"))
                add("the robot picture \"" + name + ".bbm\" is in neither HOG: the briefing shows none");
        } else if (name.find('.') == std::string::npos) {
            add("\"$Z\" needs a file name with an extension: the game stops showing the briefing here");
        } else if (!state.Sources.Find(name) && !state.Sources.Find(BaseName(name) + "b.pcx")) {
            add("the picture \"" + name + "\" is in neither HOG: the briefing shows none");
        }
        i = end > i ? end - 1 : i;
    }
}

} // namespace

void CheckBriefings(MissionCheckState& state)
{
    const HogArchive* hog = state.Sources.MissionArchive();
    std::set<std::string> checked;
    auto checkText = [&](const FoundFile& f) {
        if (!checked.insert(LowerCase(f.File + ":" + f.Entry)).second)
            return;
        const Bytes bytes = state.Sources.Read(f);
        const bool tex = EqualsNoCase(ExtensionUpper(f.Name()), ".TEX");
        std::string text = tex ? std::string(bytes.begin(), bytes.end()) : DecodeTxb(bytes);
        std::erase(text, '\r');
        if (tex) {
            try {
                EncodeTxb(text, f.Name());
            } catch (const Error&) {
                state.Add(FindingSeverity::Note, "the text holds a character a .txb file cannot store", f);
            }
        }
        CheckPictures(state, f, text);
    };

    // A .tex beside a .txb of the same name: the .txb is never read.
    if (hog) {
        for (const auto& e : hog->Entries) {
            if (!EqualsNoCase(ExtensionUpper(e->Name), ".TXB"))
                continue;
            if (auto tex = state.Sources.FindInMission(ChangeExtension(e->Name, ".tex")))
                state.Add(FindingSeverity::Warning,
                          "\"" + tex->Entry + "\" is beside it: the game reads the .tex and never this .txb",
                          state.Sources.MissionHogPath(), e->Name);
        }
    }

    // The texts the mission names, and the one named after the mission file by default.
    std::vector<std::pair<std::string, int>> names = state.TextNames;
    names.emplace_back(BaseName(FileNamePart(state.Input.MissionPath)), 0);
    for (const auto& [name, line] : names) {
        const std::string base = BaseName(name);
        auto found = state.Sources.Find(base + ".tex");
        if (!found)
            found = state.Sources.Find(base + ".txb");
        if (!found) {
            if (line > 0)
                state.Add(FindingSeverity::Warning, "neither " + base + ".tex nor " + base + ".txb is found: the game shows "
                                                    "no text there",
                          state.Input.MissionPath, {}, {}, line);
            continue;
        }
        checkText(*found);
    }
}

} // namespace zev
