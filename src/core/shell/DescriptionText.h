#pragma once
// The description data as text a person can read and edit, and its compilation into zev2.dat.
// A folder holds four files:
//   images.txt, sounds.txt, music.txt: one record a line, "name<TAB>group<TAB>description";
//     lines that are empty or start with "#" are comments. The first record is the default for
//     every name not listed, written with the name "(default)". In images.txt the next eight
//     records are the name prefixes, each marked by a "*" after the prefix ("rbot*"; "*" alone is
//     the empty prefix, which matches every name).
//   palette.txt: 256 lines "index red green blue" of 6-bit values (0 … 63), colour 0 first.
#include <string>
#include <string_view>
#include <vector>

#include "core/shell/DescriptionData.h"

namespace zev {

enum class DescriptionKind { Images, Sounds, Music };

inline constexpr const char* DefaultRecordName = "(default)";

// The text file of a table ("images.txt") and the letters its groups may use ("IWCFTREH?").
const char* DescTextFileName(DescriptionKind kind);
std::string_view DescGroupLetters(DescriptionKind kind);

// Parses one table's text; FormatError "file line N: ..." for a malformed line, a field too long for
// its record, an unknown group letter, a name listed twice or misplaced prefixes.
std::vector<DescriptionEntry> ParseDescText(std::string_view text, std::string_view fileName, DescriptionKind kind);
// The table as text (no comments), so that parsing it gives the same records again. FormatError for a
// record the text cannot carry: a tab or line break in a field, a name starting with "#", or a record 0
// named "(default)".
std::string FormatDescText(const DescriptionTable& table, DescriptionKind kind);

Rgb6Table ParsePaletteText(std::string_view text, std::string_view fileName);
std::string FormatPaletteText(const Rgb6Table& palette);

// Reads the four files of `dir`.
DescriptionData CompileDescriptionText(const std::string& dir);
// Writes the four files into `dir`.
void WriteDescriptionText(const DescriptionData& data, const std::string& dir);

} // namespace zev
