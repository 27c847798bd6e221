#include "worship/reader/MdbScan.h"

// mdbtools.h includes glib.h inside its extern "C" block, which C++ cannot take. A libmdb
// built without GLib brings its own small stand-in instead.
#if !__has_include(<mdbfakeglib.h>)
#include <glib.h>
#endif
#include <mdbtools.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace carrivane::mdb {

namespace {

bool isUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2)
                return false;
        i += n;
    }
    return true;
}

// A libmdb built without iconv (the one for Windows here) gives text as Latin-1, with "?"
// for letters beyond it; the answer is UTF-8.
std::string_view asUtf8(std::string_view s, std::string &storage)
{
    if (isUtf8(s))
        return s;
    storage.clear();
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            storage += ch;
        } else {
            storage += char(0xC0 | (c >> 6));
            storage += char(0x80 | (c & 0x3F));
        }
    }
    return storage;
}

struct HandleCloser {
    void operator()(MdbHandle *h) const { mdb_close(h); }
};
struct TableFree {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};

bool exists(const std::string &file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0;
}

long long sizeOf(const std::string &file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

bool isFolder(const std::string &file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

ScanResult scanTable(const std::string &file, const std::string &table, const std::vector<std::string> &columns,
                     const RowFn &onRow)
{
    if (!exists(file))
        return {ScanStatus::Missing, "the file does not exist", 0};
    if (isFolder(file))
        return {ScanStatus::NotAccess, "it is a folder", 0};
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(file.c_str(), MDB_NOFLAGS));
    if (!mdb)
        return {ScanStatus::NotAccess, "not an Access database", 0};
    // libmdb fills the missing end of a cut page with zeros, which read as rows of empty
    // values: a file cut inside its last page would pass the row count.
    const long long size = sizeOf(file);
    const long long page = mdb->fmt->pg_size;
    if (page > 0 && size % page != 0)
        return {ScanStatus::Truncated,
                "the file ends inside its page " + std::to_string(size / page) + ": it was cut off", 0};
    // An empty or zeroed file opens; only its catalog shows that it is none.
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE))
        return {ScanStatus::NotAccess, "no table catalog", 0};
    // Read the catalog once: mdb_read_table_by_name would rebuild it under our feet.
    MdbCatalogEntry *entry = mdb_get_catalogentry_by_name(mdb.get(), table.c_str());
    if (!entry || entry->object_type != MDB_TABLE)
        return {ScanStatus::NoTable, "no table \"" + table + "\"", 0};
    std::unique_ptr<MdbTableDef, TableFree> def(mdb_read_table(entry));
    if (!def)
        return {ScanStatus::Damaged, "the definition of table \"" + table + "\" cannot be read", 0};
    if (!mdb_read_columns(def.get()))
        return {ScanStatus::Damaged, "the columns of table \"" + table + "\" cannot be read", 0};
    // libmdb walks the rows through the table's page map without looking whether it has one.
    if (!def->usage_map || def->map_sz == 0)
        return {ScanStatus::Damaged, "the page map of table \"" + table + "\" cannot be read", 0};
    mdb_rewind_table(def.get());

    // libmdb writes up to bind_size bytes into every bound buffer.
    const std::size_t bindSize = mdb->bind_size;
    std::vector<std::vector<char>> buffers(columns.size(), std::vector<char>(bindSize + 1));
    std::vector<int> lengths(columns.size(), 0);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::string name = columns[i];
        if (mdb_bind_column_by_name(def.get(), name.data(), buffers[i].data(), &lengths[i]) < 0)
            return {ScanStatus::NoTable, "no column \"" + columns[i] + "\" in table \"" + table + "\"", 0};
    }

    ScanResult result;
    std::vector<std::string_view> values(columns.size());
    std::vector<std::string> converted(columns.size());
    while (mdb_fetch_row(def.get())) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const auto length = std::size_t(lengths[i] < 0 ? 0 : lengths[i]);
            values[i] = asUtf8(std::string_view(buffers[i].data(), std::min(length, bindSize)), converted[i]);
        }
        onRow(values);
        ++result.rows;
    }
    if (result.rows < def->num_rows) {
        result.status = ScanStatus::Truncated;
        result.detail = "only " + std::to_string(result.rows) + " of " + std::to_string(def->num_rows)
                        + " rows of table \"" + table + "\" could be read";
    }
    return result;
}

} // namespace carrivane::mdb
