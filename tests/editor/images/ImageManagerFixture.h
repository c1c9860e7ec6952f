#pragma once
// The Image Manager on a small PIG made here (or on the demo PIG): the real description tables, the
// fallback palette, scripted prompts, and a way to answer the window's own modal dialogs.
#include "core/images/PigFile.h"
#include "core/images/Texture.h"
#include "editor/images/ImageManager.h"
#include "editor/platform/TabStopList.h"
#include "editor/platform/ScriptedPrompts.h"

#include "common/TestSupport.h"
#include "core/images/ImageFixtures.h"
#include "editor/platform/DocumentTestHost.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

#include <ostream>

// Row texts in failure messages as text, tabs shown as "|".
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << QString(s).replace(QLatin1Char('\t'), QLatin1Char('|')).toStdString() << '"';
}

namespace zev::editor::test {

class ImageManagerTest : public ::testing::Test {
protected:
    ImageManagerTest();
    ~ImageManagerTest() override;

    // The fixture PIG: pwr01 (I, 64 x 64), key01 (I, 5 frames of 16 x 16), door01 and rock021
    // (T, 64 x 64), exp03 (E, 4 x 4), cockpit (C, 640 x 480), effect3 (?, 3 frames of 8 x 8) and
    // rbot012 (R, 30 frames of 4 x 4). No bitmap of the floors, weapons or hoard categories.
    // `cutBytes`: that many bytes left off its end, as a copy cut short.
    void LoadFixturePig(std::size_t cutBytes = 0);
    // The demo PIG, or false when the real data is absent.
    bool LoadDemoPig();
    std::unique_ptr<ImageManager> Open(bool documentMode = false, bool withHoard = false);
    // A POG-like document list holding copies of the named main bitmaps.
    void MakeDocument(std::initializer_list<const char*> names);

    // Controls of the open window.
    template <class T> T* Find(const char* name) const
    {
        return Form->findChild<T*>(QString::fromLatin1(name));
    }
    TabStopList* List() const { return Find<TabStopList>("imageList"); }
    bool Enabled(const char* name) const;
    bool ActionEnabled(const char* name) const { return Find<QAction>(name)->isEnabled(); }
    std::vector<QString> Rows() const;
    void Show(int item);                 // clicks a "Show:" item
    void Select(std::vector<int> rows);  // the first becomes the focused row
    int RowOf(const char* name) const;   // the normal row naming the bitmap, or -1
    Texture* Record(const char* name, int frame = 0) const;
    // The palette the window works on: the host's (our fallback palette, every colour distinct).
    const GamePaletteData& Palette() const { return Host.GamePalette(); }

    // Runs `act` on the next modal window of type T once it is shown.
    template <class T> static void WhenModal(std::function<void(T&)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!w) {
                ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " was shown";
                return;
            }
            act(*w);
        });
    }
    static void Click(QWidget& w, const char* name);

    zev::test::TempDir Dir;
    TestHost Host;
    ScriptedPrompts Prompts;
    std::unique_ptr<ScopedPrompts> Guard;
    MainPig Pig;
    TextureList Document;
    BitmapSource DocumentSource;
    TextureList HoardList;
    bool Changed = false;
    std::unique_ptr<ImageManager> Form;
};

} // namespace zev::editor::test
