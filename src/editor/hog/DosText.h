#pragma once
// The game's texts are DOS texts, a byte a character (code page 437). Shown in Qt they must come back
// byte for byte, so both directions go through one table.
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace zev::editor {

QString FromDosText(std::string_view bytes);

// The bytes of `text`, or nothing when a character has no DOS code; then `badAt` (when given) is its
// position in `text`.
std::optional<std::string> ToDosText(const QString& text, qsizetype* badAt = nullptr);

} // namespace zev::editor
