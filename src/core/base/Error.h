#pragma once
// Failures of the core are reported by exception. The message names the file, what was wrong and,
// where it matters, the byte offset, so a user can tell which file is broken and where.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zev {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file cannot be opened, read or written.
class IoError : public Error {
public:
    using Error::Error;
};

// The data is structurally impossible.
class FormatError : public Error {
public:
    using Error::Error;
};

// "30 792": offsets are easier to read in groups of three.
std::string GroupDigits(std::uint64_t value);

// "file: what (offset 30 792)"; an empty file name leaves out the prefix.
std::string DescribeAt(std::string_view file, std::string_view what, std::uint64_t offset);
// "file: what"
std::string Describe(std::string_view file, std::string_view what);

[[noreturn]] void ThrowFormat(std::string_view file, std::string_view what, std::uint64_t offset);
[[noreturn]] void ThrowFormat(std::string_view file, std::string_view what);
[[noreturn]] void ThrowIo(std::string_view file, std::string_view what);

} // namespace zev
