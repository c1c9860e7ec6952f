// Every window's Alt keys lead to one control each: two captions marked with the same letter leave
// the second out of reach of the keyboard.
#include "MainWindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabWidget>
#include <map>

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
        }
    }
}
