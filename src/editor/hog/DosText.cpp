/*
 * Converts between the game's single-byte texts and Qt strings, in both directions with the same
 * codec. Each function falls back on Latin-1 by itself when that codec is not available, so a text
 * read and written in one run goes through matching tables. Encoding stops at the first character
 * that does not yield exactly one byte.
 */
#include "editor/hog/DosText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zev::editor {

namespace {

// Qt's ICU converters know code page 437; without ICU, Latin-1 still keeps every byte.
constexpr const char* DosCodec = "IBM437";

} // namespace

QString FromDosText(std::string_view bytes)
{
    QStringDecoder decoder(DosCodec, QStringDecoder::Flag::Stateless);
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!decoder.isValid())
        return QString::fromLatin1(view);
    return decoder(view);
}

std::optional<std::string> ToDosText(const QString& text, qsizetype* badAt)
{
    QStringEncoder encoder(DosCodec, QStringEncoder::Flag::Stateless);
    const bool latin1 = !encoder.isValid();
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // Character by character, so the first one without a code can be named.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is tested as one character, and badAt is then the index of its first
        // half. In "a€" the 'a' passes, but the euro sign at index 1 has no code, so badAt becomes
        // 1 and nothing is returned.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView one = QStringView(text).mid(i, n);
        QByteArray bytes;
        bool ok = false;
        if (latin1) {
            ok = n == 1 && one.at(0).unicode() < 256;
            bytes = one.toLatin1();
        } else {
            bytes = encoder(one);
            ok = !encoder.hasError() && bytes.size() == 1;
            if (!ok)
                encoder = QStringEncoder(DosCodec, QStringEncoder::Flag::Stateless);
        }
        if (!ok) {
            if (badAt)
                *badAt = i;
            return std::nullopt;
        }
        out.push_back(bytes.at(0));
        i += n - 1;
    }
    return out;
}

} // namespace zev::editor
