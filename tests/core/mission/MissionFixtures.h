#pragma once
// A small game folder and a mission built in code: the main HOG with its palette, a PIG of three
// bitmaps (two 64x64 wall textures and a 32x32 picture), a table file naming the walls, two stock
// sounds, and a mission HOG whose two levels each have a POG and an HXM, with sounds, a song list
// and a briefing that names a picture and a robot. Every piece is valid; a test spoils one.
#include "core/base/ByteWriter.h"
#include "core/content/TxbText.h"
#include "core/music/TestSongs.h"
#include "core/images/ImageFixtures.h"
#include "core/tables/TableFile.h"

#include "common/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zev::test {

inline Bytes FixtureLevel(const std::string& palette = "groupa.256", std::int32_t version = 8)
{
    ByteWriter w;
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("LVLP"), 4));
    w.S32(version);
    w.S32(48); // mine data
    w.S32(56); // game data
    w.Fill(0, 7);
    for (char c : palette)
        w.U8(static_cast<std::uint8_t>(c));
    w.U8('\n');
    w.Fill(0, 64 - w.Size());
    return w.Buffer;
}

// "HAM!" version 3: the wall textures are bitmaps 1 and 2; 2 robots, 3 joints, 1 model, and one row
// of every other table, so that the zeros of a robot point at something.
inline Bytes FixtureHam()
{
    TableFile ham = MakeTableFile(TableFileKind::Ham, 3);
    for (auto& t : ham.Tables) {
        if (!t.Rows.empty())
            continue;
        const std::string_view name = t.Schema->Name();
        const std::size_t rows = name == "textures" || name == "robots" ? 2 : name == "joints" ? 3 : 1;
        for (std::size_t i = 0; i < rows; ++i)
            t.Rows.push_back(TableRow{Bytes(t.Schema->RowSize(), 0), {}});
        if (name == "textures")
            for (std::size_t i = 0; i < rows; ++i)
                SetValue(*t.Schema->Find("bitmap"), t.Rows[i], static_cast<std::int64_t>(i + 1));
    }
    return EncodeTableFile(ham);
}

struct HxmSpec {
    std::vector<std::uint32_t> Robots{1}, Joints{2}, Models{}, ObjectBitmaps{5};
};

inline Bytes FixtureHxm(const HxmSpec& s = {})
{
    ByteWriter w;
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("HMX!"), 4)); // "HXM!" read as a little-endian number
    w.S32(1);
    auto section = [&](const std::vector<std::uint32_t>& numbers, std::size_t body) {
        w.S32(static_cast<std::int32_t>(numbers.size()));
        for (auto n : numbers) {
            w.U32(n);
            w.Fill(0, body);
            if (body == 734)
                w.Fill(0, 8);
        }
    };
    section(s.Robots, 480);
    section(s.Joints, 8);
    section(s.Models, 734);
    section(s.ObjectBitmaps, 2);
    w.S32(0);
    return w.Buffer;
}

inline Bytes FixtureSounds(const std::vector<std::string>& names, std::int32_t version = 1)
{
    ByteWriter w;
    w.Bytes(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("DSND"), 4));
    w.S32(version);
    w.S32(static_cast<std::int32_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        Bytes name(8, 0);
        std::copy(names[i].begin(), names[i].end(), name.begin());
        w.Bytes(name);
        w.S32(2);
        w.S32(2);
        w.S32(static_cast<std::int32_t>(2 * i));
    }
    w.Fill(0x80, 2 * names.size());
    return w.Buffer;
}

inline Bytes FixturePig()
{
    return MakeBitmapFile("PPIG", 2,
                          {{"rock1", 0, 64, 64, Bytes(64 * 64, 1)},
                           {"rock2", 0, 64, 64, Bytes(64 * 64, 2)},
                           {"thing", 0, 32, 32, Bytes(32 * 32, 3)}});
}

inline Bytes FixturePog(const std::vector<std::uint16_t>& numbers, unsigned side = 32)
{
    std::vector<FixtureBitmap> bitmaps;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        bitmaps.push_back({"new" + std::to_string(i), 0, side, side, Bytes(side * side, 4)});
    return MakeBitmapFile("DPOG", 1, bitmaps, numbers);
}

inline Bytes SongBytes() { return MakeHmp({{0, Cat({{0x80, 0x90, 0x3C, 0x40}, {0x80, 0xFF, 0x2F, 0x00}})}}, 1); }

struct MissionFixture {
    std::string Text = "name = Test mission\r\ntype = normal\r\nnum_levels = 2\r\nlevel01.rl2\r\nlevel02.rl2\r\n";
    std::vector<std::pair<std::string, Bytes>> Entries = {
        {"level01.rl2", FixtureLevel()},
        {"level02.rl2", FixtureLevel()},
        {"level01.pog", FixturePog({3})},
        {"level01.hxm", FixtureHxm()},
        {"descent2.s11", FixtureSounds({"a", "b"})},
        {"descent2.s22", FixtureSounds({"a", "b"})},
        {"descent.sng", ToBytes("game01.hmp\td2melod.bnk\r\n")},
        {"game01.hmp", SongBytes()},
        {"test.txb", Bytes()},
        {"pic.pcx", Bytes(10, 0)},
        {"guy.bbm", Bytes(10, 0)},
    };

    MissionFixture() { Set("test.txb", Txb("$Zpic.pcx\n$B guy\nWelcome.\n")); }

    static Bytes Txb(const std::string& text) { return EncodeTxb(text); }

    void Set(const std::string& name, Bytes data)
    {
        for (auto& e : Entries)
            if (e.first == name) {
                e.second = std::move(data);
                return;
            }
        Entries.emplace_back(name, std::move(data));
    }
    void Remove(const std::string& name)
    {
        std::erase_if(Entries, [&](const auto& e) { return e.first == name; });
    }

    // Writes ROOT/game (the main files) and ROOT/game/missions/test.mn2 with test.hog; returns the
    // mission file's path.
    std::string Write(const std::string& root) const
    {
        const std::string game = root + "/game";
        std::filesystem::create_directories(game + "/missions");
        WriteBytes(game + "/descent2.hog", MakeHog({{"groupa.256", Bytes(9472, 0)}, {"game02.hmp", SongBytes()}}));
        WriteBytes(game + "/groupa.pig", FixturePig());
        WriteBytes(game + "/descent2.ham", FixtureHam());
        WriteBytes(game + "/descent2.s11", FixtureSounds({"a", "b"}));
        WriteBytes(game + "/descent2.s22", FixtureSounds({"a", "b"}));
        WriteBytes(game + "/missions/test.hog", MakeHog(Entries));
        WriteBytes(game + "/missions/test.mn2", ToBytes(Text));
        return game + "/missions/test.mn2";
    }
};

} // namespace zev::test
