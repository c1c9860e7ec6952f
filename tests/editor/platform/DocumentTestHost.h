/*
 * Implements DocumentHost on plain members, so document windows can run in a real QMainWindow with
 * an MDI area but without the editor around it. The constructor builds the frame, the area and the
 * save actions and then connects the document commands. Tests steer the windows by setting the
 * public fields that the getters return, and read the same fields to see what the windows stored
 * through the setters. Open puts a window into the area, and Enabled tells the state of an action
 * afterwards.
 */
#pragma once
// A small frame standing in for the main window in the document tests: a document area, the save
// commands by their names, GameDir, SaveDir and the recent list.
#include "editor/documents/DocumentCommands.h"
#include "editor/documents/DocumentWindow.h"
#include "editor/platform/DocumentHost.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <map>

namespace zev::editor::test {

class TestHost final : public DocumentHost {
public:
    TestHost()
    {
        Frame.resize(800, 600);
        Area = new QMdiArea(&Frame);
        Frame.setCentralWidget(Area);
        for (const char* name :
             {"saveHogFile", "saveHogFileAs", "savePogFile", "savePogFileAs", "saveZevFile", "saveZevFileAs"}) {
            auto* a = new QAction(QString::fromLatin1(name), &Frame);
            a->setObjectName(QString::fromLatin1(name));
            Frame.addAction(a);
            // The map key is the object name, the same string that Command looks up.
            Actions[a->objectName()] = a;
        }
        // Comes after the loop, so that a lookup through Command already finds the actions. The
        // class is final, so virtual calls made from here reach the overrides below.
        ConnectDocumentCommands(*this);
        Frame.show();
    }

    QMdiArea* DocumentArea() const override { return Area; }
    QString GameDir() const override { return Game; }
    QString SaveDir() const override { return Save; }
    void SetSaveDir(const QString& dir) override { Save = dir; }
    QString LastFolder(FolderKind kind) const override
    {
        // A kind without a stored folder gives an empty string; find keeps the lookup from adding
        // an entry.
        const auto it = Folders.find(kind);
        return it == Folders.end() ? QString() : it->second;
    }
    void SetLastFolder(FolderKind kind, const QString& dir) override { Folders[kind] = dir; }
    void AddRecentFile(const QString& path) override { Recent.push_back(path); }
    QAction* Command(const QString& name) const override
    {
        // An unknown name gives null. Enabled dereferences the result unchecked, so pass it just
        // the names listed in the constructor.
        const auto it = Actions.find(name);
        return it == Actions.end() ? nullptr : it->second;
    }
    bool Animate() const override { return AnimateOption; }
    void SetAnimate(bool animate) override { AnimateOption = animate; }
    MatchOptions ImportMatching() const override { return ImportMatchingOption; }
    void SetImportMatching(const MatchOptions& options) override { ImportMatchingOption = options; }
    MatchOptions ImportMatchingOption;
    SoundConversion WavConversion() const override { return WavConversionOption; }
    void SetWavConversion(SoundConversion conversion) override { WavConversionOption = conversion; }
    SoundConversion WavConversionOption = SoundConversion::Classic;

    QString MainFileAt(const QString& path) const override
    {
        const auto it = MainFiles.find(path);
        return it == MainFiles.end() ? QString() : it->second;
    }
    std::map<QString, QString> MainFiles; // path -> "main HOG file"
    const TextureList* MainPigList() const override { return PigList; }
    // Not owned: a test that sets it keeps the list alive while windows use it.
    const TextureList* PigList = nullptr;

    // Puts a document window into the area and shows it, as the main window's open commands do.
    template <class WindowClass>
    WindowClass* Open(WindowClass* form)
    {
        // The sub window becomes the parent of the form and deletes it, so the form must come from
        // new and the caller must not delete it.
        QMdiSubWindow* sub = Area->addSubWindow(form);
        form->show();
        Area->setActiveSubWindow(sub);
        return form;
    }
    bool Enabled(const char* name) const { return Command(QString::fromLatin1(name))->isEnabled(); }

    // Parent of the area and of the actions, so the raw pointers below need no delete.
    QMainWindow Frame;
    QMdiArea* Area = nullptr;
    std::map<QString, QAction*> Actions;
    QString Game = QStringLiteral("/games/descent2/");
    QString Save;
    std::map<FolderKind, QString> Folders;
    std::vector<QString> Recent;
    bool AnimateOption = true;
};

} // namespace zev::editor::test
