#pragma once
// The text form of a table file: JSON, one line per table row, tables in the file's order and
// fields in their order, so that two dumps compare line by line. Fixed-point values are written as
// decimals; every 16.16 value has an exact one, and reading it back gives the same raw value.
// Integers stay integers, pads and model data hexadecimal. A field "X_name" beside a reference
// gives the bitmap's or sound's name where known; it is for the reader and ignored when built.
#include "core/tables/TableFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zev {

struct TableTextOptions {
    // The main PIG's name of a bitmap index ("" when unknown); empty: no bitmap names.
    std::function<std::string(std::int64_t)> BitmapName;
};

std::string TableFileToText(const TableFile& file, const TableTextOptions& options = {});

// FormatError, naming `name`, the table, the row and the field, when the text is not a table file
// of this program's form (a missing or unknown field, a value its type cannot hold, a list of the
// wrong length).
TableFile TableFileFromText(std::string_view text, const std::string& name);

} // namespace zev
