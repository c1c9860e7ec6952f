#pragma once
// What the three document windows (HOG, POG, ZEV patch) share: the thin bar with its manager
// buttons, label and counter; the caption (the path, or "untitled"); stacking below the documents
// opened before; the close question; the pop-up Paste whose enabling follows the resource
// clipboard's kind. A window lives in a QMdiSubWindow of the host's document area.
#include "core/base/DocumentState.h"
#include "editor/platform/DocumentHost.h"
#include "editor/platform/Icons.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QUndoStack;

namespace zev::editor {

inline constexpr int DocumentClientWidth = 417;
inline constexpr int DocumentClientHeight = 20;

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    ~DocumentWindow() override;

    // HogKind, PogKind or ZevKind.
    char DocumentKind() const { return Kind; }
    // File name, untitled, modified: what the caption, the close question and Save go by.
    virtual const DocumentState& State() const = 0;
    // The document's path, or "untitled".
    QString DocumentPath() const { return QString::fromStdString(State().FileName()); }
    // Changed by a step of its history since the last save, or by a change no history holds.
    bool IsModified() const;
    // The document's undo history, in the host's group.
    QUndoStack* History() const { return DocHistory; }
    bool IsUntitled() const { return State().IsUntitled(); }
    // False once reading its file failed: such a window holds nothing of the file and must never be
    // kept open, since saving it would write that nothing over the file.
    bool Loaded() const { return !LoadFailed; }
    // Only the readable part of a damaged file was read: the window never saves over that file.
    virtual bool ReadOnly() const { return false; }
    // Writes the document to `path` with the hourglass; the document then is that file. Errors
    // (zev::Error) propagate to the caller's command boundary. A main file of the game is refused
    // with a message, and the document stays as it was.
    void SaveTo(const QString& path);

    // The close question; true when the window may close. Yes saves (through the main window's
    // Save As when there is no file yet), No drops the changes, Cancel refuses.
    virtual bool MayClose();

    // Enables pasteItem by the clipboard's kind, as just before the pop-up menu opens.
    void PopupMenu1Popup();
    // pasteItem's command.
    virtual void PasteResources() = 0;
    // Whether the resource clipboard holds what this kind of document takes.
    virtual bool PasteAllowed() const = 0;
    // Shows the counter from the document's lists, and the title from its state.
    void RefreshCounter();
    // The file name, or "untitled", with "*" while there are changes not written.
    QString Title() const;
    void ShowTitle();

    QAction* PasteAction() const { return pasteItem; }
    DocumentHost& Host() const { return DocHost; }

protected:
    struct BarButton {
        const char* Name;
        const char* Hint; // "short|long"
        ToolIconId Icon;   // the main window's picture of the same manager
    };
    DocumentWindow(DocumentHost& host, char kind, const QString& label, const char* counterName,
                  const std::vector<BarButton>& buttons, int helpContext, QWidget* parent);

    QToolButton* Button(int index) const { return Buttons[static_cast<std::size_t>(index)]; }
    // Caption and counter after the path or the lists changed.
    void ShowDocument();
    virtual std::size_t ResourceCount() const = 0;
    virtual void WriteDocument(const std::string& path) = 0;
    // The close question's text after the path ("\r\rHOG resources have changed.\r...").
    virtual QString ChangedQuestion() const = 0;
    // Reads the document's file with the error box on failure; the window then stays empty. The
    // recent list gets the path once `load` answers that it read the file.
    void LoadGuarded(const std::function<bool()>& load);
    // Opens a manager modally, then refreshes the counter.
    void RunManager(const std::function<void()>& run);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DocumentHost& DocHost;
    char Kind;
    std::vector<QToolButton*> Buttons;
    QLabel* Counter = nullptr;
    QMenu* popupMenu = nullptr;
    QAction* pasteItem = nullptr;
    bool Placed = false;
    bool LoadFailed = false;
    QUndoStack* DocHistory = nullptr;
};

} // namespace zev::editor
