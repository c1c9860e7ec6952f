// Every window's Alt keys lead to one control each: two captions marked with the same letter leave
// the second out of reach of the keyboard.
#include "MainWindowFixture.h"

#include "editor/images/ExportFormatDialog.h"
#include "editor/images/ImportBitmapDialog.h"
#include "editor/platform/SaveResourcesDialog.h"

#include "core/images/ImageImport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QButtonGroup>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <map>
#include <set>

using namespace zev::editor;
using namespace zev::editor::test;

namespace {

// The letter after a single '&' ("&&" is a plain ampersand), or 0.
QChar Mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

int MnemonicCount(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&'))
                ++n;
            ++i;
        }
    }
    return n;
}

// Each clash of `window`'s visible controls and menu bar titles: "E: &Edit / &Effects". A caption with
// two marks counts as a clash of its own. Tabs of a tab widget count on their own page only.
std::vector<std::string> Clashes(QWidget& window)
{
    QApplication::processEvents();
    std::map<QChar, QString> seen;
    std::vector<std::string> clashes;
    const auto add = [&](const QString& text) {
        if (MnemonicCount(text) > 1)
            clashes.push_back("two marks in " + text.toStdString());
        const QChar key = Mnemonic(text);
        if (key.isNull())
            return;
        const auto [at, fresh] = seen.emplace(key, text);
        if (!fresh)
            clashes.push_back(QString(key).toStdString() + ": " + at->second.toStdString() + " / " + text.toStdString());
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window) || w->window() != &window)
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b->text());
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            add(l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            add(g->title());
        else if (auto* bar = qobject_cast<QMenuBar*>(w))
            for (QAction* a : bar->actions())
                if (a->isVisible())
                    add(a->text());
    }
    return clashes;
}

std::string NameOf(const QWidget& w)
{
    return (w.objectName().isEmpty() ? std::string(w.metaObject()->className()) : w.objectName().toStdString());
}

// The controls of `window` (of `part` of it, when given) that take the focus by Tab yet are never
// reached by pressing Tab from where the focus is; an exclusive set of radio buttons is one stop
// (the arrows move inside it). A control that keeps Tab for itself is named as a trap. Documents
// inside the main window have chains of their own (Ctrl+Tab goes from one to the next), so the
// window's own chain leaves them out.
std::vector<std::string> Unreached(QWidget& window, QWidget* part = nullptr)
{
    std::vector<std::string> found;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return {"the window cannot be activated"};
    QWidget& root = part ? *part : window;
    const auto stop = [](QWidget* w) -> QObject* {
        if (auto* r = qobject_cast<QRadioButton*>(w)) {
            if (r->group() && r->group()->exclusive())
                return r->group();
            if (r->autoExclusive())
                return r->parentWidget();
        }
        return w;
    };
    const auto inOtherDocument = [&](QWidget* w) {
        for (QWidget* p = w; p && p != &root; p = p->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(p))
                return true;
        return false;
    };
    std::map<QObject*, QWidget*> wanted;
    for (QWidget* w : root.findChildren<QWidget*>())
        if (w->window() == &window && w->isVisibleTo(&window) && w->isEnabled() && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !qobject_cast<QMdiSubWindow*>(w) &&
            !inOtherDocument(w))
            wanted.emplace(stop(w), w);
    // The next control of the focus chain that Tab would stop at.
    const auto after = [&](QWidget* w) {
        for (QWidget* n = w->nextInFocusChain(); n != w; n = n->nextInFocusChain())
            if (wanted.count(stop(n)))
                return n;
        return w;
    };
    std::set<QObject*> seen;
    if (!window.focusWidget() || !root.isAncestorOf(window.focusWidget()))
        after(&root)->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 0; i < 2 * wanted.size() + 2; ++i) {
        QWidget* at = window.focusWidget();
        if (!at)
            return {"nothing has the focus"};
        seen.insert(stop(at));
        QTest::keyClick(at, Qt::Key_Tab);
        if (window.focusWidget() == at && wanted.size() > 1) {
            found.push_back(NameOf(*at) + " keeps Tab for itself");
            after(at)->setFocus(Qt::TabFocusReason);
        }
    }
    for (const auto& [key, w] : wanted)
        if (!seen.count(key))
            found.push_back(NameOf(*w) + " is never reached");
    return found;
}

class Accelerators : public MainWindowTest {
protected:
    void SetUp() override
    {
        MakeMainFiles();
        WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        Start().show();
    }
    std::vector<std::string> In(const char* command)
    {
        std::vector<std::string> found;
        WithModal([&] { Command(command)->trigger(); }, [&](QDialog& d) {
            found = Clashes(d);
            d.reject();
        });
        return found;
    }
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(Accelerators, NoWindowMarksTwoControlsWithOneLetter)
{
    EXPECT_EQ(Clashes(*Form), Texts{}) << "main window";
    for (const char* command : {"hogManager", "musicManager", "imageManager", "soundManager", "options", "about", "find"})
        EXPECT_EQ(In(command), Texts{}) << command;
    // Each menu of the main window on its own.
    for (QAction* top : Form->menuBar()->actions()) {
        if (!top->menu())
            continue;
        std::map<QChar, QString> seen;
        for (QAction* a : top->menu()->actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            EXPECT_LE(MnemonicCount(a->text()), 1) << a->text().toStdString();
            // Two items of one letter: the key only moves between them, it opens neither. The File
            // menu's Save and Save As of the three document kinds keep their common letters (one
            // kind's pair is enabled at a time).
            const bool documentSave = a->objectName().startsWith(QStringLiteral("save")) &&
                                      top->menu()->objectName() == QStringLiteral("fileMenu") &&
                                      (a->objectName().contains(QStringLiteral("HogFile")) ||
                                       a->objectName().contains(QStringLiteral("PogFile")) ||
                                       a->objectName().contains(QStringLiteral("ZevFile")));
            if (const QChar key = Mnemonic(a->text()); !key.isNull() && !documentSave)
                if (const auto [at, fresh] = seen.emplace(key, a->text()); !fresh)
                    ADD_FAILURE() << top->text().toStdString() << ": " << at->second.toStdString() << " / "
                                  << a->text().toStdString();
        }
    }
}

TEST_F(Accelerators, TabReachesEveryControlOfEveryWindow)
{
    EXPECT_EQ(Unreached(*Form), Texts{}) << "main window";
    for (const char* command : {"hogManager", "musicManager", "imageManager", "soundManager", "options", "about", "find"}) {
        Texts found;
        WithModal([&] { Command(command)->trigger(); },
                  [&](QDialog& d) {
                      found = Unreached(d);
                      // Each page of a box of pages, not only the first.
                      if (auto* tabs = d.findChild<QTabWidget*>())
                          for (int i = 1; i < tabs->count(); ++i) {
                              tabs->setCurrentIndex(i);
                              for (const std::string& f : Unreached(d))
                                  found.push_back("page " + std::to_string(i) + ": " + f);
                          }
                      d.reject();
                  });
        EXPECT_EQ(found, Texts{}) << command;
    }
    // With documents open, their bars take part in the main window's chain.
    for (const char* command : {"newHogFile", "newPogFile", "newZevFile"}) {
        Command(command)->trigger();
        EXPECT_EQ(Unreached(*Form), Texts{}) << command;
        QMdiSubWindow* document = Form->DocumentArea()->activeSubWindow();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(Unreached(*Form, document), Texts{}) << command << " document";
    }
    {
        SaveResourcesDialog save(QString::fromStdString(GameDir()), Form.get());
        save.show();
        EXPECT_EQ(Unreached(save), Texts{}) << "Save selected resources";
    }
    {
        zev::Texture target;
        target.Name = "rock021";
        target.Width = target.Height = 64;
        zev::ImportPicture picture;
        picture.Picture.Width = picture.Picture.Height = 4;
        picture.Picture.Pixels.assign(16, 1);
        ImportBitmapDialog import(picture, target, zev::GamePaletteData(), Form.get());
        import.show();
        EXPECT_EQ(Unreached(import), Texts{}) << "import bitmap";
        ExportFormatDialog format(&target, Form.get());
        format.show();
        EXPECT_EQ(Unreached(format), Texts{}) << "export format";
    }
}
