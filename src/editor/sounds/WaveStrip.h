#pragma once
// A strip that draws one sound's waveform (8-bit unsigned samples, 128 the zero line) over its
// whole length, with a line at the play position while it plays, its peak and RMS level in a corner
// and marks over the stretches where samples sit at either end (clipped).
#include "core/base/FileIo.h"
#include "core/sounds/SoundLevels.h"

#include <QString>

#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

namespace zev::editor {

class WaveStrip : public QWidget {
    Q_OBJECT
public:
    explicit WaveStrip(QWidget* parent = nullptr);

    // `rate` samples a second; empty samples clear the strip.
    void SetSamples(const zev::Bytes& samples, int rate);
    void Clear();
    // The play position in milliseconds; negative hides the line.
    void SetPosition(std::int64_t ms);

    std::int64_t LengthMs() const;
    std::int64_t Position() const { return PositionMs; }
    bool HasSound() const { return !Peaks.empty(); }
    const zev::SoundLevels& Levels() const { return SampleLevels; }
    // "Peak -3.1 dB  RMS -15.0 dB", with ", N clipped" when any are; empty without a sound.
    QString LevelText() const;
    // The columns marked as clipped, for a strip of the current width.
    std::vector<int> ClippedColumns() const;
    // The x of the play line inside the strip, or -1 when hidden.
    int PositionX() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lowest and highest sample of each of a fixed number of slices, so painting does not walk
    // every sample at every repaint.
    std::vector<std::pair<std::uint8_t, std::uint8_t>> Peaks;
    std::size_t SampleCount = 0;
    zev::SoundLevels SampleLevels;
    int Rate = 0;
    std::int64_t PositionMs = -1;
};

} // namespace zev::editor
