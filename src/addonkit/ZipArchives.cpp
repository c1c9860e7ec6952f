/*
 * Builds, lists and reads zip archives held wholly in memory; errors reported by libzip are thrown
 * as KitFailure. BuildZip checks the names, deflates the members on several threads and hands
 * libzip the finished pieces. libzip reads those pieces only in zip_close, so the members and
 * their packed forms must stay alive until then. ListZip and ReadZip both open the bytes through
 * OpenForReading and walk the entries by index.
 */
#include "addonkit/ZipArchives.h"

#include "addonkit/KitFailure.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <set>
#include <thread>

namespace zev::addons {

namespace {

std::string ZipMessage(zip_error_t* error)
{
    return zip_error_strerror(error);
}

// For calls that return a bare error code. The text is copied before zip_error_fini, which may
// free the string it came from.
std::string ZipMessage(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

struct SourceCloser {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceCloser>;

// Discards rather than closes: a half-built archive is dropped without being written, which is
// what a throw in BuildZip relies on.
struct ArchiveDiscarder {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscarder>;

// Opens the archive read-only over its bytes, which must outlive it.
ArchivePtr OpenForReading(const Bytes& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr)
        throw KitFailure("cannot be read as a zip archive: " + ZipMessage(&error));
    // ZIP_CHECKCONS adds consistency checks and refuses an archive that fails them. The archive
    // takes over the source only on success, so the failure branch has to free it.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        const std::string why = ZipMessage(&error);
        zip_error_fini(&error);
        throw KitFailure("is not a readable zip archive (" + why + ")");
    }
    return ArchivePtr(archive);
}

// A member deflated ahead of the archive: the zip is then assembled from finished pieces, and the
// members can be deflated side by side (libzip deflates one member after another as it writes).
struct Deflated {
    Bytes Data;          // raw deflate stream, or empty when storing does better
    std::uint32_t Crc = 0;
    bool Stored = true;
};

// Returns the member's checksum and, when deflating saves space, its packed bytes. Stored starts
// as true and is cleared only at the end, so every earlier return means the raw bytes are to be
// used.
Deflated DeflateMember(const Bytes& raw)
{
    Deflated d;
    // Zip records the checksum of the uncompressed bytes, so it is taken from raw and holds for
    // both forms. The inner call yields the starting value.
    d.Crc = static_cast<std::uint32_t>(crc32_z(crc32_z(0, nullptr, 0), raw.data(), raw.size()));
    if (raw.empty())
        return d;
    z_stream z{};
    // Negative window bits ask for a bare deflate stream without the zlib header and trailer, the
    // form that zip entries hold.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    // deflateBound gives the worst-case size, so a single Z_FINISH call has room to end the
    // stream. The buffer is cut to the real length afterwards.
    d.Data.resize(deflateBound(&z, static_cast<uLong>(raw.size())));
    z.next_in = const_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = d.Data.data();
    z.avail_out = static_cast<uInt>(d.Data.size());
    const int status = deflate(&z, Z_FINISH);
    d.Data.resize(z.total_out);
    deflateEnd(&z);
    // Packing must save at least one byte: 100 raw bytes that pack to 100 are stored, to 99 are
    // kept deflated.
    if (status != Z_STREAM_END || d.Data.size() >= raw.size()) {
        d.Data.clear();
        return d;
    }
    d.Stored = false;
    return d;
}

// Results stand at the same index as their members, whatever order the threads work in. Each slot
// is written by one thread only, so the vector needs no lock.
std::vector<Deflated> DeflateAll(const std::vector<DxaMember>& members)
{
    std::vector<Deflated> out(members.size());
    // Largest first, so that no thread is left with a big member at the end.
    std::vector<std::size_t> order(members.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return members[a].Data.size() > members[b].Data.size(); });
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        try {
            // fetch_add gives each position to exactly one thread. Once a thread has failed, the
            // others stop before taking another member.
            for (std::size_t k; !failed && (k = next.fetch_add(1)) < order.size();)
                out[order[k]] = DeflateMember(members[order[k]].Data);
        } catch (...) {
            // An exception leaving a thread's function would terminate the program, so it is
            // reduced to a flag and raised again as bad_alloc after the threads have joined.
            failed = true;
        }
    };
    // hardware_concurrency may return 0, hence the minimum of 1. With no members the result is 0:
    // no thread is started and work returns at once.
    const std::size_t threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), members.size());
    {
        // The calling thread takes a share too, so 8 threads means 7 started here. Leaving this
        // scope joins them, and only then may failed and out be read.
        std::vector<std::jthread> pool;
        for (std::size_t t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
    }
    if (failed)
        throw std::bad_alloc();
    return out;
}

// A source that hands libzip a member already deflated, with its sizes and checksum, so that it
// writes the bytes as they are.
struct DeflatedSource {
    // Neither pointer is owned. Raw serves only to report the unpacked size; the bytes handed over
    // come from Packed.
    const Bytes* Raw;
    const Deflated* Packed;
    std::size_t At = 0;
    zip_error_t Error;
};

// libzip drives this callback with one command at a time. Opening rewinds to the start, so the
// data can be read more than once.
zip_int64_t ReadDeflated(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto& s = *static_cast<DeflatedSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        s.At = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // A read hands over what is left, at most length bytes, and 0 marks the end. With 10000
        // packed bytes and reads of 8192 the results are 8192, 1808 and 0.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), s.Packed->Data.size() - s.At);
        std::memcpy(data, s.Packed->Data.data() + s.At, n);
        s.At += n;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // The valid bits say which fields libzip may rely on. Reporting the deflate method with
        // both sizes and the checksum is what lets it copy the data without compressing it again.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
        st->size = s.Raw->size();
        st->comp_size = s.Packed->Data.size();
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = s.Packed->Crc;
        return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&s.Error, data, length);
    case ZIP_SOURCE_FREE:
        zip_error_fini(&s.Error);
        // The state belongs to the source once zip_source_function has succeeded, so it deletes
        // itself here and must not be touched afterwards.
        delete &s;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The list ends at -1. It names no write or seek commands, so libzip treats the source as
        // one to be read from front to back.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&s.Error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

Bytes BuildZip(const std::vector<DxaMember>& members)
{
    // Names are compared exactly, so two that differ only in case both pass. The check comes
    // before any compression is done.
    std::set<std::string> names;
    for (const auto& m : members) {
        if (m.Name.empty())
            throw KitFailure("an add-on member needs a name");
        if (!names.insert(m.Name).second)
            throw KitFailure("the add-on would hold " + m.Name + " twice");
    }
    zip_error_t error;
    zip_error_init(&error);
    SourcePtr image(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!image)
        throw KitFailure("cannot start a zip archive: " + ZipMessage(&error));
    zip_source_keep(image.get()); // it outlives the archive: the finished bytes are read from it
    zip_t* archive = zip_open_from_source(image.get(), ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(image.get()); // the reference the archive would have taken
        throw KitFailure("cannot start a zip archive: " + ZipMessage(&error));
    }
    ArchivePtr guard(archive);
    const std::vector<Deflated> packed = DeflateAll(members);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const DxaMember& m = members[i];
        zip_source_t* data = nullptr;
        // Stored members are read straight from the caller's buffer; the 0 as last argument tells
        // libzip not to free it.
        if (packed[i].Stored) {
            data = zip_source_buffer(archive, m.Data.data(), m.Data.size(), 0);
        } else {
            auto* state = new DeflatedSource{&m.Data, &packed[i], 0, {}};
            zip_error_init(&state->Error);
            data = zip_source_function(archive, ReadDeflated, state);
            // No source exists to send the free command in this case, so the state is released by
            // hand.
            if (data == nullptr) {
                zip_error_fini(&state->Error);
                delete state;
            }
        }
        if (data == nullptr)
            throw KitFailure(m.Name + ": " + zip_strerror(archive));
        const zip_int64_t index = zip_file_add(archive, m.Name.c_str(), data, ZIP_FL_ENC_UTF_8);
        // A successful add passes the source to the archive. After a failed one it is still ours,
        // and freeing it also deletes a DeflatedSource through its callback.
        if (index < 0) {
            zip_source_free(data);
            throw KitFailure(m.Name + ": " + zip_strerror(archive));
        }
        // Without this libzip would apply its default compression and try to deflate the member
        // again.
        if (packed[i].Stored && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)
            throw KitFailure(m.Name + ": " + zip_strerror(archive));
    }
    // The members are read and the archive is written here. On failure the handle stays valid and
    // guard discards it; on success it is already freed, so guard must let go of it.
    if (zip_close(archive) != 0)
        throw KitFailure(std::string("the zip archive cannot be finished: ") + zip_strerror(archive));
    guard.release();

    zip_stat_t st;
    zip_stat_init(&st);
    // The kept reference now holds the finished archive, and its size decides how large the result
    // buffer is.
    if (zip_source_stat(image.get(), &st) != 0 || zip_source_open(image.get()) != 0)
        throw KitFailure("the finished zip archive cannot be read back");
    Bytes out(static_cast<std::size_t>(st.size));
    const zip_int64_t got = zip_source_read(image.get(), out.data(), out.size());
    zip_source_close(image.get());
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
        throw KitFailure("the finished zip archive cannot be read back");
    return out;
}

// Lists every entry, directories included, from the archive's records without unpacking any data.
// Numbers in error texts count from 1.
std::vector<DxaListing> ListZip(const Bytes& bytes)
{
    ArchivePtr archive = OpenForReading(bytes);
    std::vector<DxaListing> list;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            throw KitFailure("member " + std::to_string(i + 1) + " cannot be read: " + zip_strerror(archive.get()));
        list.push_back({st.name, st.size, st.comp_size});
    }
    return list;
}

std::vector<DxaMember> ReadZip(const Bytes& bytes, std::uint64_t maxMemberSize)
{
    ArchivePtr archive = OpenForReading(bytes);
    std::vector<DxaMember> members;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        if (zip_stat_index(archive.get(), index, 0, &st) != 0)
            throw KitFailure("member " + std::to_string(i + 1) + " cannot be read: " + zip_strerror(archive.get()));
        std::string name = st.name;
        // A trailing slash marks a directory entry, which holds no data and gives no member.
        if (!name.empty() && name.back() == '/')
            continue;
        // Checked before the buffer is allocated, so an oversized claim costs no memory. A size
        // equal to the limit is accepted.
        if (st.size > maxMemberSize)
            throw KitFailure(name + " claims " + std::to_string(st.size) + " bytes, more than an add-on member may hold");
        zip_file_t* file = zip_fopen_index(archive.get(), index, 0);
        if (file == nullptr)
            throw KitFailure(name + " cannot be read: " + zip_strerror(archive.get()));
        Bytes data(static_cast<std::size_t>(st.size));
        const zip_int64_t got = zip_fread(file, data.data(), data.size());
        const int closed = zip_fclose(file);
        // Both the byte count and the result of closing must be right. A code from closing
        // supplies the message; otherwise the text is "short read".
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size || closed != 0)
            throw KitFailure(name + " is damaged (" + (closed != 0 ? ZipMessage(closed) : std::string("short read")) + ")");
        members.push_back({std::move(name), std::move(data)});
    }
    return members;
}

} // namespace zev::addons
