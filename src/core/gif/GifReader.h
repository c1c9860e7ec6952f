#pragma once
// The GIF decoder behind GifImage: the first image of a GIF87a or GIF89a file as an 8-bit picture with
// the colour table it uses (its local table when it has one). Later images and every extension are
// ignored.
#include "core/base/Error.h"
#include "core/base/ImageKitPicture.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// A GIF that cannot be decoded. Text() is the bare message ("Bad GIF code"); what() adds the file
// name and, where known, the offset.
class EGifException : public FormatError {
public:
    EGifException(std::string_view file, std::string text);
    EGifException(std::string_view file, std::string text, std::uint64_t offset);
    const std::string& Text() const { return Message; }

private:
    std::string Message;
};

enum class GifFormatVersion { v87a, v89a };

struct GifDecoded {
    KitPicture Picture; // 8 bits per pixel, rows from the top
    bool Interlaced = false;
    GifFormatVersion Version = GifFormatVersion::v89a;
};

// Decodes the first image. `name` appears in error messages.
GifDecoded DecodeGif(std::span<const std::uint8_t> data, std::string_view name = {});

// Every image of an animated GIF as a viewer shows it: each laid on the logical screen over what the
// one before left (by its disposal method), its transparent colour letting that show. While no
// image brings a colour table of its own that differs from the global one, the frames are 8-bit
// pictures on the global table; otherwise 24-bit. Pixels no image has covered have alpha 0.
std::vector<KitPicture> DecodeGifFrames(std::span<const std::uint8_t> data, std::string_view name = {});

// The decoded picture as a BMP file image: 8 bits, 256 colours, rows from the bottom.
std::vector<std::uint8_t> GifPictureToBmp(const KitPicture& picture);

// A GIF file name ending in ".GIF" (any case) of at least 6 bytes that begins with "GIF". Otherwise
// reports "<path> is not a valid GIF file" (information) and answers false.
bool IsGifFile(const std::string& path);

class GifImage {
public:
    // Loads and decodes a ".GIF" file. The name loaded last is not loaded again (answers false);
    // a name that is not ".GIF" or names no file leaves the object empty without an error.
    bool LoadFromFile(const std::string& path);
    void LoadFromBytes(std::span<const std::uint8_t> data, std::string_view name = {});

    bool Empty() const { return Decoded.Picture.Empty(); }
    int Width() const { return Decoded.Picture.Width; }
    int Height() const { return Decoded.Picture.Height; }
    GifFormatVersion GifVersion() const { return Decoded.Version; }
    bool Interlaced() const { return Decoded.Interlaced; }
    const KitPicture& Picture() const { return Decoded.Picture; }
    std::vector<std::uint8_t> SaveToBmp() const { return GifPictureToBmp(Decoded.Picture); }

    std::function<void()> OnChange;

private:
    GifDecoded Decoded;
    std::string LastName;
};

} // namespace zev
