/*
 * Builds the world one test needs: descriptions, an empty clipboard, scripted prompts and a PIG
 * written to a temporary folder, then a window opened on lists the fixture owns. A test loads a
 * PIG first, fills the document or clipboard if it needs to, and stores the result of Open in
 * Form. The helpers that click, select or read rows look their controls up through Form, so they
 * work only after that.
 */
#include "ImageManagerFixture.h"

#include "core/shell/DescriptionData.h"
#include "core/shell/DescriptionText.h"
#include "core/shell/ResourceClipboard.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace zev::editor::test {

using zev::test::FixtureBitmap;
using zev::test::Pattern;

ImageManagerTest::ImageManagerTest()
{
    InstallDescriptionData(CompileDescriptionText(ZEV_FIXTURES_DIR "/../../data/descriptions"));
    // The clipboard outlives a test, so it is emptied here and in the destructor; otherwise Paste
    // could start out enabled.
    ClearResourceClipboard();
    Guard = std::make_unique<ScopedPrompts>(Prompts);
    Host.SetAnimate(true);
}

ImageManagerTest::~ImageManagerTest()
{
    // The window goes first, because it works on the host, the lists and the Changed callback of
    // this object.
    Form.reset();
    Prompts.Finish();
    Guard.reset();
    ClearResourceClipboard();
}

void ImageManagerTest::LoadFixturePig(std::size_t cutBytes)
{
    std::vector<FixtureBitmap> b;
    b.push_back({"pwr01", 0, 64, 64, Pattern(64, 64, 1), true});
    // Frame numbers of an animation start at 64, while 0 is a still. Each bitmap gets its own
    // pattern seed, so their pictures can be told apart.
    for (std::uint8_t f = 0; f < 5; ++f)
        b.push_back({"key01", static_cast<std::uint8_t>(64 + f), 16, 16, Pattern(16, 16, 10u + f), false});
    b.push_back({"door01", 0, 64, 64, Pattern(64, 64, 2), false});
    b.push_back({"rock021", 0, 64, 64, Pattern(64, 64, 3), true});
    b.push_back({"exp03", 0, 4, 4, Pattern(4, 4, 4), false});
    b.push_back({"cockpit", 0, 640, 480, Pattern(640, 480, 5), true});
    for (std::uint8_t f = 0; f < 3; ++f)
        b.push_back({"effect3", static_cast<std::uint8_t>(64 + f), 8, 8, Pattern(8, 8, 20u + f), false});
    for (std::uint8_t f = 0; f < 30; ++f)
        b.push_back({"rbot012", static_cast<std::uint8_t>(64 + f), 4, 4, Pattern(4, 4, 40u + f), false});
    const std::string path = Dir.File("groupa.pig");
    zev::test::Bytes file = zev::test::MakeBitmapFile("PPIG", 2, b);
    // The count must not exceed the file size, as the unsigned subtraction would wrap. The cut
    // eats backwards from the last bitmaps added: first rbot012, then effect3.
    file.resize(file.size() - cutBytes);
    zev::test::WriteBytes(path, file);
    ASSERT_TRUE(LoadMainPig(Pig, path));
}

bool ImageManagerTest::LoadDemoPig()
{
    const std::string pig = zev::test::RealDataFile("D2DEMO.PIG");
    if (pig.empty())
        return false;
    return LoadMainPig(Pig, pig);
}

std::unique_ptr<ImageManager> ImageManagerTest::Open(bool documentMode, bool withHoard)
{
    std::optional<ImageSource> hoard;
    if (withHoard)
        hoard = ImageSource{&HoardList, BitmapSource()};
    ImageSource set = documentMode ? ImageSource{&Document, DocumentSource} : ImageSource{&Pig.PigList, Pig.Source()};
    // The main list is passed in both modes, since a document's bitmaps replace those of the main
    // PIG.
    auto form = std::make_unique<ImageManager>(Host, QString::fromStdString(Pig.PigPath), set, hoard, Pig.PigList,
                                               [this] { Changed = true; },
                                               documentMode ? ManagedFile::Document : ManagedFile::Main);
    form->show();
    return form;
}

void ImageManagerTest::MakeDocument(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        for (const auto& t : Pig.PigList)
            if (t->Name == name)
                Document.push_back(Texture::CreateCopy(*t, Pig.Source()));
}

bool ImageManagerTest::Enabled(const char* name) const { return Find<QWidget>(name)->isEnabled(); }

std::vector<QString> ImageManagerTest::Rows() const
{
    std::vector<QString> rows;
    for (int i = 0; i < List()->count(); ++i)
        rows.push_back(List()->RowText(i));
    return rows;
}

void ImageManagerTest::Show(int item)
{
    Find<QRadioButton>(QStringLiteral("showButton%1").arg(item).toLatin1().constData())->click();
}

void ImageManagerTest::Select(std::vector<int> rows)
{
    TabStopList* list = List();
    list->setCurrentRow(rows.front(), QItemSelectionModel::ClearAndSelect);
    // Added through the selection model, which leaves the focused row at rows.front(); the list
    // must not be empty.
    for (std::size_t i = 1; i < rows.size(); ++i)
        list->selectionModel()->select(list->model()->index(rows[i], 0), QItemSelectionModel::Select);
}

int ImageManagerTest::RowOf(const char* name) const
{
    for (int i = 0; i < List()->count(); ++i) {
        const QStringList cols = List()->RowText(i).split(QLatin1Char('\t'));
        // Frame rows are indented and skipped; column 2 holds the name.
        if (!cols.front().startsWith(QLatin1Char(' ')) && cols.size() > 2 && cols[2] == QLatin1String(name))
            return i;
    }
    return -1;
}

Texture* ImageManagerTest::Record(const char* name, int frame) const
{
    for (const auto& t : Pig.PigList)
        if (t->Name == name && t->frame == frame)
            return t.get();
    return nullptr;
}

void ImageManagerTest::Click(QWidget& w, const char* name)
{
    auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

} // namespace zev::editor::test
