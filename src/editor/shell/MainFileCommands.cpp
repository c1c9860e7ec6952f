// Loading the game's main files (start-up and the Resources menu's open commands) and writing
// them anew (the Save Main ... As commands).
#include "editor/shell/MainForm.h"

#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/shell/Recognisers.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"

namespace zev::editor {

namespace {


// The 11 kHz partner of a 22 kHz sound file: the last two characters become "11".
std::string PartnerOf(const std::string& path) { return LeftStr(path, path.size() < 2 ? 0 : path.size() - 2) + "11"; }

} // namespace

void TMainForm::LoadDescriptionData() { (void)ReadWholeFile(ToStd(ProgramFolder) + "zev2.dat"); }

void TMainForm::LoadMainHog(const QString& path)
{
    const std::string p = ToStd(path);
    if (!IsHogFile(p))
        return;
    Config.MainHOG = p;
    HogChanged = false;
    MainFiles.HogVersion = QStringLiteral("1.x");
    ShowMainFileStatus('H', true);
}

void TMainForm::LoadMainPig(const QString& path)
{
    const std::string p = ToStd(path);
    if (!IsPigFile(p))
        return;
    Config.MainPIG = p;
    PigChanged = false;
    MainFiles.PigVersion = QStringLiteral("1.x");
    GameFolder = FromStd(DirectoryPart(p));
    ShowMainFileStatus('P', true);
}

void TMainForm::LoadMainSoundFiles(const QString& path)
{
    const std::string p = ToStd(path);
    if (!IsSndFile(p))
        return;
    Config.MainSND2 = p;
    Config.MainSND1 = PartnerOf(p);
    if (!IsSndFile(Config.MainSND1)) {
        Prompts().Warning(QStringLiteral("Sound file ") + FromStd(Config.MainSND1) + QStringLiteral(" missing!"));
        ShowMainFileStatus('S', false);
        return;
    }
    SoundsChanged = false;
    GameFolder = FromStd(DirectoryPart(Config.MainSND2));
    MainFiles.SoundVersion = QStringLiteral("1.x");
    ShowMainFileStatus('S', true);
}

bool TMainForm::LoadHoardHam(const QString& path)
{
    const std::string p = ToStd(path);
    if (!IsHamFile(p))
        return false;
    Config.HoardHAM = p;
    if (RegularFileSize(p) != HamFileSize)
        return false;
    MainFiles.HoardVersion = QStringLiteral("1.2");
    GameFolder = FromStd(DirectoryPart(p));
    ShowMainFileStatus('V', true);
    return true;
}

void TMainForm::openMainHogFile2Click()
{
    const auto path =
        Prompts().OpenFile({QStringLiteral("Open main HOG file"), QStringLiteral("HOG files (*.hog)|*.hog")});
    if (!path || !IsHogFile(ToStd(*path)))
        return;
    if (!AskToSave(HogChanged, QStringLiteral("HOG resources have changed.\rSave main HOG file?"),
                   &TMainForm::saveMainHogFileAs2Click))
        return;
    THourglass wait;
    LoadMainHog(*path);
}

void TMainForm::openMainPigFile2Click()
{
    const auto path =
        Prompts().OpenFile({QStringLiteral("Open main PIG file"), QStringLiteral("PIG files (*.pig)|*.pig")});
    if (path && IsPigFile(ToStd(*path)))
        OpenMainPig(*path);
}

void TMainForm::OpenMainPig(const QString& path)
{
    if (!IsPigFile(ToStd(path)))
        return;
    if (!AskToSave(PigChanged, QStringLiteral("PIG resources have changed.\rSave main PIG file?"),
                   &TMainForm::SaveMainPigFileAs2Click))
        return;
    THourglass wait;
    LoadMainPig(path);
}

void TMainForm::openMainSndFile2Click()
{
    const auto path =
        Prompts().OpenFile({QStringLiteral("Open main sound file"), QStringLiteral("Sound files (*.s22)|*.s22")});
    if (!path || !IsSndFile(ToStd(*path)))
        return;
    if (!AskToSave(SoundsChanged, QStringLiteral("Sound resources have changed.\rSave main sound files?"),
                   &TMainForm::saveMainSndFileAs2Click))
        return;
    THourglass wait;
    LoadMainSoundFiles(*path);
}

void TMainForm::saveMainHogFileAs2Click() { NotInThisVersion(QStringLiteral("Saving the main HOG file")); }
void TMainForm::SaveMainPigFileAs2Click() { NotInThisVersion(QStringLiteral("Saving the main PIG file")); }
void TMainForm::saveMainSndFileAs2Click() { NotInThisVersion(QStringLiteral("Saving the main sound files")); }

} // namespace zev::editor
