#pragma once
// The limits put on what comes in from files and users, in one place. A reader checks its input
// against these before it allocates anything for it, so a few bytes that claim gigabytes are
// refused with a message instead of taking the memory. Each value says why it is what it is.
#include <cstddef>
#include <cstdint>

namespace zev {

// ---- Pictures ---------------------------------------------------------------------------------

// Any picture a reader takes in (the image kit, BMP, GIF): the largest thing we make from a
// picture is 640 × 480 and the largest game bitmap 4095 × 4095, so 32768 a side and 64 Mi pixels
// leave room for every real picture while bounding a reader's memory at a few hundred MB.
inline constexpr std::int64_t MaxPictureSide = 32768;
inline constexpr std::int64_t MaxPicturePixels = 64 * 1024 * 1024;
// A game bitmap: its header holds each side in 12 bits (8 bits and a 4-bit extension).
inline constexpr unsigned MaxBitmapSide = 4095;
// A picture read through the kit to become a bitmap: no side larger than a bitmap's.
inline constexpr std::int64_t MaxKitPictureSide = MaxBitmapSide;
// An IFF (BBM) picture: the game's own are at most 640 × 480; 8192 keeps a claimed size from
// costing more than 64 MB before its data is seen.
inline constexpr int MaxBbmSide = 8192;
// A glyph of a game font: the game's fonts are at most a few dozen pixels, and the engine packs a
// font into one texture at most 256 high with a pixel between rows, so it cannot show a taller
// glyph. At 255 the glyph sheet (16 cells a row, 16 rows, a pixel apart) is at most 4095 a side,
// as large as a bitmap, whatever a font of a few kilobytes claims.
inline constexpr int MaxFontSide = 255;
// The delay of an exported GIF frame in 1/100 s, as the export dialog takes it: inside the
// format's 16-bit field.
inline constexpr std::uint16_t MaxExportDelay = 32760;

// ---- Counts in the game's files ----------------------------------------------------------------

// Bitmaps a PIG may list: the game holds 2620 (its bitmap array), the demo fewer; 4000 tells a
// real file from other data whose first bytes happen to look like a count.
inline constexpr int MaxPigBitmaps = 4000;
// Sounds a sound file or a patch may list: the game holds 254; 400 as above.
inline constexpr int MaxSounds = 400;
inline constexpr int MaxPatchSounds = 400;
// Longest name an archive entry can hold (its 13-byte field keeps a terminating zero).
inline constexpr std::size_t MaxHogEntryName = 12;

// ---- Missions ------------------------------------------------------------------------------------

// The game's mission arrays hold 127 levels (and as many secret levels).
inline constexpr std::size_t MaxLevelsPerMission = 127;
// A level, briefing or ending name: the game ignores a longer one (8.3 names).
inline constexpr std::size_t MaxMissionFileName = 12;
// A mission's name: the game shows only the first 75 characters.
inline constexpr std::size_t MaxMissionNameLength = 75;
// A song's file name in a song list (descent.sng, dxx-r.sng), as the game reads it.
inline constexpr std::size_t MaxSongName = 15;

// ---- Songs -----------------------------------------------------------------------------------------

// Both song kinds hold at most this many tracks (the first ones of the file): the game's songs
// have far fewer, and a header's claim of 65 535 cannot make us reserve for them.
inline constexpr std::size_t MaxSongTracks = 64;
// Tempo changes a MIDI song's first track may make: real songs make a handful; each costs a
// record in the time map.
inline constexpr std::size_t MaxTempoRecords = 1000;
// Songs longer than this are refused before rendering: a few bytes of MIDI can ask for hours.
inline constexpr std::int64_t MaxRenderSeconds = 3600;

// ---- Sounds -------------------------------------------------------------------------------------

// The most a WAV file can sensibly hold: sound hardware's highest rate, and the speaker positions
// a WAV file can name. A rate of 4 294 967 295 Hz or 65 535 channels would make a sound of no
// samples.
inline constexpr std::uint32_t MaxWavRate = 768000;
inline constexpr std::uint16_t MaxWavChannels = 18;
// The highest rate the quality conversion takes a source at: any rate a WAV file may have.
inline constexpr std::uint32_t MaxQualitySourceRate = MaxWavRate;
// The longest sound a replacement makes: 16 Mi samples at 22 050 Hz (12 min 40 s), the same length
// at 11 025 Hz. The game's own sounds last seconds; this keeps a replacement's memory and the
// pair's size bounded whatever rate a WAV file claims.
inline constexpr std::uint64_t MaxSoundSamples22 = std::uint64_t{1} << 24;

} // namespace zev
