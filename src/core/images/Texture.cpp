/*
 * Converts bitmap headers between their 18 stored bytes and Texture fields, and finds the data
 * block that belongs to each record. A record's own Data takes precedence; without it,
 * BitmapSource reads at data start plus Offset, from memory it keeps alive or from a file opened
 * by path. Block asks BlockSize for the length first, and both go through Range for stored bytes,
 * so the bounds check sits in one place.
 */
#include "core/images/Texture.h"

#include "core/base/Error.h"
#include "core/base/Platform.h"
#include "core/base/TextFunctions.h"

#include <algorithm>
#include <cstring>

namespace zev {

namespace {

// The bound on n matters: a name that fills all 8 bytes has no NUL to stop at.
std::string NameFromDisk(const std::array<std::uint8_t, 8>& disk)
{
    std::size_t n = 0;
    while (n < disk.size() && disk[n] != 0)
        ++n;
    return std::string(reinterpret_cast<const char*>(disk.data()), n);
}

// Each side has 12 bits: a low byte of its own and four high bits in rsize2, width in the lower
// half and height in the upper. With rxsize 64, rysize 0 and rsize2 0x21, the size is 64 + 256 =
// 320 by 0 + 512 = 512.
void ComputeSize(Texture& t)
{
    t.Width = static_cast<std::uint16_t>(t.rxsize + 256 * (t.rsize2 & 15));
    t.Height = static_cast<std::uint16_t>(t.rysize + 256 * (t.rsize2 >> 4));
}

} // namespace

Texture Texture::CreateFromFile(ByteReader& reader)
{
    // Checked for the whole header at once, so a short one fails before any field is read. The
    // reads below must keep the stored order: 8 name bytes, 6 single bytes, 4 offset bytes.
    reader.Require(BitmapHeaderSize, "bitmap header");
    Texture t;
    t.DiskName = reader.Array<8>();
    t.frame = reader.U8();
    t.rxsize = reader.U8();
    t.rysize = reader.U8();
    t.rsize2 = reader.U8();
    t.type1 = reader.U8();
    t.type2 = reader.U8();
    t.Offset = reader.S32();
    t.Name = NameFromDisk(t.DiskName);
    ComputeSize(t);
    return t;
}

Texture Texture::CreateHoard(const ByteReader& reader, std::string_view name, std::uint8_t frameByte,
                               std::uint8_t widthByte, std::uint8_t heightByte, std::uint8_t sizeBits,
                               std::uint8_t flags, std::uint8_t averageColour, const RgbPalette* palette,
                               std::uint64_t base)
{
    Texture t;
    t.SetName(name);
    t.frame = frameByte;
    t.rxsize = widthByte;
    t.rysize = heightByte;
    t.rsize2 = sizeBits;
    t.type1 = flags;
    t.type2 = averageColour;
    // The reader is not moved, so it must already stand at the bitmap's data, at or after base.
    t.Offset = static_cast<std::int32_t>(reader.FileOffset() - base);
    ComputeSize(t);
    if (palette)
        t.Palette = std::make_shared<const RgbPalette>(*palette);
    return t;
}

// Offset, SaveOffset and Palette are left at their defaults because they are not copied. Throws
// when the source record has no Data and its block cannot be read.
std::unique_ptr<Texture> Texture::CreateCopy(const Texture& source, const BitmapSource& from)
{
    auto t = std::make_unique<Texture>();
    t->DiskName = source.DiskName;
    t->frame = source.frame;
    t->rxsize = source.rxsize;
    t->rysize = source.rysize;
    t->rsize2 = source.rsize2;
    t->type1 = source.type1;
    t->type2 = source.type2;
    t->Name = source.Name;
    t->Width = source.Width;
    t->Height = source.Height;
    t->DataSize = source.DataSize;
    t->oldIndex = source.oldIndex;
    if (source.Data) {
        t->Data = *source.Data;
    } else {
        Bytes scratch;
        // The span may point into scratch or into the source's memory, so the bytes are copied
        // before either can go away.
        auto block = from.Block(source, scratch);
        t->Data = Bytes(block.begin(), block.end());
    }
    return t;
}

void Texture::SetName(std::string_view text)
{
    std::string cut = LeftStr(text, 8);
    // Clearing first removes the tail of a longer old name; the cut to 8 keeps the copy below
    // inside the array.
    DiskName.fill(0);
    std::memcpy(DiskName.data(), cut.data(), cut.size());
    Name = cut;
}

// The reverse of ComputeSize: 320 x 200 gives rxsize 64, rysize 200 and rsize2 1. Neither side may
// exceed 4095, as the header bytes hold only 12 bits of each while Width and Height keep 16.
void Texture::SetSize(unsigned width, unsigned height)
{
    Width = static_cast<std::uint16_t>(width);
    Height = static_cast<std::uint16_t>(height);
    rxsize = static_cast<std::uint8_t>(width & 255);
    rysize = static_cast<std::uint8_t>(height & 255);
    rsize2 = static_cast<std::uint8_t>(((width >> 8) & 15) + 16 * ((height >> 8) & 15));
}

std::string Texture::Key() const { return Name + IntToStrZero(frame, 3); }

std::array<std::uint8_t, BitmapHeaderSize> Texture::HeaderBytes() const
{
    std::array<std::uint8_t, BitmapHeaderSize> h{};
    std::copy(DiskName.begin(), DiskName.end(), h.begin());
    h[8] = frame;
    h[9] = rxsize;
    h[10] = rysize;
    h[11] = rsize2;
    h[12] = type1;
    h[13] = type2;
    auto o = static_cast<std::uint32_t>(Offset);
    // Lowest byte first, whatever the machine's byte order: 0x00012345 is stored as 45 23 01 00.
    for (int i = 0; i < 4; ++i)
        h[static_cast<std::size_t>(14 + i)] = static_cast<std::uint8_t>(o >> (8 * i));
    return h;
}

void Texture::WriteHeader(std::vector<std::uint8_t>& out) const
{
    auto h = HeaderBytes();
    out.insert(out.end(), h.begin(), h.end());
}

BitmapSource::BitmapSource(std::string path, std::uint64_t dataStart)
    : FilePath(std::move(path)), Start(dataStart)
{
    Name = FilePath;
    auto slash = Name.find_last_of('/');
    if (slash != std::string::npos)
        Name.erase(0, slash + 1);
}

BitmapSource BitmapSource::InMemory(std::shared_ptr<const Bytes> file, std::uint64_t dataStart, std::string name)
{
    BitmapSource s;
    // The view is taken before the pointer is moved into Keep; after the move, file is null.
    // FilePath stays empty, so reads depend on Keep alone.
    s.Memory = *file;
    s.Keep = std::move(file);
    s.Start = dataStart;
    s.Name = std::move(name);
    return s;
}

BitmapSource BitmapSource::WholeFile(const std::string& path, std::uint64_t dataStart)
{
    BitmapSource s;
    s.Start = dataStart;
    s.Name = BitmapSource(path, 0).Name;
    // Mapped, so the writers copy from the page cache without reading the file first.
    if (auto mapped = platform::MapWholeFile(path)) {
        s.Memory = mapped->Bytes;
        s.Keep = std::move(mapped->Keep);
        return s;
    }
    // Empty files, file systems that cannot map, and systems that must not: read it.
    auto size = RegularFileSize(path);
    if (!size)
        ThrowIo(s.Name, "cannot be opened");
    auto bytes = std::make_shared<const Bytes>(ReadFileRange(path, 0, *size));
    s.Memory = *bytes;
    s.Keep = std::move(bytes);
    return s;
}

std::span<const std::uint8_t> BitmapSource::Range(std::uint64_t offset, std::uint64_t length, Bytes& scratch,
                                                  std::string_view bitmapName) const
{
    const auto what = [&] { return "bitmap " + std::string(bitmapName) + " data"; };
    if (!HasFile())
        ThrowIo(Name, what() + ": there is no file to read it from");
    // From here a set Keep decides the route: memory is viewed in place and scratch stays
    // untouched, otherwise the file is read into scratch.
    std::uint64_t at = Start + offset;
    if (Keep) {
        std::uint64_t size = Memory.size();
        // Written as a subtraction so that a huge length cannot wrap the sum. With size 100 and at
        // 90, a length of 20 is refused because only 10 bytes remain.
        if (at > size || length > size - at)
            ThrowFormat(Name, what() + " lies beyond the end of the file", at);
        return Memory.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(length));
    }
    auto size = RegularFileSize(FilePath);
    if (!size)
        ThrowIo(Name, "cannot be opened");
    if (at > *size || length > *size - at)
        ThrowFormat(Name, what() + " lies beyond the end of the file", at);
    scratch = ReadFileRange(FilePath, at, length);
    return scratch;
}

std::uint32_t BitmapSource::BlockSize(const Texture& texture) const
{
    // The cast makes the product unsigned; two 16-bit sides multiplied as int could overflow.
    if (!texture.IsCompressed())
        return static_cast<std::uint32_t>(texture.Width) * texture.Height;
    if (texture.Data) {
        if (texture.Data->size() < 4)
            ThrowFormat(texture.Name, "compressed data block shorter than its size field");
        return GetU32LE(texture.Data->data());
    }
    Bytes scratch;
    // A negative Offset turns into a value of 2^31 or more here and is left to Range's bounds
    // check.
    auto head = Range(static_cast<std::uint32_t>(texture.Offset), 4, scratch, texture.Name);
    return GetU32LE(head.data());
}

std::span<const std::uint8_t> BitmapSource::Block(const Texture& texture, Bytes& scratch) const
{
    std::uint32_t size = BlockSize(texture);
    if (texture.Data) {
        // Data longer than its block is accepted and the surplus left out of the span; only
        // shorter Data is an error.
        if (texture.Data->size() < size)
            ThrowFormat(texture.Name, "replacement data is shorter than its block (" + std::to_string(size) + " bytes)");
        return std::span<const std::uint8_t>(texture.Data->data(), size);
    }
    return Range(static_cast<std::uint32_t>(texture.Offset), size, scratch, texture.Name);
}

} // namespace zev
