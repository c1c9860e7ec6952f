/*
 * Draws a sound's waveform as a strip, with its levels as text, red marks where it clips and a
 * line at the play position. SetSamples reduces the samples to low/high pairs once, and painting,
 * the level text and the clip marks all read those pairs. Empty Peaks means there is nothing to
 * show, and each of these checks for it. The play position is kept in milliseconds and turned into
 * a column at paint time, so it follows a resize.
 */
#include "editor/sounds/WaveStrip.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace zev::editor {

namespace {

constexpr std::size_t SliceCount = 2048;

QString Decibels(double level)
{
    // The logarithm of zero has no finite value. A level of 1.0 gives 0.0 dB, 0.5 gives -6.0 dB.
    if (level <= 0.0)
        return QStringLiteral("silent");
    return QString::number(20.0 * std::log10(level), 'f', 1) + QStringLiteral(" dB");
}

} // namespace

WaveStrip::WaveStrip(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Qt no longer erases the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize WaveStrip::sizeHint() const { return {200, fontMetrics().height() * 3}; }

QSize WaveStrip::minimumSizeHint() const { return {40, fontMetrics().height() * 2}; }

void WaveStrip::SetSamples(const zev::Bytes& samples, int rate)
{
    Peaks.clear();
    SampleCount = samples.size();
    SampleLevels = zev::MeasureSoundLevels(samples);
    Rate = rate;
    // Negative means no position line, so a new sound starts without the old one's.
    PositionMs = -1;
    if (!samples.empty() && rate > 0) {
        // No more slices than samples, so every slice holds at least one and the iterators from
        // minmax_element can be dereferenced. With 5000 samples, slice 0 takes samples 0-1 and
        // slice 1 takes 2-3.
        const std::size_t slices = std::min(SliceCount, samples.size());
        Peaks.reserve(slices);
        for (std::size_t s = 0; s < slices; ++s) {
            const std::size_t from = s * samples.size() / slices;
            const std::size_t to = (s + 1) * samples.size() / slices;
            const auto [lo, hi] = std::minmax_element(samples.begin() + static_cast<std::ptrdiff_t>(from),
                                                      samples.begin() + static_cast<std::ptrdiff_t>(to));
            Peaks.emplace_back(*lo, *hi);
        }
    }
    setToolTip(LevelText());
    update();
}

void WaveStrip::Clear() { SetSamples({}, 0); }

void WaveStrip::SetPosition(std::int64_t ms)
{
    if (ms == PositionMs)
        return;
    PositionMs = ms;
    update();
}

QString WaveStrip::LevelText() const
{
    if (Peaks.empty())
        return {};
    QString text = QStringLiteral("Peak %1  RMS %2").arg(Decibels(SampleLevels.Peak), Decibels(SampleLevels.Rms));
    if (SampleLevels.Clipped > 0)
        text += QStringLiteral(", %1 clipped").arg(SampleLevels.Clipped);
    return text;
}

// Answers widget x coordinates, already shifted past the frame, using the same slice-to-column
// split as paintEvent so the ticks stand over the right peaks.
std::vector<int> WaveStrip::ClippedColumns() const
{
    std::vector<int> columns;
    const int w = width() - 2;
    if (Peaks.empty() || w <= 0 || SampleLevels.Clipped == 0)
        return columns;
    for (int x = 0; x < w; ++x) {
        const std::size_t from = static_cast<std::size_t>(x) * Peaks.size() / static_cast<std::size_t>(w);
        // At least one slice per column: when the strip is wider than the slice count,
        // neighbouring columns repeat a slice instead of leaving gaps.
        const std::size_t to = std::max(from + 1, static_cast<std::size_t>(x + 1) * Peaks.size() / static_cast<std::size_t>(w));
        for (std::size_t s = from; s < to && s < Peaks.size(); ++s)
            if (Peaks[s].first == 0 || Peaks[s].second == 255) {
                columns.push_back(1 + x);
                break;
            }
    }
    return columns;
}

std::int64_t WaveStrip::LengthMs() const
{
    // 22050 samples at a rate of 11025 give 2000 ms; the product is 64-bit, and a zero rate gives
    // 0.
    return Rate > 0 ? static_cast<std::int64_t>(SampleCount) * 1000 / Rate : 0;
}

int WaveStrip::PositionX() const
{
    const std::int64_t length = LengthMs();
    if (PositionMs < 0 || Peaks.empty() || length <= 0)
        return -1;
    const std::int64_t w = std::max(1, width() - 1);
    // A position past the end stays on the last column. At width 200, 500 ms of 2000 gives 500 *
    // 199 / 2000 = 49.
    return static_cast<int>(std::min(PositionMs, length) * w / length);
}

void WaveStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const int w = width() - 2;
    const int h = height() - 2;
    if (Peaks.empty() || w <= 0 || h <= 0)
        return;
    const int mid = 1 + h / 2;
    p.drawLine(1, mid, w, mid);
    p.setPen(pal.color(QPalette::Highlight));
    // Sample 255 lands on row 1 and sample 0 on row h, just inside the frame.
    auto yOf = [&](int sample) { return 1 + (255 - sample) * (h - 1) / 255; };
    for (int x = 0; x < w; ++x) {
        // The slices that fall into this column.
        const std::size_t from = static_cast<std::size_t>(x) * Peaks.size() / static_cast<std::size_t>(w);
        const std::size_t to = std::max(from + 1, static_cast<std::size_t>(x + 1) * Peaks.size() / static_cast<std::size_t>(w));
        // Reversed extremes, so the first slice replaces both.
        std::uint8_t lo = 255;
        std::uint8_t hi = 0;
        for (std::size_t s = from; s < to && s < Peaks.size(); ++s) {
            lo = std::min(lo, Peaks[s].first);
            hi = std::max(hi, Peaks[s].second);
        }
        p.drawLine(1 + x, yOf(hi), 1 + x, yOf(lo));
    }
    // Clipped stretches: a red tick at the top and bottom edges.
    p.setPen(QColor(200, 0, 0));
    for (int x : ClippedColumns()) {
        p.drawLine(x, 1, x, 3);
        p.drawLine(x, h - 2, x, h);
    }
    p.setPen(pal.color(QPalette::Text));
    const QString levels = LevelText();
    const QRect textBox = rect().adjusted(4, 1, -4, -1);
    const int textWidth = fontMetrics().horizontalAdvance(levels);
    // Left out when it would take half the width or more; the tooltip still has it.
    if (textWidth < textBox.width() / 2)
        p.drawText(textBox, Qt::AlignRight | Qt::AlignTop, levels);
    const int px = PositionX();
    if (px >= 0) {
        p.setPen(pal.color(QPalette::Text));
        p.drawLine(px, 0, px, height() - 1);
    }
}

} // namespace zev::editor
