#pragma once
// One game sound: the 20-byte header shared by sound files, patch files and the hoard data, and the
// samples it may carry in memory. Samples are 8-bit unsigned mono at the rate of the list holding it.
#include "core/base/ByteReader.h"
#include "core/base/ByteWriter.h"
#include "core/base/FileIo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// Rate index 1 is the 11 kHz member of a pair, 2 the 22 kHz one.
inline constexpr int SoundRate11 = 11025;
inline constexpr int SoundRate22 = 22050;
int SoundRateOf(int rateIndex); // 11025 or 22050

inline constexpr std::size_t SoundHeaderSize = 20;
inline constexpr std::size_t SoundNameSize = 8;

// Where a list's file-backed samples live: the file and the position its header offsets count from.
struct SoundSource {
    std::string File;
    std::int64_t DataStart = 0;
};

struct Sound {
    // The header fields exactly as stored; DiskName may hold bytes after its terminating NUL.
    std::array<std::uint8_t, SoundNameSize> DiskName{};
    std::int32_t Length = 0;
    std::int32_t DataLength = 0;
    std::int32_t Offset = 0; // from the data start of the file read from; 0 once Data is set
    std::string Name;        // DiskName up to its first NUL, at most 8 characters
    std::int32_t SaveOffset = 0;
    std::optional<Bytes> Data; // replacement samples; when present they win over the file

    // Reads the next 20-byte header.
    static std::unique_ptr<Sound> CreateFromFile(ByteReader& file);
    // A hoard sound: `file` reads the whole hoard file and stands at the sound's 4-byte sample count.
    // Reads only that count (the caller skips the samples); Offset = position of the samples - `base`.
    // Throws FormatError when the samples would run past the end of the file.
    static std::unique_ptr<Sound> CreateHoard(std::string_view name, std::uint64_t base, ByteReader& file);
    // Deep copy with the samples in memory (from `source.Data`, else read from `file` at base + Offset).
    static std::unique_ptr<Sound> CreateCopy(const Sound& source, std::int64_t base, const std::string& file);
    static std::unique_ptr<Sound> CreateCopy(const Sound& source, const SoundSource& from);
    // A new sound holding `samples` in memory (sample data, tools, tests).
    static std::unique_ptr<Sound> CreateWithData(std::string_view name, Bytes samples);

    bool HasData() const { return Data.has_value(); }
    // Gives the sound new samples: Length and DataLength follow them, Offset becomes 0.
    void SetData(Bytes samples);
    void WriteHeader(ByteWriter& out) const;
};

using SoundRecords = std::vector<std::unique_ptr<Sound>>;

// The name kept in a header's name field: up to the first NUL, at most 8 characters.
std::string SoundNameOf(const std::array<std::uint8_t, SoundNameSize>& diskName);
std::array<std::uint8_t, SoundNameSize> SoundDiskName(std::string_view name);

// The sound's samples: Data when present, else Length bytes of `file` at dataStart + Offset.
Bytes ReadSoundSamples(const Sound& sound, const std::string& file, std::int64_t dataStart);
Bytes ReadSoundSamples(const Sound& sound, const SoundSource& from);

// Throws FormatError (naming `fileName` and the header's position) unless the sound's samples lie
// within a data area of `dataAreaSize` bytes: no negative length or offset, nothing past the end.
void CheckSoundFits(const Sound& sound, std::uint64_t dataAreaSize, std::string_view fileName,
                    std::uint64_t headerPosition);

// Hoard sounds come in pairs (11 kHz, then 22 kHz): the k-th sound read, from 0, is
// "hoard" + (k div 2 + 1) in three digits.
std::string HoardSoundName(std::size_t k);
// Reads every hoard sound from `base` to the end of `file` (a reader over the whole hoard file).
SoundRecords ReadHoardSounds(ByteReader& file, std::uint64_t base);

} // namespace zev
