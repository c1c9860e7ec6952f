// Edit > Find over the main files and the open documents, and Go to opening the resource's manager
// with it selected.
#include "MainWindowFixture.h"

#include "editor/ModalWindows.h"

#include "core/mission/MissionFixtures.h"
#include "editor/hog/HogManager.h"
#include "editor/images/ImageManager.h"
#include "editor/platform/TabStopList.h"
#include "editor/shell/FindDialog.h"
#include "editor/sounds/SoundManager.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace zev::editor;
using namespace zev::editor::test;

namespace {

// Searches a small set of main files and opened documents, then follows a picked result into the
// manager it opens. Results flattens the result list into rows of name|kind|file, which serve both
// as expected values and as the key by which GoTo picks a row. GoTo sets up its handler for the
// dialog before it triggers the command, and the handler for the manager before it clicks Go, so
// each is waiting when its window appears. SelectedName then reads back what the manager has
// selected.
QStringList Results(FindDialog& dialog)
{
    // Columns 0, 2 and 3 make up a row; column 1 is left out of the comparison.
    auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("resultList"));
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(2) + QLatin1Char('|') +
                    list->topLevelItem(i)->text(3);
    return rows;
}

// The name column of the row a manager's list has selected.
QString SelectedName(QDialog& manager)
{
    // The HOG manager keeps its entries in a tree with the name in column 1. A current item need
    // not be a selected one, so both are checked, and an empty string means nothing is selected.
    if (auto* hog = qobject_cast<HogManager*>(&manager)) {
        auto* list = hog->findChild<QTreeWidget*>(QStringLiteral("entryList"));
        return list->currentItem() && list->currentItem()->isSelected() ? list->currentItem()->text(1) : QString();
    }
    const char* listName = qobject_cast<ImageManager*>(&manager) ? "imageList" : "soundList";
    auto* list = manager.findChild<TabStopList*>(QString::fromLatin1(listName));
    // Only a selection of exactly one row counts; none or several give an empty name. The row text
    // is split at its tabs and field 2, the third, is the name; value(2) gives an empty string
    // when there are fewer fields.
    const std::vector<int> rows = list->SelectedRows();
    return rows.size() == 1 ? list->RowText(rows.front()).split(QLatin1Char('\t')).value(2) : QString();
}

class FindTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        using namespace zev::test;
        WriteBytes(Game("descent2.hog"), zev::test::MakeHog({{"rockfall.txt", {1}}, {"game01.hmp", SongBytes()}}));
        WriteBytes(Game("groupa.pig"), FixturePig()); // rock1, rock2, thing
        WriteBytes(Game("descent2.s11"), FixtureSounds({"rockslid", "boom"}));
        // Both sound files hold the same names, yet the expected results name descent2.s22 alone,
        // so each sound is listed once.
        WriteBytes(Game("descent2.s22"), FixtureSounds({"rockslid", "boom"}));
        WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        Start().show();
    }
    // Runs Find for `text`, picks the result `pick` (name|kind|file) and returns what the manager it
    // opened has selected, with the manager's class; an empty pick cancels the dialog.
    std::pair<QString, QString> GoTo(const QString& text, const QString& pick, QStringList* results = nullptr)
    {
        std::pair<QString, QString> seen;
        bool opened = false;
        WhenInFront<FindDialog>([&](FindDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("findEdit"))->setText(text);
            const QStringList rows = Results(dialog);
            if (results)
                *results = rows;
            // The whole row has to match, so "rock2|Image|groupa.pig" and "rock2|Image|mine.pog"
            // are different picks although their names are the same.
            const qsizetype at = rows.indexOf(pick);
            // A pick that is missing fails the expectation, but the dialog is still rejected so
            // that trigger() can return; the caller then gets a pair of empty strings.
            if (pick.isEmpty() || at < 0) {
                EXPECT_TRUE(pick.isEmpty()) << pick.toStdString() << " not found";
                dialog.reject();
                return;
            }
            auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("resultList"));
            list->setCurrentItem(list->topLevelItem(static_cast<int>(at)));
            opened = true;
            // The manager comes once the dialog has closed.
            WhenInFront<QDialog>([&](QDialog& manager) {
                // The manager of the file the result names: its title names that file.
                EXPECT_TRUE(manager.windowTitle().contains(pick.section(QLatin1Char('|'), 2)))
                    << manager.windowTitle().toStdString();
                // The class name comes from the meta object and so carries its namespaces, as in
                // "zev::editor::HogManager". Both values are read before accept() closes the
                // manager.
                seen = {QString::fromLatin1(manager.metaObject()->className()), SelectedName(manager)};
                manager.accept();
            });
            dialog.findChild<QPushButton*>(QStringLiteral("goButton"))->click();
        });
        Command("find")->trigger();
        // Without a pick no manager is due, so events are processed only after Go was clicked.
        if (opened)
            QApplication::processEvents();
        return seen;
    }
};

} // namespace

TEST_F(FindTest, FindListsTheMainFilesAndOpenDocumentsAndGoesToEach)
{
    using namespace zev::test;
    EXPECT_EQ(Command("find")->shortcut(), QKeySequence(QKeySequence::Find));
    const std::string hog = Dir.File("mine.hog");
    WriteBytes(hog, zev::test::MakeHog({{"rockpile.rdl", {1, 2}}}));
    Prompts.ExpectOpen(QStringLiteral("Open HOG file"), QString::fromStdString(hog));
    Command("openHogFile")->trigger();
    const std::string pog = Dir.File("mine.pog");
    WriteBytes(pog, FixturePog({2, 3})); // named after the main bitmaps they replace: rock2, thing
    Prompts.ExpectOpen(QStringLiteral("Open POG file"), QString::fromStdString(pog));
    Command("openPogFile")->trigger();
    Prompts.Finish();

    QStringList rows;
    // Capitals in the search text find names in small letters. The rows come as images, sounds and
    // HOG entries of the main files, then those of the open documents; "thing", "boom" and
    // "game01.hmp" do not match and are absent.
    GoTo(QStringLiteral("ROCK"), {}, &rows);
    EXPECT_EQ(rows, (QStringList{"rock1|Image|groupa.pig", "rock2|Image|groupa.pig", "rockslid|Sound|descent2.s22",
                                 "rockfall.txt|HOG entry|descent2.hog", "rockpile.rdl|HOG entry|mine.hog",
                                 "rock2|Image|mine.pog"}))
        << rows.join(QLatin1Char(' ')).toStdString();

    // "pile" finds rockpile.rdl from the middle of its name. "thing" is searched twice with a
    // different file picked each time, so the file in the row must decide which manager opens.
    const struct {
        const char* Text;
        const char* Pick;
        const char* Manager;
    } cases[] = {
        {"rock", "rock2|Image|groupa.pig", "zev::editor::ImageManager"},
        {"thing", "thing|Image|groupa.pig", "zev::editor::ImageManager"},
        {"boom", "boom|Sound|descent2.s22", "zev::editor::SoundManager"},
        {"game01", "game01.hmp|HOG entry|descent2.hog", "zev::editor::HogManager"},
        {"pile", "rockpile.rdl|HOG entry|mine.hog", "zev::editor::HogManager"},
        {"thing", "thing|Image|mine.pog", "zev::editor::ImageManager"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pick);
        const auto [manager, selected] = GoTo(QString::fromLatin1(c.Text), QString::fromLatin1(c.Pick));
        EXPECT_EQ(manager, QString::fromLatin1(c.Manager));
        EXPECT_EQ(selected, QString::fromLatin1(c.Pick).section(QLatin1Char('|'), 0, 0));
    }
    // Each manager was accepted in its handler; a modal window left open here would mean that one
    // was not closed.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
