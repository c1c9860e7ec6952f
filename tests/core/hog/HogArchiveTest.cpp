/*
 * Exercises HOG archives end to end: byte images are built in memory, written to a temporary
 * folder, then read, edited, written back and compared byte for byte with an expected image. Most
 * checks rest on one layout, a 3-byte signature followed by entries of a 17-byte header and their
 * data, so the offsets are worked out by hand. Reading gives an archive of entries plus the songs
 * among them. Edits mark entries or songs with replacements, and writing takes unchanged data from
 * the old file, then updates the same records to describe the new one. Fault injection and the
 * kernel copy switch are static state of SafeFileWriter, so tests that set them must also set them
 * back.
 */
#include "core/base/Error.h"
#include "core/base/Messages.h"
#include "core/base/SafeFileWriter.h"
#include "core/hog/HogArchive.h"
#include "core/hog/HogDocument.h"
#include "core/hog/HogEditing.h"
#include "core/hog/MusicEditing.h"
#include "core/music/HmpToMidi.h"
#include "core/music/MidiToHmp.h"

#include "common/TestSupport.h"
#include "core/music/TestSongs.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace zev {
namespace {

using test::Bytes;
using test::Cat;
using test::MakeHmp;
using test::MakeHog;
using test::MakeMidi;

const Bytes HmpEnd = {0x80, 0xFF, 0x2F, 0x00};
// A track's last event: delta time 0, then the end-of-track meta event FF 2F with length 0.
const Bytes MidiEnd = {0x00, 0xFF, 0x2F, 0x00};

// Builds a one-track HMP song that reads back with LengthSeconds equal to the argument. Tests give
// songs different lengths so that a mix-up between two of them shows.
Bytes Hmp(std::int32_t seconds) { return MakeHmp({{0, test::HmpNoteLasting(seconds)}}, seconds); }

// Gives each test its own temporary folder, so the fixed file names used below do not collide
// between tests.
class HogArchiveTest : public testing::Test {
protected:
    test::TempDir Dir;
    // Puts the bytes in the test's folder and returns the full path. Several tests call it again
    // with the same name and count on the old content being gone.
    std::string Write(const std::string& name, const Bytes& data)
    {
        const std::string p = Dir.File(name);
        test::WriteBytes(p, data);
        return p;
    }
};

TEST_F(HogArchiveTest, ReadsEntriesAndSongsInFileOrder)
{
    // The tempo event sets 0x0F4240 = 1,000,000 microseconds per quarter note, and the delta 83 60
    // is 3 * 128 + 96 = 480 ticks. At 120 ticks per quarter that makes 4 quarters of one second
    // each, hence the length of 4 expected below.
    const Bytes midi = MakeMidi(1, 120, {Cat({{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}, {0x83, 0x60, 0x90, 0x3C, 0x40}, MidiEnd})});
    const std::string path = Write("a.hog", MakeHog({{"text.txt", test::ToBytes("hello")},
                                                     {"game01.hmp", Hmp(42)},
                                                     {"Song.Hmq", Hmp(7)},
                                                     {"tune.MID", midi},
                                                     {"TEXT", {}}}));
    const HogArchive a = ReadHogArchive(path);
    ASSERT_EQ(a.Entries.size(), 5u);
    EXPECT_EQ(a.Entries[0]->Name, "text.txt");
    // An entry's Offset points at its data, not at its header: 3 signature bytes plus the first
    // 17-byte header give 20. The second entry follows the 5 bytes of "hello" and one more header,
    // at 42.
    EXPECT_EQ(a.Entries[0]->Offset, 3u + 17u);
    EXPECT_EQ(a.Entries[0]->Size, 5u);
    EXPECT_EQ(a.Entries[1]->Offset, 3u + 17u + 5u + 17u);
    EXPECT_TRUE(a.Entries[0]->RepFile.empty());
    // Three of the five entries become songs: the extensions hmp, Hmq and MID count whatever their
    // case, while text.txt and the name without an extension do not. Song indexes therefore differ
    // from entry indexes, and FindSongOfEntry has to bridge the two.
    ASSERT_EQ(a.Songs.size(), 3u);
    EXPECT_EQ(a.Songs[0]->Name, "game01.hmp");
    EXPECT_EQ(a.Songs[0]->LengthSeconds, 42u);
    EXPECT_EQ(a.Songs[0]->DataOffset, a.Entries[1]->Offset);
    EXPECT_EQ(a.Songs[1]->LengthSeconds, 7u);
    EXPECT_EQ(a.Songs[2]->LengthSeconds, 4u); // 480 ticks at 120 per second
    EXPECT_EQ(a.Songs[2]->Size, midi.size());
    EXPECT_EQ(FindSongOfEntry(*a.Entries[2], a.Songs), a.Songs[1].get());
    EXPECT_EQ(FindSongOfEntry(*a.Entries[0], a.Songs), nullptr);
    EXPECT_EQ(a.Entries[4]->Size, 0u);
}

TEST_F(HogArchiveTest, SignatureOnlyIsAnEmptyArchive)
{
    const HogArchive a = ReadHogArchive(Write("e.hog", test::ToBytes("DHF")));
    EXPECT_TRUE(a.Entries.empty());
    EXPECT_TRUE(a.Songs.empty());
    // The signature is compared with case, so "DHf" is refused, and so is a file too short to hold
    // it. LoadMainHog reports both as an empty optional instead of throwing.
    EXPECT_FALSE(LoadMainHog(Write("x.hog", test::ToBytes("DHf"))).has_value());
    EXPECT_FALSE(LoadMainHog(Write("y.hog", test::ToBytes("DH"))).has_value());
    EXPECT_TRUE(LoadMainHog(Dir.File("e.hog")).has_value());
}

TEST_F(HogArchiveTest, NamesAreComparedExactly)
{
    // Two names that differ only in case are two entries with two songs. The lengths 1 and 2 prove
    // that the lookup picks the right one, and the all-capitals name matches neither.
    HogArchive a = ReadHogArchive(Write("a.hog", MakeHog({{"Song.hmp", Hmp(1)}, {"song.hmp", Hmp(2)}})));
    ASSERT_EQ(a.Songs.size(), 2u);
    EXPECT_EQ(FindSongOfEntry(*a.Entries[1], a.Songs)->LengthSeconds, 2u);
    EXPECT_EQ(FindEntry(a.Entries, "SONG.HMP"), nullptr);
}

TEST_F(HogArchiveTest, MalformedArchivesGiveClearMessages)
{
    // Dropping the last byte leaves 9 of the 10 data bytes that the header promises. The error is
    // placed at offset 16, which is where the size field starts: 3 for the signature plus 13 for
    // the name.
    Bytes pastEnd = MakeHog({{"level.rdl", Bytes(10, 1)}});
    pastEnd.pop_back();
    // Thirteen letters fill the name field completely and leave no room for the zero that must end
    // the name.
    Bytes noZero = MakeHog({{"abcdefghijklm", {}}});
    Bytes shortSong = MakeHog({{"a.hmp", Bytes(20, 0)}}); // shorter than an HMP header: length 0
    const std::pair<Bytes, std::string> cases[] = {
        {Cat({test::ToBytes("DHF"), Bytes(10, 'a')}), "m.hog: entry header cut short at the end of the file (10 of 17 bytes) (offset 3)"},
        {pastEnd, "m.hog: entry \"level.rdl\" size 10 runs past the end of the file (offset 16)"},
        {noZero, "m.hog: entry name has no terminating zero within its 13 bytes (offset 3)"},
    };
    for (const auto& [bytes, message] : cases) {
        SCOPED_TRACE(message);
        try {
            ReadHogArchive(Write("m.hog", bytes));
            // Reached only when the read did not throw. Without it a reader that accepted the
            // broken file would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // A song too short for its header is no reason to refuse the archive. It stays in the song
    // list with length 0.
    EXPECT_EQ(ReadHogArchive(Write("s.hog", shortSong)).Songs.at(0)->LengthSeconds, 0u);
}

// A damaged archive gives the entries before its fault, whole and with their songs, and the fault
// as a failed read names it; an archive without a fault reads whole.
TEST_F(HogArchiveTest, TheReadableEntriesAreThoseBeforeTheFault)
{
    const Bytes whole = MakeHog({{"a.txt", test::ToBytes("abc")}, {"b.hmp", Hmp(3)}, {"c.rdl", Bytes(40, 7)}, {"d.txt", {1}}});
    // Taking off the last entry's 17-byte header and its single data byte gives the offset where
    // c.rdl's data ends. Cutting one byte before it damages c.rdl, and cutting 5 bytes after it
    // leaves a partial header of d.txt.
    const std::size_t cEnd = whole.size() - (17 + 1);
    struct Case {
        const char* Name;
        std::size_t Size;
        std::vector<std::string> Entries;
        std::string Fault;
    };
    const Case cases[] = {
        {"whole", whole.size(), {"a.txt", "b.hmp", "c.rdl", "d.txt"}, ""},
        {"c cut", cEnd - 1, {"a.txt", "b.hmp"}, "m.hog: entry \"c.rdl\" size 40 runs past the end of the file"},
        {"d's header cut", cEnd + 5, {"a.txt", "b.hmp", "c.rdl"}, "m.hog: entry header cut short at the end of the file (5 of 17 bytes)"},
        {"signature only", 3, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = Write("m.hog", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.Size)));
        const HogReading r = ReadReadableHogEntries(path);
        std::vector<std::string> names;
        for (const auto& e : r.Archive.Entries)
            names.push_back(e->Name);
        EXPECT_EQ(names, c.Entries);
        // The table leaves out the offset that ends the message, so only the beginning is
        // compared. With an empty expected fault this comparison holds for any text, which is why
        // the next check on emptiness is needed as well.
        EXPECT_EQ(r.Fault.substr(0, c.Fault.size()), c.Fault);
        EXPECT_EQ(r.Fault.empty(), c.Fault.empty());
        // The song b.hmp is the second entry, so it is present exactly in the cases that keep two
        // entries or more.
        if (c.Entries.size() >= 2) {
            ASSERT_EQ(r.Archive.Songs.size(), 1u);
            EXPECT_EQ(r.Archive.Songs[0]->LengthSeconds, 3u);
        }
        // What was read is exactly what the file holds: written out, it is the file up to the fault.
        HogArchive copy = ReadReadableHogEntries(path).Archive;
        // Writing updates the records it is given, so a second reading is used here and r keeps
        // the offsets of the damaged file. That file also serves as the source, since the entries
        // before the fault still point into it.
        WriteHogArchive(Dir.File("out.hog"), path, copy);
        // An archive without entries is just the signature. Each readable entry is then appended
        // from the undamaged image, starting 17 bytes before its data to take in the header.
        Bytes expected = MakeHog({});
        for (const auto& e : r.Archive.Entries)
            expected.insert(expected.end(), whole.begin() + e->Offset - 17, whole.begin() + e->Offset + e->Size);
        EXPECT_EQ(test::ReadBytes(Dir.File("out.hog")), expected);
    }
    // Tolerance covers faults in the entries only. A wrong signature still throws, because then
    // there is nothing to show that the file is an archive at all.
    EXPECT_THROW(ReadReadableHogEntries(Write("x.hog", test::ToBytes("DHX\0\0\0"))), FormatError);
}

// A damaged song entry lists with length 0 and one diagnostic naming it; the rest of the archive
// reads as before, and the archive rewrites byte for byte.
TEST_F(HogArchiveTest, ADamagedSongEntryDoesNotMakeTheArchiveUnreadable)
{
    // The first song is too short for a MIDI header. The second has 20 bytes, enough for the 14 of
    // the header, and so gets as far as the check of its first four. Both messages give offset 20,
    // where the entry's data begins in the archive.
    const std::pair<Bytes, std::string> cases[] = {
        {test::ToBytes("MThd"), "m.hog: bad.mid: MIDI file is shorter than its 14-byte header (4 bytes) (offset 20)"},
        {Bytes(20, 'x'), "m.hog: bad.mid: MIDI file does not begin with \"MThd\" (offset 20)"},
    };
    for (const auto& [song, message] : cases) {
        SCOPED_TRACE(message);
        const Bytes original = MakeHog({{"bad.mid", song}, {"a.txt", test::ToBytes("abc")}, {"b.hmp", Hmp(3)}});
        const std::string path = Write("m.hog", original);
        RecordingMessages messages;
        // The recorder has to be in place before the archive is read, since the diagnostic is sent
        // during the read. The scope is declared after the recorder and so ends before it.
        ScopedMessages scope(messages);
        HogArchive a = ReadHogArchive(path);
        ASSERT_EQ(a.Entries.size(), 3u);
        ASSERT_EQ(a.Songs.size(), 2u);
        EXPECT_EQ(a.Songs[0]->LengthSeconds, 0u);
        EXPECT_EQ(a.Songs[1]->LengthSeconds, 3u);
        // Comparing the whole list also proves that the healthy song and the text entry caused no
        // message.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{message + "; the song is listed with length 0"});
        WriteHogArchive(Dir.File("out.hog"), path, a);
        EXPECT_EQ(test::ReadBytes(Dir.File("out.hog")), original);
    }
}

TEST_F(HogArchiveTest, UnchangedArchiveRewritesByteIdentical)
{
    // The song already carries its 400 trailing zeros. An unchanged song entry is copied as it
    // stands, so a rewrite must not add another 400.
    const Bytes original = MakeHog({{"a.txt", test::ToBytes("abc")}, {"b.hmp", Cat({Hmp(3), Bytes(400, 0)})}, {"c", {}}});
    const std::string src = Write("src.hog", original);
    HogArchive a = ReadHogArchive(src);
    std::vector<std::size_t> seen;
    WriteHogArchive(Dir.File("out.hog"), src, a, [&](std::size_t i) { seen.push_back(i); });
    EXPECT_EQ(test::ReadBytes(Dir.File("out.hog")), original);
    // Progress is reported for indexes that are multiples of five, so an archive of three entries
    // reports index 0 alone.
    EXPECT_EQ(seen, (std::vector<std::size_t>{0}));
}

TEST_F(HogArchiveTest, ManySmallAndSomeLargeEntriesRewriteByteIdentical)
{
    // Entries of every size around the reader's and writer's block sizes, headers across block edges.
    std::vector<std::pair<std::string, Bytes>> entries;
    // Sizes run from 0 to 12 bytes, so the entries are 17 to 29 bytes long and their headers land
    // at many different positions within a block. The zero-sized ones put two headers directly
    // next to each other.
    for (std::size_t i = 0; i < 1500; ++i)
        entries.push_back({"s" + std::to_string(i), Bytes(i % 13, static_cast<std::uint8_t>(i))});
    // One byte below, exactly at and one byte above 16384 and 1048576, the places where an
    // off-by-one in block handling would show.
    for (std::size_t size : {16383u, 16384u, 16385u, 1048575u, 1048576u, 1048577u})
        entries.push_back({"b" + std::to_string(size), Bytes(size, static_cast<std::uint8_t>(size))});
    entries.push_back({"tail", test::ToBytes("end")});
    const Bytes original = MakeHog(entries);
    const std::string src = Write("many.hog", original);
    HogArchive a = ReadHogArchive(src);
    ASSERT_EQ(a.Entries.size(), entries.size());
    WriteHogArchive(Dir.File("out.hog"), src, a);
    EXPECT_TRUE(test::ReadBytes(Dir.File("out.hog")) == original);
}

// Unchanged entries that follow one another in the old file are copied as one range; deleting,
// moving and replacing entries breaks the runs. Both with the kernel's copy and without it.
TEST_F(HogArchiveTest, EditedArchivesCopyTheRunsBetweenEditsExactly)
{
    // The switch is static and would outlast the test, so a destructor turns kernel copying back
    // on. This also works when a fatal assertion leaves the test early.
    struct KernelCopyOn {
        ~KernelCopyOn() { SafeFileWriter::RefuseKernelCopy(false); }
    } on;
    std::vector<std::pair<std::string, Bytes>> entries;
    // Entries 0, 3, 6 and 9 have about 70000 bytes and the others 6 to 13, so the copied runs mix
    // large and tiny entries.
    for (std::size_t i = 0; i < 10; ++i)
        entries.push_back({"e" + std::to_string(i), Bytes(i % 3 == 0 ? 70000 + i : 5 + i, static_cast<std::uint8_t>(i))});
    const std::string rep = Write("rep.bin", test::ToBytes("replaced"));
    for (const bool refuse : {false, true}) {
        SafeFileWriter::RefuseKernelCopy(refuse);
        const std::string src = Write("edit.hog", MakeHog(entries));
        HogArchive a = ReadHogArchive(src);
        // After this erase the indexes shift, so index 4 is e5 and index 7 is e8. The final order
        // is e8, e1, e2, e4, the replaced e5, e6, e7, e0, e9. Only e1 with e2 and e6 with e7 are
        // still neighbours in the old file; the rest stand alone.
        a.Entries.erase(a.Entries.begin() + 3);          // e3 gone
        a.Entries[4]->RepFile = rep;                      // e5 replaced
        // Size must be set together with RepFile when this is done by hand, because the writer
        // takes that many bytes from the file. "replaced" has 8.
        a.Entries[4]->Size = 8;
        std::swap(a.Entries[0], a.Entries[7]);            // e8 first, e0 in its place
        auto expected = entries;
        expected.erase(expected.begin() + 3);
        expected[4].second = test::ToBytes("replaced");
        std::swap(expected[0], expected[7]);
        // The archive is both source and target, so the old data must stay readable until the new
        // file is complete. It is also why the loop writes edit.hog afresh on each pass.
        WriteHogArchive(src, src, a);
        EXPECT_TRUE(test::ReadBytes(src) == MakeHog(expected)) << (refuse ? "refused" : "kernel");
        const HogArchive again = ReadHogArchive(src);
        ASSERT_EQ(again.Entries.size(), a.Entries.size());
        for (std::size_t i = 0; i < a.Entries.size(); ++i) {
            // The records changed by the write must equal those of a fresh read, or a second save
            // from the same archive would copy from wrong offsets.
            EXPECT_EQ(again.Entries[i]->Name, a.Entries[i]->Name);
            EXPECT_EQ(again.Entries[i]->Offset, a.Entries[i]->Offset);
        }
    }
}

// Lookups by name go through an index kept in step with adds, replacements, deletions and pastes;
// a change it did not see (an element replaced in place) makes it rebuild, never answer stale.
TEST_F(HogArchiveTest, TheNameIndexFollowsEveryEdit)
{
    const std::string src = Write("idx.hog", MakeHog({{"a.txt", test::ToBytes("a")},
                                                      {"Dup.txt", test::ToBytes("1")},
                                                      {"dup.txt", test::ToBytes("2")},
                                                      {"same", test::ToBytes("x")},
                                                      {"same", test::ToBytes("y")},
                                                      {"game01.hmp", Hmp(1)}}));
    HogDocument doc;
    doc.Archive = ReadHogArchive(src);
    HogArchive& a = doc.Archive;
    // A reference to the live list, not a copy, so the lookups below see each edit made through
    // the archive.
    const HogEntryList& entries = a.Entries;
    // Exact names, the first in file order among equals, and the palette lookup without case.
    EXPECT_EQ(FindEntry(entries, "dup.txt"), entries[2].get());
    EXPECT_EQ(FindEntry(entries, "Dup.txt"), entries[1].get());
    EXPECT_EQ(FindEntry(entries, "DUP.TXT"), nullptr);
    EXPECT_EQ(FindEntry(entries, "A.TXT"), nullptr);
    EXPECT_EQ(FindEntry(entries, "same"), entries[3].get());
    EXPECT_EQ(FindEntry(entries, "missing"), nullptr);

    // Many adds build the index once.
    const std::size_t builds = entries.IndexBuilds();
    for (int i = 0; i < 300; ++i) {
        const std::string file = Write("f" + std::to_string(i) + ".txt", test::ToBytes(std::to_string(i)));
        const HogAddResult r = AddOrReplaceHogEntry(a, file);
        ASSERT_TRUE(r.Added);
        ASSERT_EQ(FindEntry(entries, "f" + std::to_string(i) + ".txt"), r.Entry);
    }
    EXPECT_LE(entries.IndexBuilds(), builds + 1);
    // Replacing keeps the entry; deleting removes only that one.
    const HogAddResult again = AddOrReplaceHogEntry(a, Dir.File("f7.txt"));
    EXPECT_FALSE(again.Added);
    EXPECT_EQ(FindEntry(entries, "f7.txt"), again.Entry);
    // The second "same" moves from index 3 to index 3 after the removal of its twin, and the name
    // must now lead to it. Its offset is compared with entry 4 of the file on disk, which still
    // has the original order because nothing has been saved.
    DeleteHogEntry(a, 3); // the first "same"
    EXPECT_EQ(FindEntry(entries, "same"), entries[3].get());
    EXPECT_EQ(entries[3]->Offset, ReadHogArchive(src).Entries[4]->Offset);
    // Removing index 1 moves dup.txt from 2 to 1. An index that kept old positions would now
    // return its neighbour.
    DeleteHogEntry(a, 1); // "Dup.txt"
    EXPECT_EQ(FindEntry(entries, "Dup.txt"), nullptr);
    EXPECT_EQ(FindEntry(entries, "dup.txt"), entries[1].get());
    // A pasted song takes the place of the entry of its name.
    SongCopies copies;
    // The copy is made with the archive's path, because a song without a replacement has its bytes
    // in that file.
    copies.push_back(Music::CreateCopy(*a.Songs[0], src));
    // Kept for a null check alone. The paste destroys this entry, so the pointer must not be
    // followed afterwards.
    const HogEntry* old = FindEntry(entries, "game01.hmp");
    PasteHogSongs(doc, std::move(copies));
    const HogEntry* pasted = FindEntry(entries, "game01.hmp");
    ASSERT_NE(pasted, nullptr);
    // The old entry went (an allocator may give its address to the new one, so names are counted).
    EXPECT_NE(old, nullptr);
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e->Name == "game01.hmp"; }), 1);
    // The paste removes the old entry and appends the new one, so the song ends up last in the
    // file order instead of at its former position.
    EXPECT_EQ(pasted, entries.back().get());
    // An element replaced in place is found after it.
    a.Entries[0] = std::make_unique<HogEntry>("b.txt", 1, 0);
    EXPECT_EQ(FindEntry(entries, "a.txt"), nullptr);
    EXPECT_EQ(FindEntry(entries, "b.txt"), entries[0].get());
}

// The songs are found through an index too, in step with adding, replacing, deleting and pasting
// songs; a song shares its entry's name exactly.
TEST_F(HogArchiveTest, TheSongIndexFollowsEveryEdit)
{
    const std::string src = Write("songs.hog", MakeHog({{"a.txt", test::ToBytes("a")}, {"game01.hmp", Hmp(1)}}));
    HogArchive a = ReadHogArchive(src);
    const SongList& songs = a.Songs;
    ASSERT_NE(songs.Find("game01.hmp"), nullptr);
    EXPECT_EQ(FindSongOfEntry(*FindEntry(a.Entries, "game01.hmp"), songs), songs.Find("game01.hmp"));
    EXPECT_EQ(songs.Find("GAME01.HMP"), nullptr);
    EXPECT_EQ(songs.FindNoCase("GAME01.HMP"), songs.Find("game01.hmp"));

    // The same bound as for the entry index: fifty adds with lookups in between may cost one more
    // build at most.
    const std::size_t builds = songs.IndexBuilds();
    for (int i = 0; i < 50; ++i) {
        const std::string name = "s" + std::to_string(i) + ".hmp";
        // The lengths start at 2, so none of the added songs has the 1 second of game01.hmp.
        AddOrReplaceHogEntry(a, Write(name, Hmp(i + 2)));
        const Music* song = songs.Find(name);
        ASSERT_NE(song, nullptr) << name;
        EXPECT_EQ(FindSongOfEntry(*FindEntry(a.Entries, name), songs), song);
    }
    EXPECT_LE(songs.IndexBuilds(), builds + 1);
    // Replacing keeps the record and gives it the new song.
    const Music* before = songs.Find("s3.hmp");
    AddOrReplaceHogEntry(a, Write("s3.hmp", Hmp(99)));
    EXPECT_EQ(songs.Find("s3.hmp"), before);
    // Read through the pointer obtained before the replacement, which stays valid because the
    // Music object is updated and not exchanged.
    EXPECT_EQ(before->LengthSeconds, 99u);
    // Deleting the entry takes its song.
    const HogEntryList& entries = a.Entries;
    // DeleteHogEntry takes a position, so the name is first turned into an index.
    const auto at = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e->Name == "s5.hmp"; });
    DeleteHogEntry(a, static_cast<std::size_t>(at - entries.begin()));
    EXPECT_EQ(songs.Find("s5.hmp"), nullptr);
    EXPECT_EQ(FindEntry(entries, "s5.hmp"), nullptr);
    // The Music Manager's delete and paste.
    DeleteSongs(a, {songs.Find("s7.hmp")});
    EXPECT_EQ(songs.Find("s7.hmp"), nullptr);
    EXPECT_EQ(FindEntry(entries, "s7.hmp"), nullptr);
    const SongCopies clip = CopySongs({songs.Find("s9.hmp")}, src);
    const Music* old = songs.Find("s9.hmp");
    PasteSongs(a, clip);
    const Music* pasted = songs.Find("s9.hmp");
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, old);
    // Unlike a replacement by file, which keeps the record, a paste drops the old song and appends
    // a new one. The total is unaffected, as one goes and one comes.
    EXPECT_EQ(pasted, songs.back().get());
    EXPECT_EQ(FindSongOfEntry(*FindEntry(entries, "s9.hmp"), songs), pasted);
    EXPECT_EQ(a.Songs.size(), 49u); // game01 + 50 - s5 - s7
}

TEST_F(HogArchiveTest, ProgressAfterEveryFifthEntry)
{
    std::vector<std::pair<std::string, Bytes>> entries;
    for (int i = 0; i < 12; ++i)
        entries.push_back({"e" + std::to_string(i), Bytes(1, static_cast<std::uint8_t>(i))});
    const std::string src = Write("p.hog", MakeHog(entries));
    HogArchive a = ReadHogArchive(src);
    std::vector<std::size_t> seen;
    WriteHogArchive(src, src, a, [&](std::size_t i) { seen.push_back(i); }); // over itself
    // Twelve entries have indexes 0 to 11, so the reports come at 0, 5 and 10, with none for the
    // end.
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 5, 10}));
    EXPECT_EQ(test::ReadBytes(src), MakeHog(entries));
}

TEST_F(HogArchiveTest, ReplacementsAreWrittenAndThenConsumed)
{
    const std::string src = Write("src.hog", MakeHog({{"a.txt", test::ToBytes("old")},
                                                      {"game01.hmp", Hmp(1)},
                                                      {"tune.mid", MakeMidi(1, 96, {MidiEnd})}}));
    HogArchive a = ReadHogArchive(src);
    const std::string rep = Write("new.txt", test::ToBytes("brand new"));
    // Three kinds of replacement follow: a file on disk for the text, an HMP held by its song with
    // the entry marked by DummyRepFile, and a MIDI held by its song with no mark on the entry. The
    // writer must honour all three.
    a.Entries[0]->RepFile = rep;
    a.Entries[0]->Size = 9;
    const Bytes hmp = Hmp(9);
    a.Songs[0]->ReplacementHmp = std::make_unique<HmpFile>(HmpFile::FromBytes(hmp));
    a.Entries[1]->RepFile = std::string(DummyRepFile);
    const Bytes midi = MakeMidi(1, 96, {Cat({{0x00, 0x90, 0x3C, 0x40}, MidiEnd})});
    a.Songs[1]->ReplacementMidi = std::make_unique<MidiFile>(MidiFile::FromBytes(midi));

    const std::string out = Dir.File("out.hog");
    WriteHogArchive(out, src, a);
    // The HMP song is followed by 400 zero bytes in the archive and the MIDI song by none.
    const Bytes expected = MakeHog({{"a.txt", test::ToBytes("brand new")}, {"game01.hmp", Cat({hmp, Bytes(400, 0)})}, {"tune.mid", midi}});
    EXPECT_EQ(test::ReadBytes(out), expected);
    // Every record now describes the new file.
    EXPECT_EQ(a.Entries[1]->Size, hmp.size() + 400);
    EXPECT_EQ(a.Entries[2]->Size, midi.size());
    // Cleared marks matter for the next save: the data is now in the archive, and a mark left
    // behind would send the writer back to a file that may have changed or gone.
    for (const auto& e : a.Entries)
        EXPECT_TRUE(e->RepFile.empty());
    EXPECT_FALSE(a.Songs[0]->HasReplacement());
    EXPECT_FALSE(a.Songs[1]->HasReplacement());
    EXPECT_EQ(a.Songs[0]->DataOffset, a.Entries[1]->Offset);
    const HogArchive again = ReadHogArchive(out);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again.Entries[i]->Offset, a.Entries[i]->Offset);
        EXPECT_EQ(again.Entries[i]->Size, a.Entries[i]->Size);
    }
    // The zeros after the song do not disturb its length when it is read back.
    EXPECT_EQ(again.Songs[0]->LengthSeconds, 9u);
}

TEST_F(HogArchiveTest, SongReplacementSizes)
{
    // An HMP replacement of 10 000 bytes is stored as 10 400 with 400 zeros; a MIDI one of 5 000 as 5 000.
    HmpFile hmp = HmpFile::FromBytes(Hmp(1));
    // The sizes must agree with one another for a total of 10000: 776 + 12 + 9212 data bytes. The
    // HMP track's Length is 9224, as it counts the 12 bytes in front of the data.
    hmp.Tracks[0].Data.resize(10000 - 776 - 12, 0x42);
    hmp.Tracks[0].Length = 10000 - 776;
    hmp.TotalLength = 10000;
    MidiFile mid = MidiFile::FromBytes(MakeMidi(1, 96, {MidiEnd}));
    // A MIDI file has a 14-byte header and 8 bytes before each track's data, which leaves 4978 for
    // a total of 5000. Here Length counts the data alone, unlike in the HMP track above.
    mid.Tracks[0].Data.resize(5000 - 14 - 8, 0x42);
    mid.Tracks[0].Length = 5000 - 14 - 8;
    mid.TotalLength = 5000;
    HogArchive a;
    // The capital extension checks that b.MID is still treated as MIDI and gets no padding. Both
    // entries start with size 0, and the write fills in the real sizes from the songs.
    for (const char* name : {"a.hmp", "b.MID"}) {
        a.Entries.push_back(std::make_unique<HogEntry>(name, 0, 0));
        a.Entries.back()->RepFile = "dummy";
        a.Songs.push_back(std::make_unique<Music>(name));
    }
    a.Songs[0]->ReplacementHmp = std::make_unique<HmpFile>(hmp);
    a.Songs[1]->ReplacementMidi = std::make_unique<MidiFile>(mid);
    WriteHogArchive(Dir.File("sizes.hog"), "", a);
    EXPECT_EQ(a.Entries[0]->Size, 10400u);
    EXPECT_EQ(a.Entries[1]->Size, 5000u);
    const Bytes file = test::ReadBytes(Dir.File("sizes.hog"));
    ASSERT_EQ(file.size(), 3u + 17u + 10400u + 17u + 5000u);
    // The first entry's data starts at 20, so its song ends at 10020 and the padding runs from
    // there to 10420.
    EXPECT_TRUE(std::all_of(file.begin() + 20 + 10000, file.begin() + 20 + 10400, [](std::uint8_t b) { return b == 0; }));
}

TEST_F(HogArchiveTest, AFailedWriteLeavesEveryRecordAsBefore)
{
    // Big entries make the writer write in several pieces; every one of them fails once.
    const Bytes big(3u << 20, 0x5A);
    const std::string src = Write("src.hog", MakeHog({{"a.txt", test::ToBytes("old")}, {"big.dat", big}, {"game01.hmp", Hmp(1)}}));
    const Bytes before = test::ReadBytes(src);
    // Each attempt needs the same starting state with pending replacements, so it is set up anew
    // on a freshly read archive.
    auto prepare = [&](HogArchive& a) {
        a.Entries[0]->RepFile = Write("r.txt", test::ToBytes("new!"));
        a.Entries[0]->Size = 4;
        a.Songs[0]->ReplacementHmp = std::make_unique<HmpFile>(HmpFile::FromBytes(Hmp(5)));
        a.Entries[2]->RepFile = std::string(DummyRepFile);
    };
    std::uint64_t writes = 0;
    {
        HogArchive a = ReadHogArchive(src);
        prepare(a);
        // Zero switches the failure off and restarts the count. This trial run succeeds and tells
        // how many writes one save takes, so the loop below can fail each of them once. It goes to
        // another file to leave the source as it was.
        SafeFileWriter::FailAtWrite(0);
        WriteHogArchive(Dir.File("count.hog"), src, a);
        writes = SafeFileWriter::WritesSeen();
    }
    // Guards the test itself: with too few writes the loop would hardly cover the middle of a
    // save.
    ASSERT_GE(writes, 4u);
    for (std::uint64_t failAt = 1; failAt <= writes; ++failAt) {
        SCOPED_TRACE(failAt);
        HogArchive a = ReadHogArchive(src);
        prepare(a);
        // Noted before the attempt. The writer works out new offsets as it goes, and these must
        // not reach the records unless the whole save succeeds.
        const std::uint32_t off0 = a.Entries[0]->Offset, off2 = a.Entries[2]->Offset;
        SafeFileWriter::FailAtWrite(failAt);
        EXPECT_THROW(WriteHogArchive(src, src, a), IoError);
        // The setting is static, so it is reset at once and cannot spill over into the next pass
        // or another test.
        SafeFileWriter::FailAtWrite(0);
        EXPECT_EQ(test::ReadBytes(src), before);
        EXPECT_EQ(a.Entries[0]->Offset, off0);
        EXPECT_EQ(a.Entries[2]->Offset, off2);
        EXPECT_EQ(a.Entries[0]->RepFile, Dir.File("r.txt"));
        EXPECT_EQ(a.Entries[2]->RepFile, "dummy");
        // The pending replacement must survive the failure. It may be the sole copy of the new
        // song, and a later save needs it.
        EXPECT_TRUE(a.Songs[0]->ReplacementHmp);
        EXPECT_EQ(a.Songs[0]->DataOffset, off2);
    }
}

// The rebuild copies the file while it reads the entries: what it writes and returns is what
// reading and then writing give, from another file or in place, with the kernel's copy or without.
TEST_F(HogArchiveTest, RebuildGivesWhatReadingThenWritingGives)
{
    std::vector<std::pair<std::string, Bytes>> many;
    for (std::size_t i = 0; i < 300; ++i)
        many.push_back({"s" + std::to_string(i), Bytes(i % 7, static_cast<std::uint8_t>(i))});
    // Five bytes more than 1 MiB, so the large entry does not end on a round block size, and a
    // song with padding still follows it.
    many.push_back({"big.dat", Bytes((1u << 20) + 5, 0xA5)});
    many.push_back({"game01.hmp", Cat({Hmp(3), Bytes(400, 0)})});
    const std::pair<std::string, Bytes> cases[] = {
        {"signature only", test::ToBytes("DHF")},
        {"songs and texts", MakeHog({{"a.txt", test::ToBytes("abc")}, {"b.hmp", Cat({Hmp(3), Bytes(400, 0)})}, {"c", {}}})},
        {"many small, one large", MakeHog(many)},
    };
    struct KernelCopyOn {
        ~KernelCopyOn() { SafeFileWriter::RefuseKernelCopy(false); }
    } restore;
    for (const bool refuse : {false, true}) {
        SafeFileWriter::RefuseKernelCopy(refuse);
        for (const auto& [what, original] : cases) {
            SCOPED_TRACE(what + (refuse ? ", copied by reading" : ""));
            const std::string src = Write("src.hog", original);
            HogArchive expected = ReadHogArchive(src);
            // Reading and then writing sets the standard. The write also updates the records in
            // expected, which are compared with those returned by the rebuild.
            WriteHogArchive(Dir.File("written.hog"), src, expected);
            // Into a new file, over itself, and with a progress report (the copy in steps).
            for (const auto& [target, report] : {std::pair{Dir.File("out.hog"), false}, std::pair{src, false},
                                                  std::pair{Dir.File("out.hog"), true}}) {
                std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
                const HogCopyProgress progress = [&](std::uint64_t done, std::uint64_t total) {
                    reports.emplace_back(done, total);
                };
                const HogArchive a = RebuildHogArchive(src, target, report ? progress : HogCopyProgress{});
                EXPECT_TRUE(test::ReadBytes(target) == original);
                if (report) {
                    ASSERT_FALSE(reports.empty());
                    // The last report must be the full size out of the full size. The sort check
                    // after it compares pairs by the amount done first, so progress must not go
                    // backwards.
                    EXPECT_EQ(reports.back(), std::pair(std::uint64_t{original.size()}, std::uint64_t{original.size()}));
                    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
                } else {
                    EXPECT_TRUE(reports.empty());
                }
                ASSERT_EQ(a.Entries.size(), expected.Entries.size());
                for (std::size_t i = 0; i < a.Entries.size(); ++i) {
                    EXPECT_EQ(a.Entries[i]->Name, expected.Entries[i]->Name);
                    EXPECT_EQ(a.Entries[i]->Offset, expected.Entries[i]->Offset);
                    EXPECT_EQ(a.Entries[i]->Size, expected.Entries[i]->Size);
                }
                ASSERT_EQ(a.Songs.size(), expected.Songs.size());
                for (std::size_t i = 0; i < a.Songs.size(); ++i)
                    EXPECT_EQ(a.Songs[i]->DataOffset, expected.Songs[i]->DataOffset);
            }
            EXPECT_TRUE(test::ReadBytes(Dir.File("written.hog")) == original);
        }
    }
    // Scratch files made next to the targets must be gone. Listing the folder catches one under
    // any name.
    std::vector<std::string> left = test::ListDir(Dir.Path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"out.hog", "src.hog", "written.hog"}));
}

// A broken archive is reported as reading it reports it, even where the new file could not be
// made either; nothing is left of the copy, and an old file under the new name stays as it was.
TEST_F(HogArchiveTest, RebuildOfABrokenArchiveReportsItAndLeavesNothing)
{
    Bytes pastEnd = MakeHog({{"level.rdl", Bytes(100000, 1)}});
    pastEnd.pop_back();
    // Large intact entries come first in two cases, so the fault lies far into the file: 20 +
    // 200000 and 20 + 70000. In the last case the second image's own signature is read as part of
    // a name: the 13 bytes "DHFabcdefghij" hold no zero.
    const std::pair<Bytes, std::string> cases[] = {
        {Cat({MakeHog({{"big.dat", Bytes(200000, 2)}}), Bytes(10, 'a')}),
         "m.hog: entry header cut short at the end of the file (10 of 17 bytes) (offset 200 020)"},
        {pastEnd, "m.hog: entry \"level.rdl\" size 100 000 runs past the end of the file (offset 16)"},
        {Cat({MakeHog({{"big.dat", Bytes(70000, 3)}}), MakeHog({{"abcdefghijklm", {}}})}),
         "m.hog: entry name has no terminating zero within its 13 bytes (offset 70 020)"},
    };
    for (const auto& [bytes, message] : cases) {
        // The second target lies in a folder that does not exist. The FormatError about the source
        // must win there over the error of creating the file, so both targets expect the same
        // message.
        for (const std::string& target : {Dir.File("old.hog"), Dir.File("no such folder/new.hog")}) {
            SCOPED_TRACE(message + " into " + target);
            const std::string src = Write("m.hog", bytes);
            Write("old.hog", test::ToBytes("old file"));
            try {
                RebuildHogArchive(src, target);
                ADD_FAILURE() << "no error";
            } catch (const FormatError& e) {
                EXPECT_EQ(std::string(e.what()), message);
            }
            EXPECT_EQ(test::ReadBytes(Dir.File("old.hog")), test::ToBytes("old file"));
            std::vector<std::string> left = test::ListDir(Dir.Path());
            std::sort(left.begin(), left.end());
            EXPECT_EQ(left, (std::vector<std::string>{"m.hog", "old.hog"}));
        }
    }
}

// Every write of the rebuild failing once in turn: an IoError, the old file under the new name and
// the source as they were, no scratch file left. A folder that is not there is an IoError too.
TEST_F(HogArchiveTest, AFailedRebuildLeavesTheFilesAsTheyWere)
{
    const Bytes original = MakeHog({{"a.txt", test::ToBytes("abc")}, {"big.dat", Bytes(3u << 20, 0x5A)}});
    const std::string src = Write("src.hog", original);
    SafeFileWriter::FailAtWrite(0);
    // The trial run counts the writes of one successful rebuild, as in the test of failed saves.
    RebuildHogArchive(src, Dir.File("count.hog"));
    const std::uint64_t writes = SafeFileWriter::WritesSeen();
    ASSERT_GE(writes, 2u);
    for (std::uint64_t failAt = 1; failAt <= writes; ++failAt) {
        SCOPED_TRACE(failAt);
        // Put back before the failure is armed, so the target has known content that a failed
        // rebuild must leave alone.
        Write("count.hog", test::ToBytes("old file"));
        SafeFileWriter::FailAtWrite(failAt);
        EXPECT_THROW(RebuildHogArchive(src, Dir.File("count.hog")), IoError);
        SafeFileWriter::FailAtWrite(0);
        EXPECT_EQ(test::ReadBytes(Dir.File("count.hog")), test::ToBytes("old file"));
        EXPECT_TRUE(test::ReadBytes(src) == original);
        std::vector<std::string> left = test::ListDir(Dir.Path());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"count.hog", "src.hog"}));
    }
    // The source is intact here, so no FormatError comes first and the missing folder is what gets
    // reported.
    EXPECT_THROW(RebuildHogArchive(src, Dir.File("no such folder/new.hog")), IoError);
}

TEST_F(HogArchiveTest, UntitledArchiveNeedsReplacementsForEveryEntry)
{
    HogArchive a;
    // The arguments are name, size and offset. The size 3 matches the bytes of "lvl", and the
    // offset has no meaning until the archive is written.
    a.Entries.push_back(std::make_unique<HogEntry>("a.rdl", 3, 0));
    a.Entries[0]->RepFile = Write("a.rdl", test::ToBytes("lvl"));
    WriteHogArchive(Dir.File("new.hog"), "", a);
    EXPECT_EQ(test::ReadBytes(Dir.File("new.hog")), MakeHog({{"a.rdl", test::ToBytes("lvl")}}));
    // This entry has neither a replacement nor an old archive to come from. The write must refuse
    // it and leave no file behind, even though the first entry could be written.
    a.Entries.push_back(std::make_unique<HogEntry>("b.rdl", 3, 0));
    EXPECT_THROW(WriteHogArchive(Dir.File("new2.hog"), "", a), FormatError);
    EXPECT_FALSE(IsRegularFile(Dir.File("new2.hog")));
}

TEST_F(HogArchiveTest, PaletteEntryIsFoundUpperCased)
{
    HogArchive a;
    a.Entries.push_back(std::make_unique<HogEntry>("other.256", 1, 0));
    a.Entries.push_back(std::make_unique<HogEntry>("GroupA.256", 9472, 0));
    // The folder and the .pig extension are dropped, .256 is added, and the result is compared
    // without case: "/games/d2/groupa.pig" matches GroupA.256.
    EXPECT_EQ(FindPaletteEntry(a.Entries, "/games/d2/groupa.pig"), a.Entries[1].get());
    EXPECT_EQ(FindPaletteEntry(a.Entries, "GROUPA.PIG"), a.Entries[1].get());
    EXPECT_EQ(FindPaletteEntry(a.Entries, "d2demo.pig"), nullptr);
    a.Entries.push_back(std::make_unique<HogEntry>("test.dat.256", 1, 0));
    a.Entries.push_back(std::make_unique<HogEntry>("test.256", 1, 0));
    // A .dat extension is not dropped, so the name sought is test.dat.256 and not the test.256
    // that follows it.
    EXPECT_EQ(FindPaletteEntry(a.Entries, "test.dat"), a.Entries[2].get());
    EXPECT_EQ(FindPaletteEntry(a.Entries, "GroupA.Pig"), a.Entries[1].get());
}

TEST(HogListLine, ColumnsAndAlignment)
{
    struct Case {
        const char* Name;
        std::uint32_t Size;
        bool Replaced;
        const char* Line;
    };
    // The columns are extension, name, size and an R for a replaced entry. In these rows the tabs
    // before the size and its digits add up to seven: 123 has four tabs, 123456 one and 10 five.
    // The extension keeps its case, and the column stays empty for a name without one and for the
    // two-letter .ab.
    const Case cases[] = {
        {"level1.rdl", 123, false, "rdl\tlevel1.rdl\t\t\t\t123\t"},
        {"big.hmp", 123456, true, "hmp\tbig.hmp\t123456\tR"},
        {"TEXT", 5, false, "\tTEXT\t\t\t\t\t\t5\t"},
        {"a.Rdl", 0, false, "Rdl\ta.Rdl\t\t\t\t\t\t0\t"},
        {"x.ab", 10, false, "\tx.ab\t\t\t\t\t10\t"},
    };
    for (const auto& c : cases) {
        HogEntry e(c.Name, c.Size, 0);
        if (c.Replaced)
            e.RepFile = "/x";
        EXPECT_EQ(FormatHogListLine(e), c.Line) << c.Name;
    }
}

TEST(HogDirEntry, NameIsCutTo12)
{
    // The constructor cuts quietly to 12 characters, and the 13th byte of NameZ holds the
    // terminating zero. Files chosen by a user are checked by HogEntryNameOf first, which throws
    // instead.
    HogEntry e("abcdefghijklmnop", 1, 2);
    EXPECT_EQ(e.Name, "abcdefghijkl");
    EXPECT_EQ(std::string(e.NameZ.data()), "abcdefghijkl");
    EXPECT_EQ(e.NameZ[12], 0);
}

TEST_F(HogArchiveTest, NamesThatDoNotFitAnEntryAreRefusedNotCut)
{
    HogArchive a;
    std::vector<std::string> levels;
    const std::string twelve = Write("ABCDEFGH.RDL", {1});
    // Twelve characters including the dot are the longest name accepted, and it is lower-cased on
    // the way in.
    EXPECT_EQ(HogEntryNameOf(twelve), "abcdefgh.rdl");
    const std::string thirteen = Write("abcdefghi.rdl", {1});
    try {
        AddOrReplaceHogEntry(a, thirteen, &levels);
        FAIL() << "a 13-character name was taken";
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), "abcdefghi.rdl: the name has 13 characters, but a HOG entry name holds at "
                                         "most 12 (an 8.3 name such as level01.rdl); rename the file and add it again");
    }
    // A path that ends in a separator has no file name left to use.
    EXPECT_THROW(HogEntryNameOf(Dir.Path() + "/"), FormatError);
#ifdef _WIN32
    EXPECT_EQ(HogEntryNameOf("a\\b.txt"), "b.txt"); // there the backslash ends a folder's name
#else
    // Here a backslash is an ordinary character of the file name, not a separator, and a name that
    // contains one is refused.
    EXPECT_THROW(HogEntryNameOf("a\\b.txt"), FormatError);
#endif
    // The name is checked before anything is changed, so a refused file leaves neither an entry
    // nor a level behind.
    EXPECT_TRUE(a.Entries.empty());
    EXPECT_TRUE(levels.empty());
}

TEST_F(HogArchiveTest, AddReplaceAndDeleteFollowTheManagerRules)
{
    const std::string src = Write("doc.hog", MakeHog({{"a.txt", test::ToBytes("abc")}, {"game01.hmp", Hmp(1)}}));
    HogArchive a = ReadHogArchive(src);
    std::vector<std::string> levels = {"other.rdl"};

    // A level in capitals becomes a lower-case entry and joins the level list.
    const std::string lvl = Write("LEVEL01.RDL", test::ToBytes("level"));
    HogAddResult r = AddOrReplaceHogEntry(a, lvl, &levels);
    EXPECT_TRUE(r.Added);
    EXPECT_EQ(r.Entry->Name, "level01.rdl");
    EXPECT_EQ(r.Entry->RepFile, lvl);
    // An added entry has no place in the archive file yet. Its data comes from RepFile until a
    // save gives it an offset.
    EXPECT_EQ(r.Entry->Offset, 0u);
    EXPECT_EQ(levels, (std::vector<std::string>{"other.rdl", "level01.rdl"}));
    // This counts level entries in the archive and not the names in the list, where other.rdl has
    // no entry here.
    EXPECT_EQ(CountLevels(a.Entries), 1u);

    // A name equal to an existing entry after lower-casing replaces it in place.
    const std::string txt = Write("A.TXT", test::ToBytes("longer text"));
    r = AddOrReplaceHogEntry(a, txt, &levels);
    EXPECT_FALSE(r.Added);
    EXPECT_EQ(r.Entry, a.Entries[0].get());
    EXPECT_EQ(r.Entry->Size, 11u);
    EXPECT_EQ(FormatHogListLine(*r.Entry), "txt\ta.txt\t\t\t\t\t11\tR");

    // An HMP file replacing a song entry gives the song an HMP replacement.
    const Bytes newSong = Hmp(33);
    const std::string hmp = Write("GAME01.HMP", newSong);
    r = AddOrReplaceHogEntry(a, hmp, &levels);
    EXPECT_FALSE(r.Added);
    ASSERT_EQ(a.Songs.size(), 1u);
    ASSERT_TRUE(a.Songs[0]->ReplacementHmp);
    EXPECT_EQ(a.Songs[0]->LengthSeconds, 33u);
    EXPECT_EQ(a.Songs[0]->Size, newSong.size());
    // The song's bytes are now in memory, so its position in the old file is dropped.
    EXPECT_EQ(a.Songs[0]->DataOffset, 0u);

    // A new MIDI file makes a new song.
    const std::string mid = Write("new.mid", MakeMidi(1, 96, {MidiEnd}));
    AddOrReplaceHogEntry(a, mid, &levels);
    ASSERT_EQ(a.Songs.size(), 2u);
    EXPECT_TRUE(a.Songs[1]->ReplacementMidi);

    // The saved archive holds the new data; the song entry has its 400 zero bytes.
    WriteHogArchive(src, src, a);
    const HogArchive saved = ReadHogArchive(src);
    ASSERT_EQ(saved.Entries.size(), 4u);
    // The size of the song's entry grows by 400 on saving, while the song's own Size above was
    // that of the bare HMP.
    EXPECT_EQ(saved.Entries[1]->Size, newSong.size() + 400);
    EXPECT_EQ(HogEntryData(*saved.Entries[0], saved.Songs, src), test::ToBytes("longer text"));

    // Delete removes the entry, its song and its level.
    DeleteHogEntry(a, 2, &levels);
    EXPECT_EQ(levels, (std::vector<std::string>{"other.rdl"}));
    DeleteHogEntry(a, 1, &levels);
    EXPECT_EQ(a.Entries.size(), 2u);
    ASSERT_EQ(a.Songs.size(), 1u);
    EXPECT_EQ(a.Songs[0]->Name, "new.mid");
}

TEST_F(HogArchiveTest, SavingAnEntryUsesItsCurrentData)
{
    const std::string src = Write("doc.hog", MakeHog({{"a.txt", test::ToBytes("abc")}, {"s.hmp", Hmp(1)}}));
    HogArchive a = ReadHogArchive(src);
    SaveHogEntryToFile(*a.Entries[0], a.Songs, src, Dir.File("out.txt"));
    EXPECT_EQ(test::ReadBytes(Dir.File("out.txt")), test::ToBytes("abc"));
    // A song replaced in memory ("dummy") is saved from the song itself.
    const Bytes song = Hmp(4);
    a.Songs[0]->ReplacementHmp = std::make_unique<HmpFile>(HmpFile::FromBytes(song));
    a.Entries[1]->RepFile = "dummy";
    SaveHogEntryToFile(*a.Entries[1], a.Songs, src, Dir.File("out.hmp"));
    // The exported song is the bare HMP. The 400 zeros belong to its place in an archive and are
    // not added to a file saved on its own.
    EXPECT_EQ(test::ReadBytes(Dir.File("out.hmp")), song);
}

// Added files go into the new archive straight from themselves, small or large; one that became
// shorter since it was added is named, and the archive stays as it was.
TEST_F(HogArchiveTest, AddedFilesAreWrittenFromThemselvesAndAShortenedOneIsRefused)
{
    const Bytes old = MakeHog({{"a.txt", test::ToBytes("abc")}});
    const std::string src = Write("doc.hog", old);
    Bytes large(300000);
    // The values repeat after 256 bytes rather than being constant, so pieces written out of order
    // or shifted would usually show.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 7);
    HogArchive a = ReadHogArchive(src);
    AddOrReplaceHogEntry(a, Write("small.txt", test::ToBytes("small")));
    AddOrReplaceHogEntry(a, Write("large.dat", large), large.size());
    WriteHogArchive(Dir.File("new.hog"), src, a);
    EXPECT_EQ(test::ReadBytes(Dir.File("new.hog")),
              MakeHog({{"a.txt", test::ToBytes("abc")}, {"small.txt", test::ToBytes("small")}, {"large.dat", large}}));

    HogArchive b = ReadHogArchive(src);
    AddOrReplaceHogEntry(b, Write("gone.txt", test::ToBytes("twelve bytes")));
    // The entry keeps the 12 bytes noted when the file was added, but 4 are left. Saving must
    // stop, since the header would otherwise promise more data than follows.
    Write("gone.txt", test::ToBytes("four"));
    try {
        WriteHogArchive(src, src, b);
        ADD_FAILURE() << "a shortened file was written";
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()), "gone.txt: block of 12 bytes lies beyond the end of the file (4 bytes) (offset 0)");
    }
    EXPECT_EQ(test::ReadBytes(src), old);
}

// Extracting gives each entry's current bytes, from the archive opened once or from its
// replacement; an entry the archive cannot hold any more is refused and leaves no file.
TEST_F(HogArchiveTest, ExtractingAnEntryGivesWhatItHoldsNow)
{
    const std::string src = Write("doc.hog", MakeHog({{"a.txt", test::ToBytes("abc")},
                                                      {"big.dat", Bytes(200000, 7)},
                                                      {"s.hmp", Hmp(1)},
                                                      {"r.txt", test::ToBytes("old")},
                                                      {"f.txt", test::ToBytes("old")},
                                                      {"empty.txt", {}}}));
    HogArchive a = ReadHogArchive(src);
    // The six entries cover the sources of an entry's data: unchanged in the archive, a song held
    // in memory, bytes in RepData, a file named by RepFile, and an entry with no bytes at all.
    a.Songs[0]->ReplacementHmp = std::make_unique<HmpFile>(HmpFile::FromBytes(Hmp(4)));
    a.Entries[2]->RepFile = "dummy";
    a.Entries[3]->RepData = test::ToBytes("in memory");
    a.Entries[4]->RepFile = Write("chosen.txt", test::ToBytes("from a file"));
    a.Entries[4]->Size = 11;
    const SourceFile archive(src);
    for (const auto& e : a.Entries) {
        const std::string target = Dir.File("out-" + e->Name);
        // The target already exists and is longer than some of the entries. Anything left of it
        // after the extraction would make the comparison fail.
        test::WriteBytes(target, test::ToBytes("an older file of that name"));
        ExtractHogEntry(*e, a.Songs, archive, target);
        EXPECT_EQ(test::ReadBytes(target), HogEntryData(*e, a.Songs, src)) << e->Name;
    }
    // Two bytes are left from this offset to the end of the archive, but the entry has three, so
    // it runs one byte past the end.
    a.Entries[0]->Offset = static_cast<std::uint32_t>(archive.Size() - 2);
    try {
        ExtractHogEntry(*a.Entries[0], a.Songs, archive, Dir.File("cut.txt"));
        ADD_FAILURE() << "an entry past the end was extracted";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("doc.hog: a.txt"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("runs past the end of the archive"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(Dir.File("cut.txt")));
}

// Real data: the demo HOG.
TEST(HogRealData, DemoHogReadsAndRewritesByteIdentical)
{
    ZEV_REQUIRE_REALDATA();
    const std::string path = test::RealDataFile("D2DEMO.HOG");
    HogArchive a = ReadHogArchive(path);
    EXPECT_EQ(a.Entries.size(), 104u);
    EXPECT_EQ(a.Songs.size(), 16u);
    EXPECT_NE(FindPaletteEntry(a.Entries, "GROUPA.PIG"), nullptr);
    // This test does not use the fixture, so it makes its own temporary folder and the demo
    // archive is only read.
    test::TempDir dir;
    WriteHogArchive(dir.File("copy.hog"), path, a);
    EXPECT_TRUE(test::ReadBytes(dir.File("copy.hog")) == test::ReadBytes(path));
}

} // namespace
} // namespace zev
