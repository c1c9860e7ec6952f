#include "addons/DxaArchive.h"

#include "core/base/Error.h"
#include "core/base/SafeFileWriter.h"

#include <zip.h>

#include <memory>
#include <set>

namespace zev::addons {

namespace {

std::string ZipMessage(zip_error_t* error)
{
    return zip_error_strerror(error);
}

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

struct ArchiveDiscarder {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscarder>;

// Opens the archive read-only over its bytes, which must outlive it.
ArchivePtr OpenForReading(const std::string& path, const Bytes& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr)
        ThrowFormat(path, "cannot be read as a zip archive: " + ZipMessage(&error));
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        const std::string why = ZipMessage(&error);
        zip_error_fini(&error);
        ThrowFormat(path, "is not a readable zip archive (" + why + ")");
    }
    return ArchivePtr(archive);
}

} // namespace

Bytes BuildDxa(const std::vector<DxaMember>& members)
{
    std::set<std::string> names;
    for (const auto& m : members) {
        if (m.Name.empty())
            throw FormatError("an add-on member needs a name");
        if (!names.insert(m.Name).second)
            throw FormatError("the add-on would hold " + m.Name + " twice");
    }
    zip_error_t error;
    zip_error_init(&error);
    SourcePtr image(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!image)
        throw FormatError("cannot start a zip archive: " + ZipMessage(&error));
    zip_source_keep(image.get()); // it outlives the archive: the finished bytes are read from it
    zip_t* archive = zip_open_from_source(image.get(), ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_source_free(image.get()); // the reference the archive would have taken
        throw FormatError("cannot start a zip archive: " + ZipMessage(&error));
    }
    ArchivePtr guard(archive);
    for (const auto& m : members) {
        zip_source_t* data = zip_source_buffer(archive, m.Data.data(), m.Data.size(), 0);
        if (data == nullptr)
            throw FormatError(m.Name + ": " + zip_strerror(archive));
        const zip_int64_t index = zip_file_add(archive, m.Name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            throw FormatError(m.Name + ": " + zip_strerror(archive));
        }
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0)
            throw FormatError(m.Name + ": " + zip_strerror(archive));
    }
    if (zip_close(archive) != 0)
        throw FormatError(std::string("the zip archive cannot be finished: ") + zip_strerror(archive));
    guard.release();

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(image.get(), &st) != 0 || zip_source_open(image.get()) != 0)
        throw FormatError("the finished zip archive cannot be read back");
    Bytes out(static_cast<std::size_t>(st.size));
    const zip_int64_t got = zip_source_read(image.get(), out.data(), out.size());
    zip_source_close(image.get());
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
        throw FormatError("the finished zip archive cannot be read back");
    return out;
}

void WriteDxa(const std::string& path, const std::vector<DxaMember>& members)
{
    const Bytes image = BuildDxa(members);
    SafeFileWriter out(path);
    out.Write(image);
    out.Commit();
}

std::vector<DxaListing> ListDxa(const std::string& path)
{
    const Bytes bytes = ReadWholeFile(path);
    ArchivePtr archive = OpenForReading(path, bytes);
    std::vector<DxaListing> list;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0)
            ThrowFormat(path, "member " + std::to_string(i + 1) + " cannot be read: " + zip_strerror(archive.get()));
        list.push_back({st.name, st.size, st.comp_size});
    }
    return list;
}

std::vector<DxaMember> ReadDxa(const std::string& path, std::uint64_t maxMemberSize)
{
    const Bytes bytes = ReadWholeFile(path);
    ArchivePtr archive = OpenForReading(path, bytes);
    std::vector<DxaMember> members;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        if (zip_stat_index(archive.get(), index, 0, &st) != 0)
            ThrowFormat(path, "member " + std::to_string(i + 1) + " cannot be read: " + zip_strerror(archive.get()));
        std::string name = st.name;
        if (!name.empty() && name.back() == '/')
            continue;
        if (st.size > maxMemberSize)
            ThrowFormat(path, name + " claims " + std::to_string(st.size) + " bytes, more than an add-on member may hold");
        zip_file_t* file = zip_fopen_index(archive.get(), index, 0);
        if (file == nullptr)
            ThrowFormat(path, name + " cannot be read: " + zip_strerror(archive.get()));
        Bytes data(static_cast<std::size_t>(st.size));
        const zip_int64_t got = zip_fread(file, data.data(), data.size());
        const int closed = zip_fclose(file);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size || closed != 0)
            ThrowFormat(path, name + " is damaged (" + (closed != 0 ? ZipMessage(closed) : std::string("short read")) + ")");
        members.push_back({std::move(name), std::move(data)});
    }
    return members;
}

} // namespace zev::addons
