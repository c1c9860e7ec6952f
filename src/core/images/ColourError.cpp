/*
 * Measures how far a matched picture is from its source, as the mean CIEDE2000 difference over the
 * pixels that count. Bytes become linear light, then CIELAB, and the difference is taken there.
 * Two means are made: one pixel by pixel, and one after both pictures are blurred alike, so that
 * dithering whose neighbours average out to the right colour is judged more mildly. Pixels that
 * are fully transparent in the source, or matched to the transparent index, enter neither mean nor
 * the blur.
 */
#include "core/images/ColourError.h"

#include "core/images/PerceptualMatcher.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zev {

namespace {

using Lab = CieLab;

// Goes through XYZ, with X and Z divided by the white point. White (1, 1, 1) makes all three about
// 1, hence L = 100 and A and B near 0.
Lab LabOfLinear(double r, double g, double b)
{
    // D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // Near black a straight line replaces the cube root, whose slope has no limit there. At 0 it
    // gives 16 / 116, which makes L exactly 0.
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Ciede2000Lab(const Lab& p, const Lab& q)
{
    constexpr double pi = std::numbers::pi;
    constexpr double pow25_7 = 6103515625.0; // 25^7
    const auto pow7 = [](double x) {
        const double x2 = x * x, x3 = x2 * x;
        return x3 * x3 * x;
    };
    const double c1 = std::sqrt(p.A * p.A + p.B * p.B), c2 = std::sqrt(q.A * q.A + q.B * q.B);
    const double cm = (c1 + c2) / 2.0;
    const double cm7 = pow7(cm);
    // Stretches the A axis for weak colours: the factor 1 + g is 1.5 for greys, about 1.15 at a
    // mean chroma of 25, and falls towards 1 for strong colours.
    const double g = 0.5 * (1.0 - std::sqrt(cm7 / (cm7 + pow25_7)));
    const double a1 = (1.0 + g) * p.A, a2 = (1.0 + g) * q.A;
    const double c1p = std::sqrt(a1 * a1 + p.B * p.B), c2p = std::sqrt(a2 * a2 + q.B * q.B);
    const auto hue = [](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        const double h = std::atan2(b, a);
        return h < 0 ? h + 2 * std::numbers::pi : h;
    };
    const double h1 = hue(p.B, a1), h2 = hue(q.B, a2);
    const double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0;
    // A grey has no hue, so if either colour is grey the hue difference stays 0.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        // Takes the shorter way round the circle: from 10 to 350 degrees is 340, which becomes
        // -20.
        if (dh > pi)
            dh -= 2 * pi;
        else if (dh < -pi)
            dh += 2 * pi;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(dh / 2.0);
    const double lm = (p.L + q.L) / 2.0, cpm = (c1p + c2p) / 2.0;
    // If one colour is grey its hue is 0, so the plain sum is already the other colour's hue.
    double hm = h1 + h2;
    if (c1p * c2p != 0) {
        // Hues more than half a circle apart are averaged across zero: 20 and 350 degrees give
        // (370 - 360) / 2 = 5, not 185.
        if (std::abs(h1 - h2) > pi)
            hm = h1 + h2 < 2 * pi ? (h1 + h2 + 2 * pi) / 2.0 : (h1 + h2 - 2 * pi) / 2.0;
        else
            hm = (h1 + h2) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(hm - pi / 6) + 0.24 * std::cos(2 * hm) + 0.32 * std::cos(3 * hm + pi / 30) -
                     0.20 * std::cos(4 * hm - 63.0 * pi / 180.0);
    // The correction is centred on a hue of 275 degrees, in the blues, and fades out on both
    // sides. It feeds the term `rt`, which ties chroma and hue differences together.
    const double th = (hm * 180.0 / pi - 275.0) / 25.0;
    const double dTheta = 30.0 * pi / 180.0 * std::exp(-th * th);
    const double cpm7 = pow7(cpm);
    const double rc = 2.0 * std::sqrt(cpm7 / (cpm7 + pow25_7));
    const double lm50 = (lm - 50.0) * (lm - 50.0);
    const double sl = 1.0 + 0.015 * lm50 / std::sqrt(20.0 + lm50);
    const double sc = 1.0 + 0.045 * cpm, sh = 1.0 + 0.015 * cpm * t;
    const double rt = -std::sin(2.0 * dTheta) * rc;
    const double x = dL / sl, y = dC / sc, z = dH / sh;
    return std::sqrt(x * x + y * y + z * z + rt * y * z);
}

Lab LabOfBytes(const std::uint8_t c[3]) { return LabOfLinear(LinearOfByte(c[0]), LinearOfByte(c[1]), LinearOfByte(c[2])); }

// A 3 × 3 binomial blur of linear colours over the pixels that count; left-out pixels neither give
// nor take.
std::vector<float> Blur(const std::vector<float>& lin, const std::vector<bool>& counts, unsigned width, unsigned height)
{
    std::vector<float> out(lin.size(), 0.0f);
    constexpr float weight[3] = {1, 2, 1};
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            float sum[3] = {0, 0, 0}, total = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Signed coordinates are needed, since 0 - 1 would wrap round in unsigned ones
                    // and the edge test below relies on negative values.
                    const long sx = long(x) + dx, sy = long(y) + dy;
                    if (sx < 0 || sy < 0 || sx >= long(width) || sy >= long(height))
                        continue;
                    const std::size_t j = std::size_t(sy) * width + std::size_t(sx);
                    if (!counts[j])
                        continue;
                    // The centre weighs 4, the sides 2 and the corners 1.
                    const float w = weight[dx + 1] * weight[dy + 1];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * lin[3 * j + std::size_t(c)];
                    total += w;
                }
            const std::size_t i = std::size_t(y) * width + x;
            // Dividing by the weights actually used keeps edges from darkening: a corner pixel
            // whose neighbours all count has 4 + 2 + 2 + 1 = 9 instead of 16. With no counting
            // pixel around, the result is black.
            for (int c = 0; c < 3; ++c)
                out[3 * i + std::size_t(c)] = total > 0 ? sum[c] / total : 0.0f;
        }
    return out;
}

} // namespace

double Ciede2000(const std::uint8_t a[3], const std::uint8_t b[3]) { return Ciede2000Lab(LabOfBytes(a), LabOfBytes(b)); }

CieLab CieLabOfLinear(double red, double green, double blue) { return LabOfLinear(red, green, blue); }

double Ciede2000(const CieLab& a, const CieLab& b) { return Ciede2000Lab(a, b); }

ColourErrorResult MeanColourError(std::span<const std::uint8_t> rgb, std::span<const std::uint8_t> alpha,
                                  unsigned width, unsigned height, std::span<const std::uint8_t> indices,
                                  std::size_t stride, const GamePaletteData& game)
{
    const std::size_t n = std::size_t(width) * height;
    std::vector<std::uint8_t> matched(3 * n);
    std::vector<std::uint8_t> mask(alpha.begin(), alpha.end());
    const auto& table = game.RgbTable();
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            // `stride` is the distance between index rows and may exceed the width. Row 0 of the
            // indices is compared with row 0 of `rgb`, so both must run in the same direction.
            const std::uint8_t index = indices[y * stride + x];
            std::copy_n(&table[3 * std::size_t(index)], 3, &matched[3 * i]);
            if (index == TransparentColour) {
                // An empty mask means that every pixel counts, so a full one is made only when the
                // first transparent index turns up.
                if (mask.empty())
                    mask.assign(n, 255);
                mask[i] = 0;
            }
        }
    return MeanColourError(rgb, mask, width, height, matched);
}

ColourErrorResult MeanColourError(std::span<const std::uint8_t> rgb, std::span<const std::uint8_t> alpha,
                                  unsigned width, unsigned height, std::span<const std::uint8_t> matchedRgb)
{
    const std::size_t n = std::size_t(width) * height;
    std::vector<float> source(3 * n), matched(3 * n);
    std::vector<bool> counts(n);
    double plain = 0;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < n; ++i) {
        counts[i] = alpha.empty() || alpha[i] != 0;
        const std::uint8_t* s = &rgb[3 * i];
        const std::uint8_t* m = &matchedRgb[3 * i];
        for (std::size_t c = 0; c < 3; ++c) {
            source[3 * i + c] = LinearOfByte(s[c]);
            matched[3 * i + c] = LinearOfByte(m[c]);
        }
        if (counts[i]) {
            plain += Ciede2000(s, m);
            ++counted;
        }
    }
    // With nothing to compare, the default result is returned, which avoids dividing zero by zero.
    if (counted == 0)
        return {};
    // Both blurs use the same `counts`, so a left-out pixel affects neither side.
    const auto bs = Blur(source, counts, width, height), bm = Blur(matched, counts, width, height);
    double seen = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (counts[i])
            seen += Ciede2000Lab(LabOfLinear(bs[3 * i], bs[3 * i + 1], bs[3 * i + 2]),
                                 LabOfLinear(bm[3 * i], bm[3 * i + 1], bm[3 * i + 2]));
    return {seen / double(counted), plain / double(counted)};
}

std::vector<std::uint8_t> PictureColours(const KitPicture& p)
{
    const std::size_t n = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height);
    // Any depth other than 8 is taken as three bytes per pixel without row padding, and copied as
    // it stands; 8-bit pixels are looked up in the picture's own palette.
    if (p.BitsPerPixel != 8)
        return std::vector<std::uint8_t>(p.Pixels.begin(), p.Pixels.begin() + static_cast<std::ptrdiff_t>(3 * n));
    std::vector<std::uint8_t> rgb(3 * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < 3; ++c)
            rgb[3 * i + c] = p.Palette[3 * std::size_t{p.Pixels[i]} + c];
    return rgb;
}

} // namespace zev
