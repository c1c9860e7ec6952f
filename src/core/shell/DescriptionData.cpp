/*
 * Holds the names, groups and descriptions of images, sounds and music, together with a palette,
 * and answers lookups by name. LoadDescriptionData finds the data file, parses it into three
 * tables and installs the result in one shared object, which the lookups without a table argument
 * then use. Each table is a single block of fixed-size records in which record 0 is the default. A
 * lookup that finds nothing returns 0, so its result can be used as an index without a further
 * test.
 */
#include "core/shell/DescriptionData.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"

#ifndef ZEV2_INSTALLED_DATA_DIR
// Used only when the build does not define the directory itself.
#define ZEV2_INSTALLED_DATA_DIR "/usr/local/share/zev2"
#endif

namespace zev {

namespace {

// Compares a zero-padded field with a name without making a string of it.
std::string_view FieldText(const std::uint8_t* p, std::size_t length)
{
    const auto* text = reinterpret_cast<const char*>(p);
    const void* zero = std::memchr(text, 0, length);
    // A field filled to its last byte has no zero, and then its full length counts. The view
    // points into the record and copies nothing.
    return {text, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : length};
}

} // namespace

// Even an empty table has a record 0, all zeros, so the index 0 of a failed lookup reads as empty
// texts instead of running outside the block.
DescriptionTable::DescriptionTable(std::size_t recordSize) : Size(recordSize), Data(recordSize, 0) {}

// The count leaves out record 0, so the block must hold one record more: a count of 2 needs 3
// records. Record 0 also stays out of the name order, so a search cannot find it.
DescriptionTable::DescriptionTable(std::size_t recordSize, std::int32_t count, Bytes block)
    : Size(recordSize), RecordCount(count), Data(std::move(block))
{
    assert(count >= 0 && Data.size() == (static_cast<std::size_t>(count) + 1) * recordSize);
    NameOrder.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i)
        NameOrder[static_cast<std::size_t>(i - 1)] = i;
    // Sorts indices, not records, so the block keeps its file order. Equal names stay in rising
    // record order, which FindName needs to return the first one.
    std::stable_sort(NameOrder.begin(), NameOrder.end(),
                     [this](std::int32_t a, std::int32_t b) { return Name(a) < Name(b); });
}

// A binary search finds the first record of that name, and the loop then passes over those before
// `from`. If a name stands in records 3 and 12, a search from 9 returns 12. The result 0 means not
// found.
std::int32_t DescriptionTable::FindName(std::string_view name, std::int32_t from) const
{
    auto it = std::lower_bound(NameOrder.begin(), NameOrder.end(), name,
                               [this](std::int32_t i, std::string_view n) { return Name(i) < n; });
    for (; it != NameOrder.end() && Name(*it) == name; ++it)
        if (*it >= from)
            return *it;
    return 0;
}

DescriptionTable DescriptionTable::FromEntries(std::size_t recordSize, const std::vector<DescriptionEntry>& entries,
                                   std::string_view what)
{
    if (entries.empty())
        ThrowFormat(what, "record 0 (the default) is missing");
    // The record size covers all three fields, so whatever the group and the description leave
    // over belongs to the name.
    const std::size_t nameField = recordSize - DescGroupField - DescTextField;
    Bytes block;
    block.reserve(entries.size() * recordSize);
    auto put = [&](const std::string& text, std::size_t field, std::size_t i, const char* fieldName) {
        // At least one byte must remain for the padding zero, and a zero inside the text would cut
        // it short when FieldText reads it back.
        if (text.size() >= field || text.find('\0') != std::string::npos)
            ThrowFormat(what, "record " + std::to_string(i) + ": the " + fieldName + " \"" + text +
                                  "\" is longer than " + std::to_string(field - 1) + " characters");
        block.insert(block.end(), text.begin(), text.end());
        block.insert(block.end(), field - text.size(), 0);
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The order of these three calls is the record layout that Name, Group and Description
        // expect.
        put(entries[i].Name, nameField, i, "name");
        put(entries[i].Group, DescGroupField, i, "group");
        put(entries[i].Description, DescTextField, i, "description");
    }
    return DescriptionTable(recordSize, static_cast<std::int32_t>(entries.size() - 1), std::move(block));
}

// The view stays valid only as long as the table keeps its block. The index is checked by an
// assertion alone, so callers must keep it between 0 and the count.
std::string_view DescriptionTable::Field(std::int32_t i, std::size_t offset, std::size_t length) const
{
    assert(i >= 0 && i <= RecordCount);
    return FieldText(Data.data() + static_cast<std::size_t>(i) * Size + offset, length);
}

std::string_view DescriptionTable::Name(std::int32_t i) const { return Field(i, 0, NameField()); }
std::string_view DescriptionTable::Group(std::int32_t i) const { return Field(i, NameField(), DescGroupField); }
std::string_view DescriptionTable::Description(std::int32_t i) const
{
    return Field(i, NameField() + DescGroupField, DescTextField);
}

// Copies the texts, so the entry may outlive the table.
DescriptionEntry DescriptionTable::Entry(std::int32_t i) const
{
    return {std::string(Name(i)), std::string(Group(i)), std::string(Description(i))};
}

// Starts with record 0, which makes the result fit to be passed back to FromEntries.
std::vector<DescriptionEntry> DescriptionTable::Entries() const
{
    std::vector<DescriptionEntry> out;
    out.reserve(static_cast<std::size_t>(RecordCount) + 1);
    for (std::int32_t i = 0; i <= RecordCount; ++i)
        out.push_back(Entry(i));
    return out;
}

namespace {

// Reads one count and the records after it, and leaves the reader at the start of the next
// section.
DescriptionTable ReadTable(ByteReader& in, std::size_t recordSize, const char* what)
{
    const std::string countName = std::string(what) + " count";
    if (in.Remaining() < 4)
        in.Fail("the file ends inside the " + countName);
    const std::size_t countAt = in.Position();
    const std::int32_t count = in.S32();
    if (count < 0)
        in.FailAt(countName + " " + std::to_string(count) + " is negative", countAt);
    // Checked by division so a huge count is refused before anything is allocated.
    const std::uint64_t records = static_cast<std::uint64_t>(count) + 1;
    // With 1000 bytes left and records of 100, at most 10 records fit, so the largest count
    // accepted is 9. The sum is made in 64 bits, so adding 1 to the largest count does not
    // overflow.
    if (records > in.Remaining() / recordSize)
        in.Fail("the " + std::string(what) + " records (" + GroupDigits(records) + " of " +
                std::to_string(recordSize) + " bytes) pass the end of the file");
    auto block = in.Bytes(static_cast<std::size_t>(records) * recordSize);
    return DescriptionTable(recordSize, count, Bytes(block.begin(), block.end()));
}

} // namespace

DescriptionData ParseDescriptionData(std::span<const std::uint8_t> bytes, std::string_view fileName)
{
    ByteReader in(bytes, std::string(fileName));
    DescriptionData data;
    // The sections have no markers, so they must be read in exactly this order, which
    // SerialiseDescriptionData also writes. Music records have a size of their own.
    data.Images = ReadTable(in, DescRecordSize, "image");
    data.Sounds = ReadTable(in, DescRecordSize, "sound");
    data.Music = ReadTable(in, MusicDescRecordSize, "music");
    if (in.Remaining() < PaletteBytes)
        in.Fail("the file ends inside the palette");
    data.Palette = in.Array<PaletteBytes>();
    return data;
}

DescriptionData ReadDescriptionData(const std::string& path)
{
    const Bytes bytes = ReadWholeFile(path);
    return ParseDescriptionData(bytes, path);
}

Bytes SerialiseDescriptionData(const DescriptionData& data)
{
    ByteWriter out;
    for (const DescriptionTable* t : {&data.Images, &data.Sounds, &data.Music}) {
        // The count is written without record 0 while the block includes it, just as ReadTable
        // expects.
        out.S32(t->Count());
        out.Bytes(t->Block());
    }
    out.Bytes(data.Palette);
    // A member is not moved on return by itself; without the move the whole buffer would be
    // copied.
    return std::move(out.Buffer);
}

// The first records of the image table hold name prefixes, not full names. The exact search
// therefore starts behind them and is tried first, so a record of its own wins over a prefix.
// Among the prefixes, the lowest record that fits wins.
std::int32_t LookupImageDesc(const DescriptionTable& table, std::string_view name)
{
    const std::int32_t count = table.Count();
    if (const std::int32_t exact = table.FindName(name, ImagePrefixRecords + 1))
        return exact;
    // A table shorter than its eight prefixes has only the prefixes it holds.
    const std::int32_t prefixes = std::min(count, ImagePrefixRecords);
    for (std::int32_t i = 1; i <= prefixes; ++i)
        if (name.starts_with(table.Name(i)))
            return i;
    return 0;
}

std::int32_t LookupSoundDesc(const DescriptionTable& table, std::string_view name)
{
    return table.FindName(name);
}

std::int32_t LookupMusicDesc(const DescriptionTable& table, std::string_view name)
{
    return LookupSoundDesc(table, name);
}

namespace {

// The object is built on the first call, so it exists whichever static initialiser asks for it
// first.
DescriptionData& Installed()
{
    static DescriptionData data;
    return data;
}

} // namespace

// The functions below go through Installed() rather than these references, so they work even when
// called while other files' statics are still being set up.
const DescriptionTable& ImageDescTable = Installed().Images;
const DescriptionTable& SoundDescTable = Installed().Sounds;
const DescriptionTable& MusicDescTable = Installed().Music;

// Assigns into the same object, so the table references above stay valid and show the new data.
// Views of texts taken from the old tables must not be used afterwards.
void InstallDescriptionData(DescriptionData data)
{
    Installed() = std::move(data);
}

const Rgb6Table& DescriptionPalette() { return Installed().Palette; }

std::int32_t LookupImageDesc(std::string_view name) { return LookupImageDesc(Installed().Images, name); }
std::int32_t LookupSoundDesc(std::string_view name) { return LookupSoundDesc(Installed().Sounds, name); }
std::int32_t LookupMusicDesc(std::string_view name) { return LookupMusicDesc(Installed().Music, name); }

// An unknown name gives the group of record 0. The text is returned as a copy, so it survives a
// later installation; the same holds for the functions that follow.
std::string ImageGroupOf(std::string_view name) { return std::string(Installed().Images.Group(LookupImageDesc(name))); }
std::string ImageDescriptionOf(std::string_view name)
{
    return std::string(Installed().Images.Description(LookupImageDesc(name)));
}
std::string SoundGroupOf(std::string_view name) { return std::string(Installed().Sounds.Group(LookupSoundDesc(name))); }
std::string SoundDescriptionOf(std::string_view name)
{
    return std::string(Installed().Sounds.Description(LookupSoundDesc(name)));
}
std::string MusicGroupOf(std::string_view name) { return std::string(Installed().Music.Group(LookupMusicDesc(name))); }
std::string MusicDescriptionOf(std::string_view name)
{
    return std::string(Installed().Music.Description(LookupMusicDesc(name)));
}

// The order is the order of preference: a file beside the program wins over the installed one.
std::vector<std::string> DescriptionDataCandidates(const std::string& programDir)
{
    return {JoinPath(programDir, DescriptionDataFileName), JoinPath(ZEV2_INSTALLED_DATA_DIR, DescriptionDataFileName)};
}

std::string LocateDescriptionData(const std::string& programDir)
{
    for (const std::string& path : DescriptionDataCandidates(programDir))
        if (IsRegularFile(path))
            return path;
    // An empty path tells the caller that no candidate is a regular file.
    return {};
}

void LoadDescriptionData(const std::string& programDir)
{
    const std::string path = LocateDescriptionData(programDir);
    if (path.empty()) {
        const auto candidates = DescriptionDataCandidates(programDir);
        // Names both places tried, which relies on the list holding two entries.
        throw IoError("the description data file zev2.dat was found neither at " + candidates[0] + " nor at " +
                      candidates[1]);
    }
    // The file is read and parsed in full before anything is installed, so a failure leaves the
    // earlier data in place.
    InstallDescriptionData(ReadDescriptionData(path));
}

} // namespace zev
