/*
 * Sets the scene for the Sound Manager tests and gives them short ways to drive the window. The
 * constructor writes the description data, StartOn puts the game files in place and starts the
 * main window, and MainManager or PatchManager then opens a manager that works on the main
 * window's lists or on a patch document. The other helpers find widgets by object name, read rows
 * as tab-separated text, and click or select as a user would.
 */
#include "editor/sounds/SoundManagerFixture.h"

#include "core/base/ByteWriter.h"
#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace zev::editor::test {

SoundManagerTest::SoundManagerTest()
{
    const DescriptionData data = CompileDescriptionText(ZEV_FIXTURES_DIR "/../../data/descriptions");
    zev::test::WriteBytes(Dir.File("program/zev2.dat"), SerialiseDescriptionData(data));
}

SoundManagerTest::~SoundManagerTest()
{
    // The window goes before the description data, which the whole process shares; emptying it
    // keeps it from reaching the next test.
    Form.reset();
    InstallDescriptionData(DescriptionData{});
}

bool SoundManagerTest::StartOn(const std::string& data)
{
    if (data == "demo") {
        if (!CopyDemoFiles(GameDir()))
            return false;
    } else {
        const auto made = zev::test::RunProgram({ZEV_TOOL_PATH, "sample", GameDir()});
        EXPECT_EQ(made.Status, 0) << made.Err;
    }
    WriteIni("[Descent Files]\nMainHOG=" + Game("descent2.hog") + "\n");
    Start();
    return true;
}

std::unique_ptr<SoundManager> SoundManagerTest::MainManager()
{
    SoundManagerFiles set;
    // Slot 0 stays unused; 1 is 11 kHz and 2 is 22 kHz. The lists are passed by pointer, so edits
    // land in the main window's own.
    for (std::size_t k = 1; k <= 2; ++k) {
        set.Sounds.List[k] = &Sounds().SoundList[k];
        set.Sounds.Source[k] = Sounds().Source(k);
        set.Paths[k] = QString::fromStdString(Sounds().SoundPath[k]);
    }
    // Clearing HoardLoaded alone is enough to open the manager without a hoard.
    if (Form->Files().HoardLoaded && Form->Files().Hoard)
        set.Hoard = &*Form->Files().Hoard;
    auto form = std::make_unique<SoundManager>(*Form, std::move(set), [this] { Sounds().SoundsChanged = true; }, Form.get());
    form->show();
    return form;
}

std::unique_ptr<SoundManager> SoundManagerTest::PatchManager(PatchDocument& doc)
{
    SoundManagerFiles set;
    set.Sounds = doc.SoundLists();
    set.Paths = {QString(), QString::fromStdString(doc.FileName()), QString::fromStdString(doc.FileName())};
    set.PatchMode = true;
    // The callback holds the document by reference, so the document must outlive the manager.
    auto form = std::make_unique<SoundManager>(*Form, std::move(set), [&doc] { doc.MarkModified(); }, Form.get());
    form->show();
    return form;
}

TabStopList* SoundManagerTest::List(SoundManager& f) { return f.findChild<TabStopList*>(QStringLiteral("soundList")); }

QAbstractButton* SoundManagerTest::Button(SoundManager& f, const char* name)
{
    auto* b = f.findChild<QAbstractButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

QAction* SoundManagerTest::Action(SoundManager& f, const char* name)
{
    return f.findChild<QAction*>(QString::fromLatin1(name));
}

QString SoundManagerTest::Text(SoundManager& f, const char* label)
{
    auto* l = f.findChild<QLabel*>(QString::fromLatin1(label));
    // A missing label gives a text no test expects, so the comparison fails instead of a null
    // pointer being read.
    return l ? l->text() : QStringLiteral("(no such label)");
}

std::vector<QString> SoundManagerTest::Rows(SoundManager& f)
{
    std::vector<QString> rows;
    for (int i = 0; i < List(f)->count(); ++i)
        rows.push_back(List(f)->RowText(i));
    return rows;
}

void SoundManagerTest::ShowCategory(SoundManager& f, int index)
{
    Button(f, QStringLiteral("showButton%1").arg(index).toLatin1().constData())->click();
}

void SoundManagerTest::ShowRate(SoundManager& f, int rateIndex)
{
    Button(f, QStringLiteral("rateButton%1").arg(rateIndex).toLatin1().constData())->click();
}

void SoundManagerTest::Select(SoundManager& f, const std::vector<int>& rows)
{
    TabStopList* list = List(f);
    {
        // Without the block, each row added would reach the window as a selection change of its
        // own.
        const QSignalBlocker block(list);
        list->clearSelection();
        for (int r : rows) {
            // NoUpdate moves the focus without touching the rows already selected.
            list->setCurrentRow(r, QItemSelectionModel::NoUpdate);
            list->SelectRow(r);
        }
    }
    // One click's worth of notice, after the whole selection is made.
    emit list->itemSelectionChanged();
}

int SoundManagerTest::RowOf(SoundManager& f, const std::string& name)
{
    // Tabs on both sides match the whole name column, so laser01 is not found inside a longer name
    // or a description.
    const QString tag = QLatin1Char('\t') + QString::fromStdString(name) + QLatin1Char('\t');
    for (int i = 0; i < List(f)->count(); ++i)
        if (List(f)->RowText(i).contains(tag))
            return i;
    return -1;
}

zev::Bytes MakeWav(int rate, int channels, int bits, std::size_t frames,
                   const std::function<int(std::size_t, int)>& sample)
{
    const auto block = static_cast<std::uint32_t>(channels * bits / 8);
    const auto dataSize = static_cast<std::uint32_t>(frames * block);
    ByteWriter w;
    w.FixedString("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    w.U32(36 + dataSize);
    w.FixedString("WAVEfmt ", 8);
    w.U32(16);
    w.U16(1);
    w.U16(static_cast<std::uint16_t>(channels));
    w.U32(static_cast<std::uint32_t>(rate));
    w.U32(static_cast<std::uint32_t>(rate) * block);
    w.U16(static_cast<std::uint16_t>(block));
    w.U16(static_cast<std::uint16_t>(bits));
    w.FixedString("data", 4);
    w.U32(dataSize);
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // 16-bit samples are signed; 8-bit ones are unsigned, with silence at 128.
            const int v = sample(f, c);
            if (bits == 16)
                w.U16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
            else
                w.U8(static_cast<std::uint8_t>(v));
        }
    return w.Buffer;
}

} // namespace zev::editor::test
