// The add-on kit's entry: each call's KitFailure becomes the text handed back.
#include "addons/AddonKitModule.h"

#include "addonkit/KitFailure.h"
#include "addonkit/SongEncoding.h"
#include "addonkit/ZipArchives.h"

#include <utility>

namespace zev::addons {

namespace {

// Runs the work and returns an empty string for success or the failure's text. Only KitFailure is
// turned into text; other exceptions pass through.
template <typename Work>
std::string Run(Work&& work)
{
    try {
        std::forward<Work>(work)();
        return {};
    } catch (const KitFailure& failure) {
        std::string text = failure.what();
        // An empty text would read as success.
        return text.empty() ? std::string("the add-on kit failed") : text;
    }
}

std::string BuildZipEntry(const std::vector<DxaMember>& members, Bytes& out)
{
    // The assignment happens only once BuildZip has returned, so a failure leaves out as it was.
    // The other entries work the same way.
    return Run([&] { out = BuildZip(members); });
}

std::string ListZipEntry(const Bytes& archive, std::vector<DxaListing>& out)
{
    return Run([&] { out = ListZip(archive); });
}

std::string ReadZipEntry(const Bytes& archive, std::uint64_t maxMemberSize, std::vector<DxaMember>& out)
{
    return Run([&] { out = ReadZip(archive, maxMemberSize); });
}

std::string EncodeEntry(std::span<const std::int16_t> frames, int rate, SongFormat format, Bytes& out)
{
    return Run([&] { out = EncodeSongNow(frames, rate, format); });
}

} // namespace

} // namespace zev::addons

// C linkage keeps the name unmangled and default visibility exports it, so it can be looked up by
// name. The returned pointer refers to a static and must not be freed.
extern "C" __attribute__((visibility("default"))) const zev::addons::AddonKitModule* ZevAddonKitModule()
{
    using namespace zev::addons;
    static const AddonKitModule module{AddonKitModuleVersion, BuildZipEntry, ListZipEntry, ReadZipEntry, EncodeEntry};
    return &module;
}
