// The windows a new user meets, at the large font a 144-dpi screen gives: every caption, column,
// counter and button shows its whole text, and long paths in status lines leave out their middle
// instead of widening the window.
#include "MainWindowFixture.h"

#include "editor/hog/MissionChangesDialog.h"
#include "editor/hog/MissionCheckDialog.h"
#include "editor/hog/TextEditDialog.h"
#include "editor/images/ExportFormatDialog.h"
#include "editor/images/ImportBitmapDialog.h"
#include "editor/music/MusicPackDialog.h"
#include "editor/platform/ElidedLabel.h"
#include "editor/platform/SaveResourcesDialog.h"
#include "editor/platform/ScreenFit.h"

#include "core/hog/HogArchive.h"
#include "core/images/ImageImport.h"
#include "core/music/TestSongs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QGuiApplication>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <map>

using namespace zev::editor;
using namespace zev::editor::test;

namespace {

// Measures windows after they are laid out, at one and a half times the usual font size. CutTexts
// compares each text with the room its widget has, Crowded looks for overlapping siblings and
// buttons out of reach, and ButtonsOutOfSight checks named commands. Each returns a list of
// descriptions, so a test compares it with an empty list and a failure prints the offenders. Modal
// dialogs are measured in a callback while they are open and then rejected; their findings are
// kept in variables outside the callback and compared once the dialog has closed.
QString Shown(QString text)
{
    // "&Add" shows as "Add"; "&&" as "&".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The doubled marks are parked as \x01 first, or this removal would take them too: "A && &B"
    // becomes "A \x01 &B", then "A \x01 B", and at last "A & B".
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int Widest(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    // Each line is measured on its own, since a text of several lines needs only the room of its
    // longest one. An empty text gives 0.
    for (const QString& line : Shown(text).split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

std::string Name(const QWidget& w, const QString& text)
{
    // A list's header has no name of its own: its list's tells where it is.
    const QWidget& named = w.objectName().isEmpty() && w.parentWidget() ? *w.parentWidget() : w;
    // The window's name comes first, because controls in different windows can share an object
    // name such as "saveButton".
    return w.window()->objectName().toStdString() + "/" + named.objectName().toStdString() + " \"" +
           Shown(text).toStdString() + "\"";
}

// Every visible text of `window` that is wider than the room it stands in.
std::vector<std::string> CutTexts(QWidget& window)
{
    std::vector<std::string> cut;
    // Layout work still waiting in the event queue is done first; otherwise the sizes read below
    // could be those from before a resize or a page change.
    QApplication::processEvents();
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // Controls on hidden pages have no valid layout to judge, and a child that is a window of
        // its own is measured when it is passed in itself.
        if (!w->isVisibleTo(&window) || w->window() != &window)
            continue;
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Elided lines are meant to leave out their middle; wrapped and rich ones lay out their own.
            if (qobject_cast<ElidedLabel*>(label) || label->wordWrap() || label->text().isEmpty() ||
                Qt::mightBeRichText(label->text()))
                continue;
            // The label's margin lies inside its contents rectangle and is taken off on both
            // sides: 100 pixels with a margin of 4 leave 92 for the text.
            const int room = label->contentsRect().width() - 2 * std::max(label->margin(), 0);
            if (Widest(fm, label->text()) > room)
                cut.push_back(Name(*label, label->text()));
        } else if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // The cast holds because all three classes tested above derive from QAbstractButton.
            // The size hint is used instead of the text's width, as it also counts the frame, the
            // icon and the check mark.
            auto* button = static_cast<QAbstractButton*>(w);
            if (!button->text().isEmpty() && button->width() < button->sizeHint().width())
                cut.push_back(Name(*button, button->text()));
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (Widest(fm, box->title()) > box->width())
                cut.push_back(Name(*box, box->title()));
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // Only horizontal headers carry column captions, and the model is needed below to read
            // them.
            if (header->orientation() != Qt::Horizontal || !header->model())
                continue;
            // Columns pushed out of the view's sight are cut as well.
            if (header->length() > header->viewport()->width() + 1)
                cut.push_back(Name(*header, QStringLiteral("%1 of %2 pixels in view")
                                                .arg(header->viewport()->width())
                                                .arg(header->length())));
            // The style's margin stands on both sides of a caption, so a margin of 4 adds 8 to the
            // width a section needs.
            const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int i = 0; i < header->count(); ++i) {
                const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
                if (!header->isSectionHidden(i) && Widest(fm, text) + margin > header->sectionSize(i))
                    cut.push_back(Name(*header, text));
            }
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            // The room an item view leaves beside its text is the style's focus frame margin plus
            // one pixel on each side: a margin of 2 makes 6 in all.
            const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = tree->topLevelItem(i);
                // The last column is left out of the comparison, and so are hidden ones. Each cell
                // is measured in its item's own font, which can differ from the tree's. Only
                // top-level items are visited.
                for (int c = 0; c < tree->columnCount(); ++c)
                    if (!tree->isColumnHidden(c) && c + 1 < tree->columnCount() &&
                        QFontMetrics(item->font(c)).horizontalAdvance(item->text(c)) + margin > tree->columnWidth(c))
                        cut.push_back(Name(*tree, item->text(c)));
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // tabRect covers the whole tab with its padding, so a tab is reported once its text is
            // wider than the entire tab.
            for (int i = 0; i < tabs->count(); ++i)
                if (Widest(fm, tabs->tabText(i)) > tabs->tabRect(i).width())
                    cut.push_back(Name(*tabs, tabs->tabText(i)));
        }
    }
    return cut;
}

// The program's font as a 144-dpi screen gives it: half as large again as at 96 dpi.
class LargeFont {
public:
    LargeFont() : Saved(QApplication::font())
    {
        QFont big = Saved;
        // A font of 9 points becomes 13.5; the fractional setter keeps the half point that whole
        // sizes would lose.
        big.setPointSizeF(Saved.pointSizeF() * 1.5);
        QApplication::setFont(big);
    }
    // The font belongs to the whole application, so it must be put back or later tests in the same
    // process would run with the large one.
    ~LargeFont() { QApplication::setFont(Saved); }

private:
    QFont Saved;
};

class Layout : public MainWindowTest {
protected:
    MainWindow& StartLoaded()
    {
        // The plain files are made first, so that the HOG written next, with its wide entry names,
        // is the one the window loads.
        MakeMainFiles();
        // Names as wide as an entry's name can be.
        zev::test::WriteBytes(Game("descent2.hog"),
                              zev::test::MakeHog({{"moonsky1.bbm", {1}}, {"wwwwwwww.www", {2}}, {"m.txt", {3}}}));
        WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
        MainWindow& form = Start();
        form.show();
        return form;
    }
    // `open` shows a modal dialog; its cut texts, with the dialog closed again.
    static std::vector<std::string> CutIn(const std::function<void()>& open,
                                          const std::function<void(QDialog&)>& more = {})
    {
        std::vector<std::string> cut;
        WithModal(open, [&](QDialog& d) {
            // The dialog is measured as it opened, before `more` can switch pages or open another
            // dialog on top of it. Whatever `more` finds it has to report itself, since only this
            // first list is returned.
            cut = CutTexts(d);
            if (more)
                more(d);
            // The dialog has to be closed here, since the call in `open` that shows it returns
            // only then.
            d.reject();
        });
        return cut;
    }
    // Built with the fixture, before a test body starts the main window, so every window is laid
    // out with the large font from the beginning.
    LargeFont Font;
};

using Texts = std::vector<std::string>;

} // namespace

TEST_F(Layout, AtTheLargeFontTheManagerDialogsAndDocumentBarsShowWholeTexts)
{
    StartLoaded();
    EXPECT_EQ(CutTexts(*Form), Texts{}) << "main window";
    EXPECT_EQ(CutIn([&] { Command("hogManager")->trigger(); }), Texts{}) << "HOG Manager";
    EXPECT_EQ(CutIn([&] { Command("options")->trigger(); },
                    [](QDialog& d) {
                        // Each page of the box, not only the first.
                        auto* tabs = d.findChild<QTabWidget*>();
                        // A failed ASSERT here leaves only this lambda: CutIn still rejects the
                        // dialog and the test goes on.
                        ASSERT_NE(tabs, nullptr);
                        for (int i = 1; i < tabs->count(); ++i) {
                            // CutTexts skips what is not visible, so a page must be brought to the
                            // front before its texts are measured.
                            tabs->setCurrentIndex(i);
                            EXPECT_EQ(CutTexts(d), Texts{}) << "Options page " << i;
                        }
                    }),
              Texts{})
        << "Options";
    EXPECT_EQ(CutIn([&] { Command("about")->trigger(); }), Texts{}) << "About";
    {
        SaveResourcesDialog save(QString::fromStdString(GameDir()), Form.get());
        save.show();
        EXPECT_EQ(CutTexts(save), Texts{}) << "Save selected resources";
    }

    // The document bars, and a HOG document's manager with its Mission details.
    for (const char* command : {"newHogFile", "newPogFile", "newZevFile"}) {
        Command(command)->trigger();
        QWidget* doc = Form->DocumentArea()->activeSubWindow()->widget();
        EXPECT_EQ(CutTexts(*Form), Texts{}) << command;
        // A document narrower than its size hint would squeeze its bar even where no single text
        // is reported as cut.
        EXPECT_GE(doc->width(), doc->sizeHint().width()) << command;
    }
    // The first subwindow is the document made by "newHogFile", the first command of the loop
    // above.
    QWidget* hogDoc = Form->DocumentArea()->subWindowList()[0]->widget();
    Texts mission;
    EXPECT_EQ(CutIn([&] { hogDoc->findChild<QToolButton*>(QStringLiteral("hogManagerButton"))->click(); },
                    [&](QDialog& manager) {
                        // This inner dialog opens over the manager and is closed again before
                        // CutIn rejects the manager, so the two close in the reverse order of
                        // their opening.
                        mission = CutIn([&] { Click(manager, "missionButton"); });
                    }),
              Texts{})
        << "HOG Manager of a document";
    EXPECT_EQ(mission, Texts{}) << "Mission details";
}

TEST_F(Layout, StatusLinesLeaveOutTheMiddleOfLongPathsSoTheWindowCanBeNarrower)
{
    // A folder name of 150 letters makes the path far longer than a status line would otherwise
    // be.
    const std::string dir = Game(std::string(150, 'd') + "/");
    std::filesystem::create_directories(dir);
    MakeHog(dir + "descent2.hog");
    MakePig(dir + "groupa.pig");
    MakeSnd(dir + "descent2.s22");
    MakeSnd(dir + "descent2.s11");
    WriteIni("[Descent Files]\nMainHOG=" + dir + "descent2.hog\n");
    MainWindow& form = Start();
    form.show();
    auto* line = form.findChild<ElidedLabel*>(QStringLiteral("hogStatus"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->text().contains(QString::fromStdString(dir + "descent2.hog"))) << "the text is kept whole";
    // The width the full text would take on one line, without anything left out; the sizes below
    // are derived from it.
    const int whole = line->fontMetrics().horizontalAdvance(line->text());
    EXPECT_LT(form.minimumSizeHint().width(), whole);
    // At half the text's width the line cannot show all of it, so Fits() must be false. The events
    // are processed before each check so that the label has its new size.
    form.resize(whole / 2, form.height());
    QApplication::processEvents();
    EXPECT_FALSE(line->Fits());
    // The window gets 200 pixels more than the text needs, to leave room for what stands beside
    // the label.
    form.resize(whole + 200, form.height());
    QApplication::processEvents();
    EXPECT_TRUE(line->Fits());
}

namespace {

// Visible controls of `window` that overlap a visible sibling (the hoard covers lie over their item
// on purpose), and buttons that neither the window nor its scrolling body can bring into sight.
std::vector<std::string> Crowded(QWidget& window)
{
    std::vector<std::string> found;
    QApplication::processEvents();
    const QSize screen = AvailableScreenSize(window);
    if (window.width() > screen.width() || window.height() > screen.height())
        found.push_back(window.objectName().toStdString() + QStringLiteral(" is %1 x %2 on a screen of %3 x %4")
                                                                  .arg(window.width())
                                                                  .arg(window.height())
                                                                  .arg(screen.width())
                                                                  .arg(screen.height())
                                                                  .toStdString());
    QList<QWidget*> parents = window.findChildren<QWidget*>();
    // findChildren returns descendants only, so the window is added to have its direct children
    // compared as well.
    parents.push_back(&window);
    for (QWidget* parent : parents) {
        if (!parent->isVisibleTo(&window) && parent != &window)
            continue;
        std::vector<QWidget*> kids;
        // Only direct children of one parent are compared: their geometry() values share that
        // parent's coordinates. Child windows and hidden controls take no room here, and names
        // starting with "qt_" belong to Qt's own inner widgets, such as a scroll area's viewport.
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isVisibleTo(&window) &&
                                                     !w->objectName().endsWith(QStringLiteral("Cover")) &&
                                                     !w->objectName().startsWith(QStringLiteral("qt_")))
                kids.push_back(w);
        // Starting at i + 1 takes each pair once: three children give 0-1, 0-2 and 1-2. Rectangles
        // that merely touch do not intersect, so a control of 100 pixels at x = 0 and its
        // neighbour at x = 100 pass.
        for (std::size_t i = 0; i < kids.size(); ++i)
            for (std::size_t j = i + 1; j < kids.size(); ++j)
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    found.push_back(window.objectName().toStdString() + ": " + kids[i]->objectName().toStdString() +
                                    " overlaps " + kids[j]->objectName().toStdString());
    }
    // A window without such a scroll area gives null here, and all its buttons are then judged
    // against the window's own rectangle.
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("bodyScroll"));
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(&window) || b->window() != &window)
            continue;
        const QRect inWindow(b->mapTo(&window, QPoint(0, 0)), b->size());
        const bool inBody = scroll && scroll->widget()->isAncestorOf(b);
        // In the body, it must lie inside what the scroll bars can reach.
        const QRect room = inBody ? QRect(QPoint(0, 0), scroll->widget()->size()) : window.rect();
        // The button is mapped to the same widget that `room` describes. In a body 900 pixels
        // high, a button at y = 850 with a height of 30 ends at 880 and can be scrolled to, even
        // if it lies below the window's edge. mapTo needs an ancestor, so the body is used only
        // when it is one.
        const QRect at = inBody ? QRect(b->mapTo(scroll->widget(), QPoint(0, 0)), b->size()) : inWindow;
        // The whole button must fit; one that is partly outside is reported too.
        if (!room.contains(at))
            found.push_back(window.objectName().toStdString() + ": " + b->objectName().toStdString() +
                            " cannot be reached");
    }
    return found;
}

// The named buttons of `window` that are not in sight as it opens: outside the window, or in the
// part that scrolls (where a small screen can leave them out of view until scrolled to).
std::vector<std::string> ButtonsOutOfSight(QWidget& window, const std::vector<const char*>& names)
{
    std::vector<std::string> found;
    QApplication::processEvents();
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("bodyScroll"));
    for (const char* name : names) {
        // A name that is not found gives null, which the first condition below reports as not
        // shown before the pointer is used further.
        auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
        const std::string where = window.objectName().toStdString() + ": " + name;
        if (!b || !b->isVisibleTo(&window))
            found.push_back(where + " is not shown");
        else if (scroll && scroll->isAncestorOf(b))
            found.push_back(where + " scrolls with the body");
        else if (!window.rect().contains(QRect(b->mapTo(&window, QPoint(0, 0)), b->size())))
            found.push_back(where + " lies outside the window");
    }
    return found;
}

} // namespace

// The windows on a screen of 800 x 600 with the large font of 144 dpi.
TEST_F(Layout, AtEightHundredBySixHundredWithTheLargeFontEveryWindowFitsAndNothingOverlaps)
{
    // The limit is set before the window starts, so sizes chosen at opening already respect it.
    // The destructor lifts it however the test ends, which keeps it from reaching other tests.
    struct SmallScreen {
        SmallScreen() { SetScreenSizeLimit(QSize(800, 600)); }
        ~SmallScreen() { SetScreenSizeLimit({}); }
    } small;
    StartLoaded();
    Form->resize(800, 560);
    EXPECT_EQ(Crowded(*Form), Texts{}) << "main window";
    // Each manager's commands are in sight without scrolling, also with the window shrunk.
    const std::map<std::string, std::vector<const char*>> commands = {
        {"hogManager", {"missionButton", "saveButton", "addButton", "editTextButton", "previewButton", "okButton"}},
        {"imageManager", {"saveButton", "replaceButton", "expandButton", "contractButton", "okButton"}},
        {"soundManager", {"saveButton", "replaceButton", "adjustVolumeButton", "okButton"}},
        {"musicManager", {"saveHmpButton", "saveMidiButton", "saveWavButton", "replaceButton", "adjustVolumeButton",
                          "musicPackButton", "okButton"}},
    };
    for (const char* command : {"hogManager", "imageManager", "soundManager", "musicManager", "options", "about"}) {
        Texts crowded;
        WithModal([&] { Command(command)->trigger(); },
                  [&](QDialog& d) {
                      crowded = Crowded(d);
                      // The options and about dialogs have no entry in the map, so they get only
                      // the general check for crowding.
                      const auto buttons = commands.find(command);
                      if (buttons != commands.end())
                          for (const std::string& c : ButtonsOutOfSight(d, buttons->second))
                              crowded.push_back(c);
                      // Shrunk as far as it goes, its controls still stand apart.
                      d.resize(d.minimumSize());
                      // Crowded processes events before it measures, so the controls have been
                      // laid out at the smaller size by then. The prefix tells these findings from
                      // those at the opening size.
                      for (const std::string& c : Crowded(d))
                          crowded.push_back("shrunk: " + c);
                      if (buttons != commands.end())
                          for (const std::string& c : ButtonsOutOfSight(d, buttons->second))
                              crowded.push_back("shrunk: " + c);
                      d.reject();
                  });
        EXPECT_EQ(crowded, Texts{}) << command;
    }
    {
        SaveResourcesDialog save(QString::fromStdString(GameDir()), Form.get());
        save.show();
        EXPECT_EQ(Crowded(save), Texts{}) << "Save selected resources";
    }
    for (const char* command : {"newHogFile", "newPogFile", "newZevFile"}) {
        Command(command)->trigger();
        EXPECT_EQ(Crowded(*Form), Texts{}) << command;
    }
    // A HOG document's manager with its preview pane shown, and its Mission details.
    QWidget* hogDoc = Form->DocumentArea()->subWindowList()[0]->widget();
    Texts manager, mission;
    WithModal([&] { hogDoc->findChild<QToolButton*>(QStringLiteral("hogManagerButton"))->click(); },
              [&](QDialog& d) {
                  // The preview pane takes room from the list and the buttons, so the manager is
                  // measured after it has been opened.
                  if (auto* preview = d.findChild<QAbstractButton*>(QStringLiteral("previewButton")))
                      preview->click();
                  manager = Crowded(d);
                  // Mission details is opened from the manager and must be rejected before the
                  // manager is; its handler stores the findings for the check after both have
                  // closed.
                  WithModal([&] { Click(d, "missionButton"); },
                            [&](QDialog& m) {
                                mission = Crowded(m);
                                m.reject();
                            });
                  d.reject();
              });
    EXPECT_EQ(manager, Texts{}) << "HOG Manager of a document";
    EXPECT_EQ(mission, Texts{}) << "Mission details";

    // The dialogs the managers and documents open; each shown on its own, its buttons in reach.
    zev::test::WriteBytes(Game("m.hog"), zev::test::MakeHog({{"m.txt", zev::test::ToBytes("text")}}));
    zev::test::WriteBytes(Game("m.mn2"), zev::test::ToBytes("name = M\r\nnum_levels = 0\r\n"));
    // The HOG has to be on disk before it is read. The archive, the texture and the picture are
    // captured by reference below, so they must outlive the list of dialogs.
    const zev::HogArchive archive = zev::ReadHogArchive(Game("m.hog"));
    zev::Texture target;
    target.Name = "rock021";
    target.Width = target.Height = 64;
    zev::ImportPicture picture;
    picture.Picture.Width = picture.Picture.Height = 4;
    // The 4 x 4 picture needs 4 * 4 = 16 pixels, one value for each.
    picture.Picture.Pixels.assign(16, 1);
    // The list holds functions instead of finished dialogs, so each dialog is built only when its
    // turn comes.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QDialog>()>>> dialogs = {
        {"import bitmap",
         [&] { return std::make_unique<ImportBitmapDialog>(picture, target, zev::GamePaletteData(), Form.get()); }},
        {"mission changes",
         [&] { return std::make_unique<MissionChangesDialog>(zev::MissionDiffInput{Game("m.hog"), {}, {}}, Form.get()); }},
        {"check mission",
         [&] {
             return std::make_unique<MissionCheckDialog>(zev::MissionCheckInput{Game("m.mn2"), Game("m.hog"), {}},
                                                         "name = M\r\nnum_levels = 0\r\n", archive, nullptr,
                                                         Form.get());
         }},
        {"edit text", [&] { return std::make_unique<TextEditDialog>(QStringLiteral("m.txt"), false, "text", Form.get()); }},
        {"export format", [&] { return std::make_unique<ExportFormatDialog>(&target, Form.get()); }},
        {"music pack", [&] { return std::make_unique<MusicPackDialog>(QStringLiteral("m.hog"), Form.get()); }},
    };
    for (const auto& [what, make] : dialogs) {
        // The dialog is destroyed at the end of each round, before the next one is made. It is
        // opened with show(), which returns at once, so no modal handler is needed.
        const std::unique_ptr<QDialog> d = make();
        d->show();
        Texts crowded = Crowded(*d);
        d->resize(d->minimumSize());
        for (const std::string& c : Crowded(*d))
            crowded.push_back("shrunk: " + c);
        EXPECT_EQ(crowded, Texts{}) << what;
    }
}
