#pragma once
// What the document windows and the HOG Manager need of the main window: its document area, the
// folders its dialogs start in, the recent list and the commands they enable. The main window
// implements it; tests use a small frame of their own.
#include "core/images/ColourMatcher.h"
#include "core/images/GamePaletteData.h"
#include "core/images/PigFile.h"
#include "core/images/Texture.h"
#include "core/sounds/Wav.h"
#include "core/tables/TableFile.h"
#include "editor/platform/UndoHistory.h"

#include <QString>

#include <string>

class QAction;
class QMdiArea;
class QUndoGroup;

namespace zev::editor {

// What a manager edits: a main file of the game, whose entries it never deletes, or a document.
enum class ManagedFile { Main, Document };

// The kinds of file the export and replace dialogs each remember a folder for.
enum class FolderKind { Pictures, Sounds, Songs, Entries };

// Document kinds by the letters of their recognisers.
inline constexpr char HogKind = 'H';
inline constexpr char PogKind = 'P';
inline constexpr char ZevKind = 'Z';

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    virtual QMdiArea* DocumentArea() const = 0;
    // Folder of the most recently loaded main file: where Save As starts for an untitled document.
    virtual QString GameDir() const = 0;
    // Where several selected resources are saved at once ("Save selected resources").
    virtual QString SaveDir() const = 0;
    virtual void SetSaveDir(const QString& dir) = 0;
    // The folder last used for files of that kind (kept in zev2.ini); empty when none yet.
    virtual QString LastFolder(FolderKind kind) const
    {
        (void)kind;
        return {};
    }
    virtual void SetLastFolder(FolderKind kind, const QString& dir)
    {
        (void)kind;
        (void)dir;
    }
    // Where an export or replace dialog of that kind starts: the folder last used for it, else the
    // game folder, never the process's current folder.
    QString StartFolder(FolderKind kind) const;
    // Keeps the folder of a file chosen in such a dialog for the next one of its kind.
    void RememberFolder(FolderKind kind, const QString& chosenFile);
    // Whether a document window of the document area has `path` as its file (any spelling of it).
    bool HoldsOpenDocument(const QString& path) const;
    // Puts the path at the top of the recent list and rebuilds the recent menu.
    virtual void AddRecentFile(const QString& path) = 0;
    // A command of the main window (its menu item, tool button and keys) by its name ("saveHogFile").
    virtual QAction* Command(const QString& name) const = 0;
    // Option "Always save uncompressed POG files".
    virtual bool NoPogCompression() const { return true; }
    // Option "Animate" of the Image Manager (kept in zev2.ini).
    virtual bool Animate() const { return true; }
    virtual void SetAnimate(bool) {}
    // The colour rules the import dialog used last (kept in zev2.ini).
    virtual MatchOptions ImportMatching() const { return {}; }
    virtual void SetImportMatching(const MatchOptions&) {}
    // How the Sound Manager's Replace converts a WAV file (kept in zev2.ini).
    virtual SoundConversion WavConversion() const { return SoundConversion::Classic; }
    virtual void SetWavConversion(SoundConversion) {}
    // What main file of the game `path` names ("main HOG file"), in any spelling; empty when none.
    // Documents are never opened from or written over one.
    virtual QString MainFileAt(const QString& path) const
    {
        (void)path;
        return {};
    }
    // The main PIG's bitmaps, which POG documents name their records after; nullptr when none is loaded.
    virtual const TextureList* MainPigList() const { return nullptr; }
    // The game palette in use (what bitmaps are shown, written and matched on); our own fallback
    // palette unless the host has another.
    virtual const GamePaletteData& GamePalette() const;
    // The "SoundFont" setting for songs; empty for the system's.
    virtual std::string SoundFont() const { return {}; }
    // The main HAM file's tables, which a level's robot file replaces rows of; nullptr when none is loaded.
    virtual const TableFile* MainTables() const { return nullptr; }
    // The main PIG with its bitmaps' source, for pictures; nullptr when none is loaded.
    virtual const MainPig* MainPigFile() const { return nullptr; }
    // The group the documents' histories join, whose active one the Edit menu works on; nullptr: none.
    virtual QUndoGroup* Histories() const { return nullptr; }
    // How much memory each history may keep.
    virtual std::size_t HistoryLimit() const { return DefaultHistoryLimit; }
};

} // namespace zev::editor
