/*
 * Builds sound records from headers, hoard data, other records or plain samples, and fetches their
 * samples. A record either carries its samples in Data or refers to a range of a file by Offset
 * and Length, and ReadSoundSamples hides that difference from its callers. Header fields are taken
 * as they stand by CreateFromFile, so CheckSoundFits has to follow before the range is relied on;
 * hoard sounds are checked while they are created.
 */
#include "core/sounds/Sound.h"

#include "core/base/Error.h"
#include "core/base/Paths.h"
#include "core/base/TextFunctions.h"
#include "core/sounds/SampleFile.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace zev {

int SoundRateOf(int rateIndex)
{
    // With asserts compiled out, any index other than 1 gives 22 050.
    assert(rateIndex == 1 || rateIndex == 2);
    return rateIndex == 1 ? SoundRate11 : SoundRate22;
}

std::string SoundNameOf(const std::array<std::uint8_t, SoundNameSize>& diskName)
{
    std::string name;
    for (auto c : diskName) {
        if (c == 0)
            break;
        name.push_back(static_cast<char>(c));
    }
    return name;
}

// Unused bytes are zero. A name of 8 characters, such as "hoard001", fills the field with no
// terminating NUL, which is why SoundNameOf also stops at the end of the array.
std::array<std::uint8_t, SoundNameSize> SoundDiskName(std::string_view name)
{
    std::array<std::uint8_t, SoundNameSize> out{};
    for (std::size_t i = 0; i < name.size() && i < SoundNameSize; ++i)
        out[i] = static_cast<std::uint8_t>(name[i]);
    return out;
}

// The reads follow the disk layout: 8 name bytes, then three 32-bit values, 20 bytes in all.
// Negative or oversized values pass through here.
std::unique_ptr<Sound> Sound::CreateFromFile(ByteReader& file)
{
    file.Require(SoundHeaderSize, "sound header");
    auto s = std::make_unique<Sound>();
    s->DiskName = file.Array<SoundNameSize>();
    s->Length = file.S32();
    s->DataLength = file.S32();
    s->Offset = file.S32();
    s->Name = SoundNameOf(s->DiskName);
    return s;
}

std::unique_ptr<Sound> Sound::CreateHoard(std::string_view name, std::uint64_t base, ByteReader& file)
{
    const std::size_t countAt = file.Position();
    const std::uint32_t count = file.U32();
    // Remaining is taken after the count itself was read: with 10 bytes left before the count, 6
    // samples fit and 7 are refused. The first test keeps the cast to a signed Length from going
    // negative.
    if (count > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()) || count > file.Remaining())
        ThrowFormat(file.Name(),
                    "hoard sound " + std::string(name) + " of " + GroupDigits(count) +
                        " samples runs past the end of the file",
                    file.FileOffset() - 4);
    // Both values are unsigned, so a position below the base would wrap around in the offset
    // subtraction further down.
    if (file.Position() < base)
        ThrowFormat(file.Name(), "hoard sound before its data start", countAt);
    auto s = std::make_unique<Sound>();
    s->Length = static_cast<std::int32_t>(count);
    s->DataLength = s->Length;
    s->DiskName = SoundDiskName(name);
    // Points past the count: the first sound of a hoard has its count at the base and its samples
    // at offset 4.
    s->Offset = static_cast<std::int32_t>(file.Position() - base);
    s->Name = LeftStr(name, SoundNameSize);
    return s;
}

std::unique_ptr<Sound> Sound::CreateCopy(const Sound& source, std::int64_t base, const std::string& file)
{
    auto s = std::make_unique<Sound>();
    s->DiskName = source.DiskName;
    s->Length = source.Length;
    s->DataLength = source.DataLength;
    s->Name = source.Name;
    // Offset keeps its default 0, as the copy no longer depends on a place in a file.
    s->Data = ReadSoundSamples(source, file, base);
    return s;
}

std::unique_ptr<Sound> Sound::CreateCopy(const Sound& source, const SoundSource& from)
{
    return CreateCopy(source, from.DataStart, from.File);
}

std::unique_ptr<Sound> Sound::CreateWithData(std::string_view name, Bytes samples)
{
    auto s = std::make_unique<Sound>();
    s->DiskName = SoundDiskName(name);
    s->Name = LeftStr(name, SoundNameSize);
    s->SetData(std::move(samples));
    return s;
}

void Sound::SetData(Bytes samples)
{
    // Checked before any field changes, so a refused buffer leaves the sound as it was.
    if (samples.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        ThrowFormat(Name, "a sound cannot hold more than 2 147 483 647 samples");
    Length = static_cast<std::int32_t>(samples.size());
    DataLength = Length;
    Offset = 0;
    Data = std::move(samples);
}

void Sound::WriteHeader(ByteWriter& out) const
{
    // Field order must match CreateFromFile. DiskName is written and not Name, so bytes after the
    // NUL survive a round trip.
    out.Bytes(DiskName);
    out.S32(Length);
    out.S32(DataLength);
    out.S32(Offset);
}

Bytes ReadSoundSamples(const Sound& sound, const std::string& file, std::int64_t dataStart)
{
    if (sound.Data) {
        // A copy is exactly Length bytes, whatever the buffer holds.
        Bytes out(static_cast<std::size_t>(sound.Length < 0 ? 0 : sound.Length), 0);
        // A buffer longer than Length is cut and a shorter one filled up with zeros: Length 5 with
        // 3 bytes of data gives those 3 and two zeros.
        const std::size_t n = std::min(out.size(), sound.Data->size());
        std::copy_n(sound.Data->begin(), n, out.begin());
        return out;
    }
    if (sound.Length < 0)
        ThrowFormat(FileNamePart(file), "sound " + sound.Name + " has a negative length");
    // An empty sound is answered without opening the file.
    if (sound.Length == 0)
        return {};
    SampleFile f(file);
    return f.Read(dataStart + sound.Offset, sound.Length);
}

Bytes ReadSoundSamples(const Sound& sound, const SoundSource& from)
{
    return ReadSoundSamples(sound, from.File, from.DataStart);
}

void CheckSoundFits(const Sound& sound, std::uint64_t dataAreaSize, std::string_view fileName,
                    std::uint64_t headerPosition)
{
    if (sound.Length < 0)
        ThrowFormat(fileName, "sound " + sound.Name + " has a negative length (" + std::to_string(sound.Length) + ")",
                    headerPosition);
    if (sound.Offset < 0)
        ThrowFormat(fileName, "sound " + sound.Name + " has a negative offset (" + std::to_string(sound.Offset) + ")",
                    headerPosition);
    const auto off = static_cast<std::uint64_t>(sound.Offset);
    const auto len = static_cast<std::uint64_t>(sound.Length);
    // Written as a subtraction so that no sum can overflow. In a data area of 100 bytes, offset 60
    // with length 41 is refused, while offset 100 with length 0 passes.
    if (off > dataAreaSize || len > dataAreaSize - off)
        ThrowFormat(fileName,
                    "the " + GroupDigits(len) + " samples of sound " + sound.Name + " run past the end of the file",
                    headerPosition);
}

// Indexes 0 and 1 both give "hoard001", 2 and 3 give "hoard002".
std::string HoardSoundName(std::size_t k) { return "hoard" + IntToStrZero(static_cast<long>(k / 2 + 1), 3); }

SoundRecords ReadHoardSounds(ByteReader& file, std::uint64_t base)
{
    SoundRecords list;
    file.Seek(static_cast<std::size_t>(base));
    // The list size doubles as the index of the sound being read. CreateHoard has already checked
    // that the samples fit, and leaves the reader in front of them, so they must be skipped to
    // reach the next count.
    while (!file.AtEnd()) {
        auto s = Sound::CreateHoard(HoardSoundName(list.size()), base, file);
        file.Skip(static_cast<std::size_t>(s->Length));
        list.push_back(std::move(s));
    }
    return list;
}

} // namespace zev
