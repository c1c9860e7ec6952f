/*
 * Compares a mission's HOG with the stock game and reports the differences as a list or as a
 * picture. DiffMission walks the mission's entries and picks the comparison by extension: POG and
 * HXM records are listed as they stand, sounds are compared with the game folder's file, and the
 * rest with the entry of the same name in the stock HOG. MissionContactSheet reads the archives
 * and the PIG again and draws each replaced bitmap beside the old one. Both number bitmaps by the
 * PIG that StockPig finds, and work without it, leaving the old side empty.
 */
#include "core/mission/MissionDiff.h"

#include "core/base/ByteReader.h"
#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogEditing.h"
#include "core/hog/MissionFile.h"
#include "core/images/BitmapCodec.h"
#include "core/images/PigFile.h"
#include "core/sounds/SoundFile.h"
#include "core/tables/TableFile.h"

#include <algorithm>
#include <optional>

namespace zev {

namespace {

// Pixels between the old and the new bitmap, and below each row of the contact sheet.
constexpr unsigned SheetGap = 4;

struct Archives {
    HogArchive Mission;
    std::optional<HogArchive> Stock;
};

// Stock stays empty when no stock HOG is named; callers test it before looking anything up.
Archives ReadArchives(const MissionDiffInput& input)
{
    Archives a{ReadHogArchive(input.MissionHog), std::nullopt};
    if (!input.StockHog.empty())
        a.Stock = ReadHogArchive(input.StockHog);
    return a;
}

// The PIG the bitmaps are numbered in: the stock palette's, else the demo's.
std::optional<PigContents> StockPig(const MissionDiffInput& input, std::string* path = nullptr)
{
    // The path is written only when a PIG is found. The contact sheet needs it because the old
    // bitmaps' pixels are read from that file later.
    if (input.GameDir.empty())
        return std::nullopt;
    for (const char* name : {"groupa.pig", "d2demo.pig"}) {
        if (auto found = FindFileNoCase(input.GameDir, name); found && IsRegularFile(*found)) {
            if (path)
                *path = *found;
            return ReadPigFile(*found);
        }
    }
    return std::nullopt;
}

// One replacement: the number of the bitmap it stands for and its header. The pixels are not here;
// they are decoded later from the data that follows the tables.
struct PogRecord {
    std::uint16_t Number;
    Texture Bitmap;
};

// Reads the tables of a POG: 12 bytes of header with the count in the last four, then all the
// numbers, then all the bitmap headers in the same order. dataStart receives the position right
// after them, where the pixel data begins.
std::vector<PogRecord> ReadPog(const Bytes& bytes, const std::string& name, std::uint64_t* dataStart = nullptr)
{
    ByteReader r(bytes, name);
    r.Require(12, "the POG header");
    if (bytes[0] != 'D' || bytes[1] != 'P' || bytes[2] != 'O' || bytes[3] != 'G')
        ThrowFormat(name, "not a POG file", 0);
    r.Skip(8);
    const std::uint32_t count = r.U32();
    // Checked before the vector is sized, so a damaged count fails here instead of asking for a
    // huge allocation. Widening the count first keeps the product from wrapping at 32 bits where
    // size_t is larger.
    r.Require(std::size_t{count} * (2 + BitmapHeaderSize), "the POG's tables");
    std::vector<PogRecord> records;
    std::vector<std::uint16_t> numbers(count);
    for (auto& n : numbers)
        n = r.U16();
    for (std::uint32_t k = 0; k < count; ++k)
        records.push_back({numbers[k], Texture::CreateFromFile(r)});
    if (dataStart)
        *dataStart = r.Position();
    return records;
}

// Lists every record of an HXM as a change, without comparing it to the stock tables. The sections
// have no length of their own, so each record must be skipped by its exact size or all the numbers
// after it are misread.
void DiffHxm(const std::string& entry, const Bytes& bytes, std::vector<MissionChange>& out)
{
    ByteReader r(bytes, entry);
    r.Require(8, "the HXM header");
    if (TableFileKindOf(bytes) != TableFileKind::Hxm)
        ThrowFormat(entry, "not an HXM file", 0);
    r.Skip(8);
    struct Section {
        const char* Kind;
        std::size_t Body;
    };
    // The order is the order in the file. Body is the size of a record after its 4-byte number. A
    // count of zero or less makes a section empty.
    for (const Section s : {Section{"robot", 480}, Section{"joint", 8}, Section{"model", 734},
                            Section{"object bitmap", 2}, Section{"object bitmap pointer", 2}}) {
        const std::int32_t n = r.S32();
        for (std::int32_t i = 0; i < n; ++i) {
            const std::uint32_t number = r.U32();
            out.push_back({s.Kind, entry, std::string(s.Kind) + " " + std::to_string(number)});
            // Only models vary in size: the fixed part holds, at offset 4, the length of the data
            // behind it, and 8 more bytes follow that. With a length of 1000, 734 + 1000 + 8 =
            // 1742 bytes are skipped.
            if (s.Body == 734) {
                // Must come before the subspan below, which does no bounds check of its own.
                r.Require(734, "a polygon model");
                ByteReader size(r.All().subspan(r.Position() + 4, 4));
                const std::uint32_t dataSize = size.U32();
                r.Skip(734);
                r.Skip(dataSize);
                r.Skip(8);
            } else {
                r.Skip(s.Body);
            }
        }
    }
}

// Sounds are matched by their position in the directory, not by name. One is unchanged when both
// name and sample bytes agree; one past the end of the stock list is reported without a
// comparison.
void DiffSounds(const std::string& entry, const Bytes& mine, const std::string& stockPath,
                std::vector<MissionChange>& out)
{
    const SoundDirectory ours = ParseSoundDirectory(mine, mine.size(), entry);
    const Bytes stockBytes = ReadWholeFile(stockPath);
    const SoundDirectory stock = ParseSoundDirectory(stockBytes, stockBytes.size(), stockPath);
    const std::string rate = EqualsNoCase(ExtensionUpper(entry), ".S11") ? " (11 kHz)" : " (22 kHz)";
    // Offsets count from the directory's DataStart. A negative length is taken as 0, and a sound
    // that would end past the file gives an empty span.
    auto samples = [](const Bytes& file, const SoundDirectory& d, const Sound& s) {
        const std::uint64_t from = static_cast<std::uint64_t>(d.DataStart) + static_cast<std::uint64_t>(s.Offset);
        const std::uint64_t length = static_cast<std::uint64_t>(std::max(s.Length, 0));
        if (from + length > file.size())
            return std::span<const std::uint8_t>();
        return std::span<const std::uint8_t>(file).subspan(from, length);
    };
    for (std::size_t i = 0; i < ours.Sounds.size(); ++i) {
        const Sound& s = *ours.Sounds[i];
        if (i < stock.Sounds.size()) {
            const Sound& t = *stock.Sounds[i];
            const auto a = samples(mine, ours, s);
            const auto b = samples(stockBytes, stock, t);
            if (s.Name == t.Name && std::equal(a.begin(), a.end(), b.begin(), b.end()))
                continue;
        }
        out.push_back({"sound", entry, "sound " + std::to_string(i) + " " + s.Name + rate});
    }
}

// Judged by extension alone; the contents are not looked at.
std::string KindOfEntry(std::string_view name)
{
    const std::string ext = ExtensionUpper(name);
    if (ext == ".HMP" || ext == ".HMQ" || ext == ".MID" || ext == ".OGG" || ext == ".MP3" || ext == ".FLAC" ||
        ext == ".SNG" || ext == ".BNK")
        return "song";
    if (ext == ".TXB" || ext == ".TEX" || ext == ".PCX" || ext == ".BBM")
        return "briefing";
    if (ext == ".256")
        return "palette";
    return "entry";
}

} // namespace

MissionChanges DiffMission(const MissionDiffInput& input)
{
    const Archives a = ReadArchives(input);
    const std::optional<PigContents> pig = StockPig(input);
    MissionChanges changes;
    for (const auto& e : a.Mission.Entries) {
        const std::string ext = ExtensionUpper(e->Name);
        if (ext == ".POG") {
            for (const auto& rec : ReadPog(HogEntryData(*e, a.Mission.Songs, input.MissionHog), e->Name)) {
                BitmapChange c;
                c.Pog = e->Name;
                c.Number = rec.Number;
                // Numbers start at 1, so number 5 is Bitmaps[4]. For 0, a number past the end or
                // no PIG, the name stays empty and the old size 0 x 0.
                if (pig && rec.Number >= 1 && rec.Number <= pig->Bitmaps.size()) {
                    const Texture& old = *pig->Bitmaps[rec.Number - 1];
                    c.Name = old.Name;
                    c.OldWidth = old.Width;
                    c.OldHeight = old.Height;
                }
                c.NewWidth = rec.Bitmap.Width;
                c.NewHeight = rec.Bitmap.Height;
                changes.Bitmaps.push_back(c);
            }
            continue;
        }
        if (ext == ".HXM") {
            DiffHxm(e->Name, HogEntryData(*e, a.Mission.Songs, input.MissionHog), changes.Others);
            continue;
        }
        if (ext == ".S11" || ext == ".S22") {
            // Without a game folder the path stays empty, and the sound file is then reported as
            // added as a whole.
            const std::string stock = input.GameDir.empty() ? std::string() : ResolveNoCase(input.GameDir, FileNamePart(e->Name));
            if (IsRegularFile(stock))
                DiffSounds(e->Name, HogEntryData(*e, a.Mission.Songs, input.MissionHog), stock, changes.Others);
            else
                changes.Others.push_back({"sound", e->Name, "added"});
            continue;
        }
        if (IsLevelFileName(e->Name) || ext == ".MN2" || ext == ".MSN")
            continue; // the mission's own
        const HogEntry* stock = a.Stock ? a.Stock->Entries.FindNoCase(e->Name) : nullptr;
        if (!stock) {
            changes.Others.push_back({KindOfEntry(e->Name), e->Name, "added"});
            continue;
        }
        // An entry whose bytes equal the stock one changes nothing and is not listed.
        if (HogEntryData(*e, a.Mission.Songs, input.MissionHog) != HogEntryData(*stock, a.Stock->Songs, input.StockHog))
            changes.Others.push_back({KindOfEntry(e->Name), e->Name, "replaced"});
    }
    return changes;
}

Dib MissionContactSheet(const MissionDiffInput& input, const MissionChanges& changes)
{
    // Only whether there are bitmaps is taken from `changes`; the records are read again below. It
    // must therefore come from the same input, since the sheet takes its colour table from the
    // first pair.
    if (changes.Bitmaps.empty())
        return Dib{};
    const Archives a = ReadArchives(input);
    std::string pigPath;
    const std::optional<PigContents> pig = StockPig(input, &pigPath);
    GamePaletteData palette;
    // The default palette stays when there is no stock HOG, no such entry, or one too short to
    // fill the fixed-size span.
    if (a.Stock)
        if (const HogEntry* p = a.Stock->Entries.FindNoCase("groupa.256"))
            if (const Bytes bytes = HogEntryData(*p, a.Stock->Songs, input.StockHog); bytes.size() >= PaletteBytes)
                palette = GamePaletteData(std::span<const std::uint8_t, PaletteBytes>(bytes.data(), PaletteBytes));

    struct Pair {
        std::optional<Dib> Old;
        Dib New;
    };
    std::vector<Pair> pairs;
    // The first pass decodes every pair and measures the sheet; drawing starts only once its size
    // is known.
    unsigned width = 0, height = 0;
    const BitmapSource pigSource = pig ? BitmapSource(pigPath, pig->DataStart) : BitmapSource();
    for (const auto& e : a.Mission.Entries) {
        if (ExtensionUpper(e->Name) != ".POG")
            continue;
        const Bytes bytes = HogEntryData(*e, a.Mission.Songs, input.MissionHog);
        std::uint64_t dataStart = 0;
        const auto records = ReadPog(bytes, e->Name, &dataStart);
        const BitmapSource source = BitmapSource::InMemory(std::make_shared<const Bytes>(bytes), dataStart, e->Name);
        for (const auto& rec : records) {
            Pair p{std::nullopt, TextureToDib(source, rec.Bitmap, palette)};
            if (pig && rec.Number >= 1 && rec.Number <= pig->Bitmaps.size())
                p.Old = TextureToDib(pigSource, *pig->Bitmaps[rec.Number - 1], palette);
            const unsigned oldW = p.Old ? p.Old->Width() : 0, oldH = p.Old ? p.Old->Height() : 0;
            // A 64 x 64 bitmap replaced by a 128 x 128 one needs a row 64 + 4 + 128 = 196 wide and
            // 128 + 4 = 132 high. The sheet is as wide as its widest row and as high as all rows
            // together.
            width = std::max(width, oldW + SheetGap + p.New.Width());
            height += std::max(oldH, p.New.Height()) + SheetGap;
            pairs.push_back(std::move(p));
        }
    }
    // One colour table serves the whole sheet, because all bitmaps were decoded on the same
    // palette; blit can then copy the pixel bytes as they are.
    Dib sheet = MakeDib8(width, height, pairs.front().New.ColourTable);
    unsigned y = 0;
    auto blit = [&](const Dib& from, unsigned x0, unsigned y0) {
        for (unsigned row = 0; row < from.Height(); ++row) {
            const auto src = from.TopRow(row);
            auto dst = sheet.TopRow(y0 + row);
            std::copy_n(src.begin(), from.Width(), dst.begin() + x0);
        }
    };
    for (const auto& p : pairs) {
        unsigned oldW = 0, oldH = 0;
        if (p.Old) {
            blit(*p.Old, 0, y);
            oldW = p.Old->Width();
            oldH = p.Old->Height();
        }
        // The gap is kept even with no old bitmap, so the new one then starts at x = 4.
        blit(p.New, oldW + SheetGap, y);
        // Must step by the same amount as the measuring pass, or the last rows would run off the
        // sheet.
        y += std::max(oldH, p.New.Height()) + SheetGap;
    }
    return sheet;
}

} // namespace zev
