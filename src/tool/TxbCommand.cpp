// zevtool txb decode|encode: the game's scrambled texts to plain text and back.
#include "tool/Commands.h"

#include "core/base/FileIo.h"
#include "core/content/TxbText.h"

#include <iostream>

namespace zev::tool {

namespace {

int TxbDecode(const Args& args)
{
    auto p = ParseArgs(args, {}, {});
    if (p.Positional.size() != 2)
        throw UsageError("expected the TXB file and the text file to write");
    // The input is read and decoded in full before the output is opened for writing, so a decoder
    // that throws leaves an existing output file untouched.
    const std::string text = DecodeTxb(ReadWholeFile(p.Positional[0]));
    WriteWholeFile(p.Positional[1], Bytes(text.begin(), text.end()));
    return 0;
}

int TxbEncode(const Args& args)
{
    auto p = ParseArgs(args, {}, {});
    if (p.Positional.size() != 2)
        throw UsageError("expected the text file and the TXB file to write");
    const Bytes text = ReadWholeFile(p.Positional[0]);
    // The view lends the encoder the bytes of `text` without copying them, so `text` must live
    // until the call returns. Its length is passed explicitly, so zero bytes do not cut it short.
    WriteWholeFile(p.Positional[1],
                   EncodeTxb(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), p.Positional[0]));
    return 0;
}

} // namespace

// Usage errors thrown by either function are answered by RunSubCommand with that entry's usage
// line.
int CmdTxb(const Args& args)
{
    static const std::vector<SubCommand> table = {
        {"decode", "decode TXB OUT                 the text as the game reads it (lines end in LF)", TxbDecode},
        {"encode", "encode TEXT OUT                a text file (LF or CR LF lines) as a TXB", TxbEncode},
    };
    return RunSubCommand("txb", table, args);
}

} // namespace zev::tool
