// The main files: loading them (start-up and the Resources menu's open commands) and writing them
// anew (the Save Main ... As commands).
#include "editor/shell/MainWindow.h"

#include "editor/platform/UndoHistory.h"

#include <QUndoStack>

#include "core/base/FileIo.h"
#include "core/base/Paths.h"
#include "core/base/Error.h"
#include "core/images/PigFile.h"
#include "core/images/PigRebuild.h"
#include "core/shell/DescriptionData.h"
#include "core/base/Recognisers.h"
#include "core/sounds/SoundRebuild.h"
#include "core/tables/TableChecks.h"
#include "editor/platform/CommandGuard.h"
#include "editor/platform/Hourglass.h"
#include "editor/platform/Prompts.h"
#include "editor/platform/QtText.h"

namespace zev::editor {

namespace {

// The gauge goes away however a rebuild ends; a failed one must not leave a stale bar behind.
class ProgressScope {
public:
    // Made before StartProgress in each save. With sounds EndProgress can run twice, once through
    // report.End and once from here, so it must bear a second call.
    explicit ProgressScope(MainWindow& form) : Form(form) {}
    ~ProgressScope() { Form.EndProgress(); }
    // A copy would end the gauge when it went out of scope, with the rebuild still running.
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    MainWindow& Form;
};

// The three main files as the open commands and start-up ask for them.
struct MainFileSpec {
    // OpenMainFile and LoadOrAsk work from these rows, calling the member pointers on the main
    // window. The main HAM and the hoard HAM have no row and are loaded by methods of their own.
    MainFileKind Kind;
    bool (*Recognise)(const std::string&);
    const char* KindName; // in "… is not a PIG file"
    const char* Title;
    const char* Filter;
    const char* Dialog;
    const char* Hint;            // in the dialog start-up shows
    const char* Missing;         // when start-up ends without one
    const char* ChangedQuestion; // before another one replaces a changed one
    bool (MainWindow::*Changed)() const;
    void (MainWindow::*Save)();
    void (MainWindow::*Load)(const QString&);
};

const MainFileSpec MainFileSpecs[] = {
    {'H', &IsHogFile, "HOG", "Open main HOG file", "HOG files (*.hog)|*.hog", "openMainHogDlg",
     "Locate DESCENT2.HOG in your Descent II folder", "Main HOG file not loaded!",
     "HOG resources have changed.\rSave main HOG file?", &MainWindow::HogChanged, &MainWindow::SaveMainHogAs,
     &MainWindow::LoadMainHog},
    {'P', &IsPigFile, "PIG", "Open main PIG file", "PIG files (*.pig)|*.pig", "openMainPigDlg",
     "Locate GROUPA.PIG in your Descent II folder", "Main PIG file not loaded!",
     "PIG resources have changed.\rSave main PIG file?", &MainWindow::PigChanged, &MainWindow::SaveMainPigAs,
     &MainWindow::LoadMainPig},
    {'S', &IsSndFile, "sound", "Open main sound file", "Sound files (*.s22)|*.s22", "openMainSndDlg",
     "Locate DESCENT2.S22 in your Descent II folder", "Main sound file not loaded!",
     "Sound resources have changed.\rSave main sound files?", &MainWindow::SoundsChanged,
     &MainWindow::SaveMainSoundsAs, &MainWindow::LoadMainSoundFiles},
};

// A kind without a row gets the HOG one, so 'T' and 'V' must not be passed here.
const MainFileSpec& SpecOf(MainFileKind kind)
{
    for (const MainFileSpec& s : MainFileSpecs)
        if (s.Kind == kind)
            return s;
    return MainFileSpecs[0];
}

FileDialog OpenDialogOf(const MainFileSpec& s)
{
    // The third field, the default extension, stays empty because it serves saving only. LoadOrAsk
    // adds the hint itself.
    return {QString::fromLatin1(s.Title), QString::fromLatin1(s.Filter), {}, QString::fromLatin1(s.Dialog)};
}

} // namespace

// Config may name files that are not loaded, so each path counts only together with its loaded
// flag. Both sound files are covered. The words returned are fitted into the sentence of
// RefuseMainFile; an empty string means no main file.
QString MainWindow::MainFileAt(const QString& path) const
{
    const std::string p = ToStd(path);
    if (MainFiles.HogLoaded && SameFile(p, Config.MainHog))
        return QStringLiteral("main HOG file");
    if (MainFiles.PigLoaded && SameFile(p, Config.MainPig))
        return QStringLiteral("main PIG file");
    if (MainFiles.SoundsLoaded && (SameFile(p, Config.MainSnd1) || SameFile(p, Config.MainSnd2)))
        return QStringLiteral("main sound file");
    if (MainFiles.HoardLoaded && SameFile(p, Config.HoardHam))
        return QStringLiteral("hoard HAM file");
    if (MainFiles.TablesLoaded && SameFile(p, Config.MainHam))
        return QStringLiteral("main HAM file");
    return {};
}

// Call it once the target is settled and before anything is written to it; afterwards the old
// contents would be gone.
void MainWindow::KeepBackupOf(const std::string& target)
{
    if (Config.KeepBackups)
        Backups.KeepBefore(target);
}

void MainWindow::LoadDescriptionData()
{
    zev::LoadDescriptionData(ToStd(ProgramFolder));
    // Gives the PIG side a palette to start with. LoadMainPig and ApplyPaletteChoice put a game
    // palette in its place when they find one.
    MainFiles.Pig.Palette = GamePaletteData(DescriptionPalette());
}

// Both checks come before anything is touched, so false leaves the tables, their history and
// Config as they were. The first four bytes are enough to tell the kind. No message is shown here;
// that is left to the caller.
bool MainWindow::LoadMainHam(const QString& path)
{
    const std::string p = ToStd(path);
    if (!IsRegularFile(p))
        return false;
    const auto kind = TableFileKindOf(ReadFileHead(p, 4));
    if (kind != TableFileKind::Ham)
        return false;
    // The sound data of a version 2 file stays in it; a save copies it from there.
    // The steps of the tables loaded before name places in them.
    MainHistory('T')->clear();
    MainFiles.Tables = LoadTableFile(p, SoundDataLoad::LeftInFile);
    MainFiles.TablesChanged = false;
    Config.MainHam = p;
    ShowMainFileStatus('T', true);
    return true;
}

void MainWindow::OpenMainHam()
{
    const auto path =
        Prompts().OpenFile({QStringLiteral("Open main HAM file"), QStringLiteral("HAM files (*.ham)|*.ham"), {},
                            QStringLiteral("openMainHamDlg")});
    if (!path)
        return;
    // Asked only after a file was chosen, so cancelling the dialog brings no question about
    // saving. False from AskToSave ends the command with the present tables still loaded.
    if (!AskToSave(&MainWindow::TablesChanged, QStringLiteral("Game tables have changed.\rSave main HAM file?"),
                   &MainWindow::SaveMainHamAs))
        return;
    Hourglass wait;
    if (!LoadMainHam(*path))
        Prompts().Error(FromStd(FileNamePart(ToStd(*path))) + QStringLiteral(" is not a HAM file of the game's tables."));
}

void MainWindow::SaveMainHamAs()
{
    if (!MainFiles.Tables)
        return;
    // Never written with an error the engine would trip over.
    TableCheckContext context;
    // The bitmap count passed on is one more than the list's size: 100 entries give 101. Without a
    // main PIG the context keeps its default.
    if (MainFiles.PigLoaded)
        context.PigBitmaps = static_cast<std::int64_t>(MainFiles.Pig.PigList.size()) + 1;
    const auto findings = CheckTableFile(*MainFiles.Tables, context);
    // Only findings marked as errors stop the save; the others let it through without a word.
    if (HasErrors(findings)) {
        QString text = QStringLiteral("The game tables were not saved:");
        int shown = 0;
        // The counter moves only for errors, since the test of f.Error comes first. Of 12 errors
        // the first 10 are listed.
        for (const auto& f : findings)
            if (f.Error && shown++ < 10)
                text += QStringLiteral("\r") + FromStd(f.Line());
        Prompts().Error(text);
        return;
    }
    const std::optional<QString> target =
        ChooseMainFileTarget({QStringLiteral("Save main HAM file"), QStringLiteral("HAM files (*.ham)|*.ham"), QStringLiteral("ham"),
                              QStringLiteral("saveMainHamDlg")}, Config.MainHam);
    if (!target)
        return;
    Hourglass wait;
    // The order matters: backup, write, and only then the new path, the cleared flag and the clean
    // mark. If the write throws, Config still names the old file and the tables still count as
    // changed.
    KeepBackupOf(ToStd(*target));
    SaveTableFile(ToStd(*target), *MainFiles.Tables);
    Config.MainHam = ToStd(*target);
    MainFiles.TablesChanged = false;
    // Marks the present step as the saved one and keeps the steps, so Undo still works after a
    // save.
    MainHistory('T')->setClean();
    ShowMainFileStatus('T', true);
}

void MainWindow::LoadMainHog(const QString& path)
{
    const std::string p = ToStd(path);
    // Read into a local first: if there is no archive, the one in use, its history and its path
    // stay untouched.
    std::optional<HogArchive> archive = zev::LoadMainHog(p);
    if (!archive)
        return;
    Config.MainHog = p;
    // The history's steps hold records of the archive it replaces.
    MainHistory('H')->clear();
    MainFiles.Hog = std::move(*archive);
    MainFiles.HogChanged = false;
    MainHistory('H')->clear();
    MainFiles.HogVersion = QStringLiteral("1.x");
    ShowMainFileStatus('H', true);
}

// Tries, in order, the palette file chosen in Options, the HOG entry chosen there, the entry that
// belongs to the PIG's name, and the entry remembered for this same PIG. source receives the text
// for the status line. entry is filled only when the palette comes from the HOG, which is how
// callers tell the two apart.
std::optional<Bytes> MainWindow::FindPigPalette(const std::string& pigPath, QString& source, std::string& entry) const
{
    const QString hogName = FromStd(FileNamePart(Config.MainHog));
    if (!Config.PaletteFile.empty()) {
        // A file gone or cut short since it was chosen: the game's own choice, and the line says so.
        if (RegularFileSize(Config.PaletteFile).value_or(0) >= PaletteBytes) {
            source = FromStd(Config.PaletteFile) + QStringLiteral(" (chosen in Options)");
            // Exactly PaletteBytes from the start; a longer file is accepted and the rest ignored.
            return ReadFileRange(Config.PaletteFile, 0, PaletteBytes);
        }
    }
    if (!MainFiles.HogLoaded)
        return std::nullopt;
    // Accepts a null entry, so the results of the lookups can be passed straight in. The entries
    // give only offset and size while the bytes come from Config.MainHog, so that path must name
    // the file the entries were read from. LoadMainHog and SaveMainHogAs set it for this reason.
    const auto take = [&](const HogEntry* e, const QString& why) -> std::optional<Bytes> {
        if (!e || e->Size < PaletteBytes)
            return std::nullopt;
        entry = e->Name;
        source = FromStd(e->Name) + QStringLiteral(" from ") + hogName + why;
        return ReadFileRange(Config.MainHog, e->Offset, PaletteBytes);
    };
    // An entry that is absent or too short is no error; the search goes on with the PIG's own
    // name.
    if (!Config.PaletteEntry.empty())
        if (auto p = take(MainFiles.Hog.Entries.FindNoCase(Config.PaletteEntry), QStringLiteral(" (chosen in Options)")))
            return p;
    if (auto p = take(FindPaletteEntry(MainFiles.Hog.Entries, FileNamePart(pigPath)), {}))
        return p;
    // A PIG saved under a name of its own keeps the palette it was shown with before.
    const bool samePig = !Config.MainPig.empty() && SameFile(pigPath, Config.MainPig);
    // The remembered entry belongs to one PIG, so it is not used for another. It is the last
    // resort: if it fails too, the result is empty.
    if (samePig && !Config.MainPigPalette.empty())
        return take(MainFiles.Hog.Entries.FindNoCase(Config.MainPigPalette),
                    QStringLiteral(" (the one %1 was shown with)").arg(FromStd(FileNamePart(pigPath))));
    return std::nullopt;
}

// Chooses the palette anew for the PIG already loaded, without reading the PIG again.
void MainWindow::ApplyPaletteChoice()
{
    if (!MainFiles.PigLoaded)
        return;
    QString source;
    std::string entry;
    if (const std::optional<Bytes> p = FindPigPalette(Config.MainPig, source, entry)) {
        // The span has a fixed length, so the data must hold PaletteBytes; FindPigPalette asks for
        // just that many on each of its ways.
        MainFiles.Pig.Palette = GamePaletteData(std::span<const std::uint8_t, PaletteBytes>(p->data(), PaletteBytes));
        PaletteSource = source;
        // Empty when the palette came from a file of its own; the entry remembered earlier is then
        // kept.
        if (!entry.empty())
            Config.MainPigPalette = entry;
    } else {
        MainFiles.Pig.Palette = GamePaletteData(DescriptionPalette());
        // LoadMainPig recognises this text by its first words, "the fallback colours", so the
        // wording has to change in both places together.
        PaletteSource = QStringLiteral("the fallback colours (no game palette found for %1)")
                            .arg(FromStd(FileNamePart(Config.MainPig)));
    }
    ShowPaletteStatus();
}

void MainWindow::LoadMainPig(const QString& path)
{
    // The game palette is the main HOG's entry named after the PIG; without a main HOG there is none.
    std::string used;
    QString source;
    // Called back during the load, it fills source and used by reference, so both have a meaning
    // only after zev::LoadMainPig returns. Its own argument is ignored in favour of the full path,
    // which FindPigPalette needs for comparing with Config.MainPig.
    const PaletteLookup palette = [&](const std::string&) { return FindPigPalette(ToStd(path), source, used); };
    if (!zev::LoadMainPig(MainFiles.Pig, ToStd(path), palette))
        return;
    // Without a palette of its own the PIG is shown in the one in use before; the line keeps saying which.
    if (!source.isEmpty())
        PaletteSource = source;
    else if (PaletteSource.startsWith(QStringLiteral("the fallback colours")))
        PaletteSource = QStringLiteral("the fallback colours (no game palette found for %1)")
                            .arg(FromStd(FileNamePart(ToStd(path))));
    ShowPaletteStatus();
    // Its steps point at the records of the PIG that was loaded before.
    MainHistory('P')->clear();
    // Taken over only now, after the early return for a failed load, so a refused file does not
    // replace the path in Config.
    Config.MainPig = MainFiles.Pig.PigPath;
    Config.MainPigPalette = used;
    GameFolder = FromStd(MainFiles.Pig.GameDir);
    ShowMainFileStatus('P', true);
    ReportUnreadableBitmaps();
}

void MainWindow::ReportUnreadableBitmaps()
{
    // Told once, here: the Image Manager marks the rows and never asks again.
    std::vector<const Texture*> damaged;
    try {
        damaged = UnreadableBitmaps(MainFiles.Pig.PigList, MainFiles.Pig.Source());
    } catch (const Error&) {
        return; // gone since it was read; the managers say so when they read it
    }
    if (damaged.empty())
        return;
    const std::size_t total = MainFiles.Pig.PigList.size();
    // With 3 damaged bitmaps out of 100 the text goes on with "The other 97 can be shown and
    // saved".
    Prompts().Warning(FromStd(UnreadableBitmapsText(FileNamePart(MainFiles.Pig.PigPath), damaged, total)) +
                      QStringLiteral(". The other %1 can be shown and saved; the damaged ones are marked \"damaged\" "
                                     "in the Image Manager.")
                          .arg(total - damaged.size()));
}

void MainWindow::LoadMainSoundFiles(const QString& path)
{
    const SoundLoad load = zev::LoadMainSoundFiles(ToStd(path), MainFiles.Sounds);
    // Its steps point at the records of the sounds loaded before.
    if (load.Result != SoundLoadResult::NotSoundFile)
        MainHistory('S')->clear();
    switch (load.Result) {
    case SoundLoadResult::NotSoundFile:
        return;
    // The file given and the path where its partner was expected are both put into Config, but the
    // status shows the sounds as not loaded.
    case SoundLoadResult::PartnerMissing:
        Config.MainSnd2 = ToStd(path);
        Config.MainSnd1 = load.PartnerPath;
        Prompts().Warning(FromStd(load.Warning));
        ShowMainFileStatus('S', false);
        return;
    case SoundLoadResult::Loaded:
        // Index 1 goes to MainSnd1 and index 2 to MainSnd2. The paths come from what was loaded,
        // since only one of them was passed in.
        Config.MainSnd1 = MainFiles.Sounds.SoundPath[1];
        Config.MainSnd2 = MainFiles.Sounds.SoundPath[2];
        GameFolder = FromStd(MainFiles.Sounds.GameDir);
        ShowMainFileStatus('S', true);
        // Each list is right for its own file, but nothing that works on both rates will take them.
        if (!load.Warning.empty())
            Prompts().Warning(FromStd(load.Warning));
        return;
    }
}

bool MainWindow::LoadHoardHam(const QString& path)
{
    const std::string p = ToStd(path);
    if (!IsHamFile(p))
        return false;
    Config.HoardHam = p;
    std::optional<HoardData> hoard = zev::LoadHoardHam(p);
    if (!hoard)
        return false;
    // The hoard loaded before is replaced only once the new one has been read whole.
    MainFiles.Hoard = std::move(hoard);
    GameFolder = FromStd(DirectoryPart(p));
    ShowMainFileStatus('V', true);
    return true;
}

// Choosing and recognising come before the question about changes, so a cancelled dialog or a
// wrong file never makes the user save first. The load replaces the current file and therefore
// comes last.
void MainWindow::OpenMainFile(MainFileKind kind)
{
    const MainFileSpec& s = SpecOf(kind);
    const auto path = Prompts().OpenFile(OpenDialogOf(s));
    if (!path || !RecogniseAs(*path, s.Recognise, QString::fromLatin1(s.KindName), false))
        return;
    if (!AskToSave(s.Changed, QString::fromLatin1(s.ChangedQuestion), s.Save))
        return;
    Hourglass wait;
    (this->*s.Load)(*path);
}

// Used at start-up: the given path is tried first, then the user is asked once. A refusal or a
// wrong file at that point ends with the Missing message and the status set to not loaded, so
// start-up never loops on the dialog.
void MainWindow::LoadOrAsk(const QString& path, MainFileKind kind)
{
    const MainFileSpec& s = SpecOf(kind);
    // A file that cannot be read ends its own step with the error box; start-up goes on.
    auto guardedLoad = [&](const QString& p) {
        // RunGuarded gives false when the load threw. Loaders set the status at their end, which
        // they then did not reach, so it is set here.
        if (!RunGuarded([&] { (this->*s.Load)(p); }))
            ShowMainFileStatus(kind, false);
    };
    if (s.Recognise(ToStd(path))) {
        guardedLoad(path);
        return;
    }
    FileDialog dialog = OpenDialogOf(s);
    dialog.Hint = QString::fromLatin1(s.Hint);
    const auto chosen = Prompts().OpenFile(dialog);
    // The recogniser is called directly, not through RecogniseAs, so a wrong choice gets the
    // Missing message instead of the detailed one.
    if (chosen && s.Recognise(ToStd(*chosen))) {
        guardedLoad(*chosen);
        return;
    }
    ShowMainFileStatus(kind, false);
    Prompts().Information(QString::fromLatin1(s.Missing));
}

// Starts in the game folder and proposes the current file's name, so saving over the file in use
// is the ordinary case and the writers must cope with it. The name returned has been through
// WithDefaultExtension, so callers should use it rather than what was typed. No value means
// cancelled.
std::optional<QString> MainWindow::ChooseMainFileTarget(FileDialog dialog, const std::string& current,
                                                       unsigned options)
{
    dialog.InitialDir = GameFolder;
    dialog.FileName = FromStd(FileNamePart(current));
    dialog.Options = options;
    const auto chosen = Prompts().SaveFile(dialog);
    if (!chosen)
        return std::nullopt;
    return WithDefaultExtension(*chosen, dialog.DefaultExt);
}

void MainWindow::SaveMainHogAs()
{
    const std::optional<QString> target =
        ChooseMainFileTarget({QStringLiteral("Save main HOG file"), QStringLiteral("HOG files (*.hog)|*.hog"), QStringLiteral("hog"),
                              QStringLiteral("saveMainHogDlg")}, Config.MainHog);
    if (!target)
        return;
    Hourglass wait;
    KeepBackupOf(ToStd(*target));
    ProgressScope progress(*this);
    // The gauge runs to the number of entries, and the writer's callback moves it with the index
    // it has reached.
    StartProgress(QStringLiteral("Saving main HOG file"), static_cast<int>(MainFiles.Hog.Entries.size()));
    // Done before the write, while Config.MainHog still names the file that the records' offsets
    // belong to.
    PrepareForRewrite(*MainHistory('H'));
    // Source and target are separate arguments because unchanged entries have their data only in
    // the old file. Config.MainHog moves to the target after the write has succeeded.
    WriteHogArchive(ToStd(*target), Config.MainHog, MainFiles.Hog,
                    [this](std::size_t i) { SetProgress(static_cast<int>(i)); });
    MainHistory('H')->setClean();
    Config.MainHog = ToStd(*target);
    MainFiles.HogChanged = false;
    MainHistory('H')->setClean();
    ShowMainFileStatus('H', true);
}

void MainWindow::SaveMainPigAs()
{
    const std::optional<QString> target =
        ChooseMainFileTarget({QStringLiteral("Save main PIG file"), QStringLiteral("PIG files (*.pig)|*.pig"), QStringLiteral("pig"),
                              QStringLiteral("saveMainPigDlg")}, MainFiles.Pig.PigPath);
    if (!target)
        return;
    Hourglass wait;
    KeepBackupOf(ToStd(*target));
    ProgressScope progress(*this);
    StartProgress(QStringLiteral("Saving main PIG file"), static_cast<int>(MainFiles.Pig.PigList.size()));
    PrepareForRewrite(*MainHistory('P'));
    // Works on the loaded PIG itself, so the path is read back from it below. An exception skips
    // the clean mark and the new Config path, and ProgressScope still removes the gauge.
    RebuildMainPig(MainFiles.Pig, ToStd(*target), [this](std::size_t i) { SetProgress(static_cast<int>(i)); });
    MainHistory('P')->setClean();
    Config.MainPig = MainFiles.Pig.PigPath;
    ShowMainFileStatus('P', true);
}

// Made for two paths at most: the text names the first two that exist, and a third would be
// replaced unmentioned. If only one of a pair exists, just that one is named; if none does, the
// answer is yes without a question.
bool MainWindow::ConfirmReplacing(const std::vector<std::string>& paths)
{
    QStringList existing;
    for (const std::string& p : paths)
        if (IsRegularFile(p))
            existing << FromStd(FileNamePart(p));
    if (existing.isEmpty())
        return true;
    const QString text = existing.size() == 1
                             ? QStringLiteral("%1 already exists.\rDo you want to replace it?").arg(existing.front())
                             : QStringLiteral("%1 and %2 already exist.\rDo you want to replace both?")
                                   .arg(existing[0], existing[1]);
    return Prompts().Message(MessageKind::Confirmation, text, PromptButtons::YesNo) == PromptAnswer::Yes;
}

void MainWindow::SaveMainSoundsAs()
{
    // The dialog's own overwrite question is switched off, because it knows only the file chosen.
    // ConfirmReplacing then asks once about that file and its partner, by their final names.
    const std::optional<QString> target =
        ChooseMainFileTarget({QStringLiteral("Save main sound file"), QStringLiteral("Sound files (*.s22)|*.s22"), QStringLiteral("s22"),
                              QStringLiteral("saveMainSndDlg")}, MainFiles.Sounds.SoundPath[2], SaveDialogOptions & ~OverwritePrompt);
    if (!target)
        return;
    if (!ConfirmReplacing({ToStd(*target), SoundPartnerPath(ToStd(*target))}))
        return;
    Hourglass wait;
    // The save replaces two files, so each needs its own backup before the rebuild starts.
    KeepBackupOf(SoundPartnerPath(ToStd(*target)));
    KeepBackupOf(ToStd(*target));
    ProgressScope progress(*this);
    // Hands the rebuild plain callbacks, so the core code can move the gauge without knowing the
    // main window.
    SoundProgress report;
    report.Start = [this](const std::string& text, int max) { StartProgress(FromStd(text), max); };
    report.Set = [this](int i) { SetProgress(i); };
    report.End = [this] { EndProgress(); };
    // Both files are put in place together or not at all, so the paths change only on success.
    PrepareForRewrite(*MainHistory('S'));
    RebuildMainSounds(MainFiles.Sounds, ToStd(*target), report);
    MainHistory('S')->setClean();
    Config.MainSnd1 = MainFiles.Sounds.SoundPath[1];
    Config.MainSnd2 = MainFiles.Sounds.SoundPath[2];
    ShowMainFileStatus('S', true);
}

} // namespace zev::editor
