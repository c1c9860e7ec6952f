/*
 * Prepares the temporary folders and the smallest data files a start-up needs, then creates,
 * drives and destroys the main window over them. The constructor lays out the folders and puts the
 * scripted prompts in force; a test then writes its main files and zev2.ini, scripts the answers
 * start-up will ask for, and calls Start. Status, Command and the other lookups by object name go
 * through Form, so they may be called only between Start and Finish. WithModal and Click reach
 * into dialogs that block the test's own code while they are open.
 */
#include "MainWindowFixture.h"

#include "core/base/ByteWriter.h"
#include "core/base/Recognisers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zev::editor::test {

namespace fs = std::filesystem;

namespace {

// A description file with the smallest tables it may have: eight image prefixes, no sounds, no
// songs, a black palette.
zev::test::Bytes TinyDescriptionData()
{
    // Each count is followed by one zeroed record more than it states: 8 gives nine of 47 bytes,
    // and each 0 still gives one, of 47 and of 51 bytes. With the 768 palette bytes the file comes
    // to 1301.
    zev::test::Bytes b;
    auto u32 = [&b](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(8);
    b.insert(b.end(), 9 * 47, 0);
    u32(0);
    b.insert(b.end(), 47, 0);
    u32(0);
    b.insert(b.end(), 51, 0);
    b.insert(b.end(), 768, 0);
    return b;
}

zev::test::Bytes Header(const char* sig, std::uint32_t version, std::uint32_t count)
{
    // Exactly four bytes of `sig` are taken, without its terminating null. With the two numbers,
    // low byte first, the header is 12 bytes long, and with a count of 0 it is the whole file.
    zev::test::Bytes b(sig, sig + 4);
    for (std::uint32_t v : {version, count})
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return b;
}

} // namespace

MainWindowTest::MainWindowTest()
{
    fs::create_directories(Dir.File("config"));
    fs::create_directories(Dir.File("program"));
    fs::create_directories(Dir.File("game"));
    zev::test::WriteBytes(Dir.File("program/zev2.dat"), TinyDescriptionData());
    // In force before Start can run, since creating the window may already ask something.
    Guard = std::make_unique<ScopedPrompts>(Prompts);
}

MainWindowTest::~MainWindowTest()
{
    // The window goes while the guard still stands, so a prompt raised on its way out meets the
    // script. After a test's own Finish the pointer is null and this does nothing.
    Form.reset();
    Prompts.Finish();
    Guard.reset();
}

void MainWindowTest::WriteIni(const std::string& text) { zev::test::WriteBytes(IniPath(), zev::test::ToBytes(text)); }

std::string MainWindowTest::IniText() const
{
    // Binary, so line ends arrive as they were written. A missing file gives an empty string, not
    // an error.
    std::ifstream in(IniPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void MainWindowTest::MakeMainFiles()
{
    MakeHog(Game("descent2.hog"));
    MakePig(Game("groupa.pig"));
    MakeSnd(Game("descent2.s22"));
    MakeSnd(Game("descent2.s11"));
}

void MainWindowTest::MakeHog(const std::string& path) { zev::test::WriteBytes(path, zev::test::ToBytes("DHF")); }

void MainWindowTest::MakePig(const std::string& path) { zev::test::WriteBytes(path, Header("PPIG", 2, 0)); }

void MainWindowTest::MakeSnd(const std::string& path) { zev::test::WriteBytes(path, Header("DSND", 1, 0)); }

void MainWindowTest::MakeHoard(const std::string& path)
{
    // No animation frames, two empty bitmaps, and one sound filling the rest of the file.
    zev::test::Bytes b(static_cast<std::size_t>(zev::HamFileSize), 0);
    // The sound's length field stands at 60677; its own four bytes come off too, so that 60677 + 4
    // + samples is exactly HamFileSize.
    const std::uint32_t samples = static_cast<std::uint32_t>(zev::HamFileSize - 60677 - 4);
    for (int i = 0; i < 4; ++i)
        b[60677 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(samples >> (8 * i));
    zev::test::WriteBytes(path, b);
}

bool MainWindowTest::CopyDemoFiles(const std::string& dir)
{
    const std::pair<const char*, const char*> files[] = {{"D2DEMO.HOG", "descent2.hog"},
                                                         {"D2DEMO.PIG", "groupa.pig"},
                                                         {"DESCENT2.S11", "descent2.s11"},
                                                         {"DESCENT2.S22", "descent2.s22"}};
    for (const auto& [from, to] : files) {
        const std::string src = zev::test::RealDataFile(from);
        // Files copied before the missing one stay in `dir`.
        if (src.empty())
            return false;
        // The name is simply appended, so `dir` has to end in a separator, as GameDir() does.
        fs::copy_file(src, dir + to, fs::copy_options::overwrite_existing);
    }
    return true;
}

MainWindow& MainWindowTest::Start(bool splash, bool show)
{
    StartupOptions options;
    options.IniPath = QString::fromStdString(IniPath());
    options.ProgramDir = QString::fromStdString(Dir.File("program"));
    options.ShowSplash = splash;
    options.ShowWindow = show;
    // The new window is built before the assignment destroys an old one. Call Finish between two
    // starts, or the second reads zev2.ini before the first has written it.
    Form = std::make_unique<MainWindow>(options);
    return *Form;
}

void MainWindowTest::Finish()
{
    // With changes unsaved, closing asks about them, so that answer must be scripted beforehand.
    // The result of close is not looked at: the window is destroyed either way.
    Form->close();
    Form.reset();
}

QString MainWindowTest::Status(const char* name) const
{
    auto* label = Form->findChild<QLabel*>(QString::fromLatin1(name));
    // A wrong name yields a text that fails the caller's comparison instead of a null dereference.
    return label ? label->text() : QStringLiteral("(no such status line)");
}

QAction* MainWindowTest::Command(const char* name) const
{
    return Form->findChild<QAction*>(QString::fromLatin1(name));
}

QToolButton* MainWindowTest::ToolButton(const char* command) const
{
    auto* bar = Form->findChild<QToolBar*>(QStringLiteral("toolBar"));
    QAction* a = Command(command);
    auto* button = bar && a ? qobject_cast<QToolButton*>(bar->widgetForAction(a)) : nullptr;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void; the
    // caller may therefore get null.
    EXPECT_NE(button, nullptr) << command << " has no tool button";
    return button;
}

bool MainWindowTest::Enabled(const char* command) const
{
    QAction* a = Command(command);
    EXPECT_NE(a, nullptr) << command;
    return a && a->isEnabled();
}

void WithModal(const std::function<void()>& open, const std::function<void(QDialog&)>& act)
{
    bool seen = false;
    // Queued before `open` runs, because `open` blocks in the dialog's own event loop; that loop
    // then fires the timer. `act` has to close the dialog, or `open` does not return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // ASSERT leaves only this lambda; `seen` stays false, so the check after `open` fails as
        // well.
        ASSERT_NE(dialog, nullptr);
        seen = true;
        act(*dialog);
    });
    open();
    EXPECT_TRUE(seen) << "no modal dialog was shown";
}

void Click(QDialog& dialog, const char* button)
{
    auto* b = dialog.findChild<QAbstractButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

} // namespace zev::editor::test
