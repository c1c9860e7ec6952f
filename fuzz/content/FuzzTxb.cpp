// TXB decoding and encoding over arbitrary bytes: what decodes encodes again, and comes back the same.
#include "core/base/Error.h"
#include "core/content/TxbText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const zev::Bytes in(data, data + size);
    const std::string text = zev::DecodeTxb(in);
    zev::Bytes again;
    try {
        again = zev::EncodeTxb(text, "fuzz.txb");
    } catch (const zev::Error&) {
        __builtin_trap(); // decoded text is always storable
    }
    // Two things do not survive: 0x6B also decodes to a line feed, and CR LF is stored as one line feed.
    if (std::find(in.begin(), in.end(), 0x6B) == in.end() && text.find("\r\n") == std::string::npos && again != in)
        __builtin_trap();
    std::string collapsed;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            collapsed.push_back(text[i]);
    if (zev::DecodeTxb(again) != collapsed)
        __builtin_trap();
    return 0;
}
