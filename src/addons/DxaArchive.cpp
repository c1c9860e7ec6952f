/*
 * Moves add-on archives between memory and disk, while the kit module's functions do the zip work.
 * Those functions report failure as text, and each caller here turns a non-empty text into an
 * exception, naming the path when it was reading a file.
 */
#include "addons/DxaArchive.h"

#include "addons/AddonKit.h"
#include "core/base/Error.h"
#include "core/base/SafeFileWriter.h"

namespace zev::addons {

Bytes BuildDxa(const std::vector<DxaMember>& members)
{
    Bytes image;
    if (const std::string failure = AddonKit().BuildZip(members, image); !failure.empty())
        throw FormatError(failure);
    return image;
}

void WriteDxa(const std::string& path, const std::vector<DxaMember>& members)
{
    // The image is finished before the writer is opened, so a failed build never touches the path.
    const Bytes image = BuildDxa(members);
    SafeFileWriter out(path);
    out.Write(image);
    out.Commit();
}

std::vector<DxaListing> ListDxa(const std::string& path)
{
    const Bytes bytes = ReadWholeFile(path);
    std::vector<DxaListing> list;
    if (const std::string failure = AddonKit().ListZip(bytes, list); !failure.empty())
        ThrowFormat(path, failure);
    return list;
}

std::vector<DxaMember> ReadDxa(const std::string& path, std::uint64_t maxMemberSize)
{
    const Bytes bytes = ReadWholeFile(path);
    std::vector<DxaMember> members;
    if (const std::string failure = AddonKit().ReadZip(bytes, maxMemberSize, members); !failure.empty())
        ThrowFormat(path, failure);
    return members;
}

} // namespace zev::addons
