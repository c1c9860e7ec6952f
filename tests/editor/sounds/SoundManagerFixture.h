#pragma once
// The Sound Manager over the main window's files: the sample game data (zevtool sample) or copies
// of the demo files, with the real description data so the categories fill; and over patch
// documents made in the test.
#include "core/sounds/PatchFile.h"
#include "editor/platform/TabStopList.h"
#include "editor/sounds/SoundManager.h"
#include "editor/shell/MainWindowFixture.h"

#include <QAbstractButton>
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zev::editor::test {

class SoundManagerTest : public MainWindowTest {
protected:
    SoundManagerTest();
    ~SoundManagerTest() override;

    // Starts the main window on the sample data ("sample") or the demo files ("demo"); false when
    // the demo files are absent.
    bool StartOn(const std::string& data);
    MainSounds& Sounds() { return Form->Files().Sounds; }
    // The manager on the main pair, as the main window opens it (not modal).
    std::unique_ptr<SoundManager> MainManager();
    std::unique_ptr<SoundManager> PatchManager(PatchDocument& doc);

    static TabStopList* List(SoundManager& f);
    static QAbstractButton* Button(SoundManager& f, const char* name);
    static QAction* Action(SoundManager& f, const char* name);
    static QString Text(SoundManager& f, const char* label);
    static std::vector<QString> Rows(SoundManager& f);
    // Clicks the item of "Show:" (0 … 6) or "Sampling rate" (1, 2).
    static void ShowCategory(SoundManager& f, int index);
    static void ShowRate(SoundManager& f, int rateIndex);
    // Selects exactly `rows`, the last one focused, as clicks with Ctrl would.
    static void Select(SoundManager& f, const std::vector<int>& rows);
    // The row of the sound named `name`, or -1.
    static int RowOf(SoundManager& f, const std::string& name);

};

// A WAV file's bytes: PCM, `channels` × `bits`, `frames` frames from `sample(frame, channel)`.
zev::Bytes MakeWav(int rate, int channels, int bits, std::size_t frames,
                   const std::function<int(std::size_t, int)>& sample);

} // namespace zev::editor::test
