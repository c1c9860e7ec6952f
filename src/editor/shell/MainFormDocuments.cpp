// The main window's side of the document windows: it makes them for the open and new commands,
// lends them its folders, recent list and commands, and runs their save commands.
#include "editor/shell/MainForm.h"

#include "editor/hog/DocumentCommands.h"
#include "editor/hog/DocumentHost.h"
#include "editor/hog/HogForm.h"
#include "editor/platform/Prompts.h"

namespace zev::editor {

namespace {

class TMainFormHost final : public QObject, public TDocumentHost {
public:
    explicit TMainFormHost(TMainForm& main) : QObject(&main), Main(main) {}

    QMdiArea* DocumentArea() const override { return Main.DocumentArea(); }
    QString GameDir() const override { return Main.GameDir(); }
    QString SaveDir() const override { return Main.SaveDir(); }
    void SetSaveDir(const QString& dir) override { Main.SetSaveDir(dir); }
    void AddRecentFile(const QString& path) override { Main.AddRecentFile(path); }
    QAction* Command(const QString& name) const override { return Main.Command(name); }
    void ManagerNotReady(const QString& what) override
    {
        Prompts().Information(what + QStringLiteral(" is not part of this version yet."));
    }
    bool NoPogCompression() const override { return Main.Settings().NoPogCompression; }

private:
    TMainForm& Main;
};

} // namespace

void TMainForm::InstallDocumentWindows()
{
    auto* host = new TMainFormHost(*this);
    SetDocumentFactory(TDocumentKind::Hog,
                       [host](TMainForm&, const QString& path) -> QWidget* { return new THogForm(*host, path); });
    ConnectDocumentCommands(*host);
}

} // namespace zev::editor
