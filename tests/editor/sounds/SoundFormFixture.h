#pragma once
// The Sound Manager over the main window's files: the sample game data (zevtool sample) or copies
// of the demo files, with the real description data so the categories fill; and over patch
// documents made in the test.
#include "core/sounds/PatchFile.h"
#include "editor/platform/ListBoxTabs.h"
#include "editor/sounds/SoundForm.h"
#include "editor/shell/MainFormFixture.h"

#include <QAbstractButton>
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zev::editor::test {

class SoundFormTest : public MainFormTest {
protected:
    SoundFormTest();
    ~SoundFormTest() override;

    // Starts the main window on the sample data ("sample") or the demo files ("demo"); false when
    // the demo files are absent.
    bool StartOn(const std::string& data);
    MainSounds& Sounds() { return Form->Files().Sounds; }
    // The manager on the main pair, as the main window opens it (not modal).
    std::unique_ptr<TSoundForm> MainManager();
    std::unique_ptr<TSoundForm> PatchManager(PatchDocument& doc);

    static TListBoxTabs* List(TSoundForm& f);
    static QAbstractButton* Button(TSoundForm& f, const char* name);
    static QAction* Action(TSoundForm& f, const char* name);
    static QString Text(TSoundForm& f, const char* label);
    static std::vector<QString> Rows(TSoundForm& f);
    // Clicks the item of "Show:" (0 … 6) or "Sampling rate" (1, 2).
    static void ShowCategory(TSoundForm& f, int index);
    static void ShowRate(TSoundForm& f, int rateIndex);
    // Selects exactly `rows`, the last one focused, as clicks with Ctrl would.
    static void Select(TSoundForm& f, const std::vector<int>& rows);
    // The row of the sound named `name`, or -1.
    static int RowOf(TSoundForm& f, const std::string& name);

};

// A WAV file's bytes: PCM, `channels` × `bits`, `frames` frames from `sample(frame, channel)`.
zev::Bytes MakeWav(int rate, int channels, int bits, std::size_t frames,
                   const std::function<int(std::size_t, int)>& sample);

} // namespace zev::editor::test
