#pragma once
// The Music Manager over a small archive (songs built here), the sample data's main HOG or the
// demo's, with the shipped song descriptions installed and every prompt scripted.
#include "editor/music/MusicManager.h"

#include "core/hog/HogArchive.h"
#include "core/music/MidiEvents.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"
#include "core/shell/ResourceClipboard.h"
#include "editor/platform/TabStopList.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"
#include "editor/platform/DocumentTestHost.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace zev::editor::test {

// Which archive a scenario runs on: the sample data's main HOG or the demo's.
enum class SongSourceKind { Sample, Demo };
inline std::string SourceName(SongSourceKind s) { return s == SongSourceKind::Demo ? "Demo" : "Sample"; }
inline void PrintTo(SongSourceKind s, std::ostream* os) { *os << SourceName(s); }

// An HMP song of one note held for `seconds` (1/120 s units), its header giving the same time.
inline zev::test::Bytes NoteHmp(int seconds, std::uint8_t velocity = 100)
{
    zev::test::Bytes events = {0x80, 0xC0, 0x00, 0x80, 0x90, 0x3C, velocity};
    // HMP numbers: 7 bits at a time, least significant first, the last byte marked.
    std::uint32_t ticks = static_cast<std::uint32_t>(seconds) * 120;
    while (ticks >= 0x80) {
        events.push_back(static_cast<std::uint8_t>(ticks & 0x7F));
        ticks >>= 7;
    }
    events.push_back(static_cast<std::uint8_t>(ticks | 0x80));
    events.insert(events.end(), {0x80, 0x3C, 0x00, 0x80, 0xFF, 0x2F, 0x00});
    return zev::test::MakeHmp({{0, events}}, seconds);
}

// A format 1 MIDI song of one note held for `seconds` (division 120, one second a quarter).
inline zev::test::Bytes NoteMidi(int seconds)
{
    zev::test::Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    zev::test::Bytes notes = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64};
    zev::WriteMidiNumber(static_cast<std::uint32_t>(seconds) * 120, notes);
    notes.insert(notes.end(), {0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    return zev::test::MakeMidi(1, 120, {tempo, notes});
}

class MusicManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { InstallDescriptionData(CompileDescriptionText(ZEV_DESCRIPTION_DIR)); }
    void SetUp() override { ResourceClipboard().Clear(); }
    void TearDown() override { ResourceClipboard().Clear(); }

    std::string Write(const std::string& name, const zev::test::Bytes& data)
    {
        zev::test::WriteBytes(Dir.File(name), data);
        return Dir.File(name);
    }
    void LoadFile(const std::string& path)
    {
        ArchivePath = path;
        Archive = ReadHogArchive(path);
    }
    void Load(const std::vector<std::pair<std::string, zev::test::Bytes>>& entries)
    {
        LoadFile(Write("main.hog", zev::test::MakeHog(entries)));
    }
    // The sample data's main HOG, made by zevtool in a folder of its own.
    void LoadSample()
    {
        const std::string dir = Dir.File("sample");
        ASSERT_EQ(zev::test::RunProgram({ZEV_TOOL_PATH, "sample", dir}).Status, 0);
        LoadFile(dir + "/descent2.hog");
    }
    // False when the demo is wanted and absent.
    bool LoadSource(SongSourceKind source)
    {
        if (source == SongSourceKind::Sample) {
            LoadSample();
            return true;
        }
        const std::string demo = zev::test::RealDataFile("D2DEMO.HOG");
        if (demo.empty())
            return false;
        LoadFile(demo);
        return true;
    }
    std::unique_ptr<MusicManager> Manager(bool allowDelete)
    {
        auto form = std::make_unique<MusicManager>(Host, ArchivePath, QString::fromStdString(ArchivePath), Archive,
                                                 [this] { Changed = true; },
                                                 allowDelete ? ManagedFile::Document : ManagedFile::Main);
        form->show();
        return form;
    }

    static TabStopList* List(QWidget& f) { return f.findChild<TabStopList*>(QStringLiteral("songList")); }
    static QPushButton* Button(QWidget& f, const char* name)
    {
        return f.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    static QAction* Action(QWidget& f, const char* name) { return f.findChild<QAction*>(QString::fromLatin1(name)); }
    static MediaPlayer* Player(QWidget& f) { return f.findChild<MediaPlayer*>(QStringLiteral("player")); }
    static QString TimeLabel(QWidget& f) { return f.findChild<QLabel*>(QStringLiteral("playerPosition"))->text(); }
    static QString Row(QWidget& f, int row) { return List(f)->RowText(row); }
    static QString LengthColumn(QWidget& f, int row) { return Row(f, row).split(QLatin1Char('\t')).value(1); }
    static std::vector<QString> Names(QWidget& f)
    {
        std::vector<QString> names;
        for (int i = 0; i < List(f)->count(); ++i)
            names.push_back(Row(f, i).split(QLatin1Char('\t')).value(2));
        return names;
    }
    static void ChooseGroup(QWidget& f, int group)
    {
        const char* names[] = {"levelsButton", "intermissionButton", "otherButton"};
        f.findChild<QRadioButton*>(QString::fromLatin1(names[group]))->click();
    }
    // Selects the lines as clicks with Ctrl would; the last one is focused.
    static void Select(QWidget& f, std::initializer_list<int> rows)
    {
        bool first = true;
        for (int r : rows) {
            List(f)->setCurrentRow(r, first ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
            first = false;
        }
    }

    // After a change that was refused or cancelled: the first song as it was, and in the player again.
    void ExpectFirstSongUnchanged(QWidget& f, const QString& rowBefore, const char* playerNote)
    {
        EXPECT_EQ(Row(f, 0), rowBefore);
        EXPECT_FALSE(Changed);
        EXPECT_FALSE(Archive.Songs[0]->HasReplacement());
        EXPECT_EQ(Archive.Entries[0]->RepFile, "");
        EXPECT_TRUE(Player(f)->isOpen()) << playerNote;
        EXPECT_TRUE(Player(f)->isButtonEnabled(MediaButton::Play));
    }

    zev::test::TempDir Dir;
    TestHost Host;
    ScriptedPrompts Prompts;
    ScopedPrompts Guard{Prompts};
    HogArchive Archive;
    bool Changed = false;
    std::string ArchivePath;
};

class MusicFormSources : public MusicManagerTest, public testing::WithParamInterface<SongSourceKind> {};

} // namespace zev::editor::test
