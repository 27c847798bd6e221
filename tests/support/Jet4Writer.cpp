/*
 * Builds a whole Jet 4 database in memory as a run of 4096-byte pages. jet4File puts the system
 * catalog before the caller's tables, encodes each row, packs the rows into data pages, records in
 * usage maps which pages belong to which table, and then joins everything in page order. Page
 * numbers are computed before the pages are joined, so the order in which they are appended must
 * match those computations. Input that does not fit the format ends the process through qFatal
 * instead of giving a damaged fixture.
 */
#include "support/Jet4Writer.h"

#include <QSaveFile>

#include <array>
#include <cstring>
#include <map>
#include <vector>

namespace carrivane::test {

namespace {

constexpr int kPageSize = 4096;
constexpr int kDataHeader = 14;      // data page header before the row offsets
constexpr int kMaxRowsPerPage = 255; // a row pointer keeps the row index in one byte
// Room for either kind of map: a type byte, a 4-byte first page and 64 bytes of bitmap (512
// pages), or a type byte and 17 page numbers of 4 bytes.
constexpr int kMapRowSize = 69;
// The first 4 bytes of a bitmap page are its header, which leaves 4092 * 8 = 32736 pages for one
// bitmap.
constexpr int kBitmapPageBits = (kPageSize - 4) * 8;
// Id of the catalog row "Tables", which the catalog rows of the tables name as their parent.
constexpr quint32 kTablesContainer = 0x0F000001;

// Low byte first, written in place: the buffer must already reach past `at` + 1.
void put16(QByteArray &b, int at, quint32 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void put32(QByteArray &b, int at, quint32 v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

void append16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

bool isFixed(Jet4Type t)
{
    switch (t) {
    case Jet4Type::Byte:
    case Jet4Type::Int:
    case Jet4Type::Long:
    case Jet4Type::Double:
    case Jet4Type::DateTime:
        return true;
    default:
        return false;
    }
}

int fixedSize(Jet4Type t)
{
    switch (t) {
    case Jet4Type::Byte:
        return 1;
    case Jet4Type::Int:
        return 2;
    case Jet4Type::Long:
        return 4;
    default:
        return 8;
    }
}

QByteArray utf16le(const QString &s)
{
    if (s.startsWith(QChar(0xFEFF)))
        qFatal("Jet4Writer: a text may not begin with U+FEFF (it marks compressed text)");
    QByteArray out;
    out.reserve(s.size() * 2);
    for (const QChar c : s)
        append16(out, c.unicode());
    return out;
}

// Only one of the two fields counts for a column, depending on isFixed; the other stays 0.
struct ColumnLayout {
    int fixedOffset = 0; // within the fixed area
    int varIndex = 0;
};

struct TableLayout {
    std::vector<ColumnLayout> columns;
    int fixedLength = 0;
    int varCount = 0;
};

// Fixed columns get consecutive byte offsets and the others consecutive indexes, both in column
// order. Long, Text, Double gives offsets 0 and 4 for the numbers, index 0 for the text,
// fixedLength 12 and varCount 1.
TableLayout layoutOf(const Jet4Table &t)
{
    TableLayout l;
    for (const Jet4Column &c : t.columns) {
        ColumnLayout cl;
        if (isFixed(c.type)) {
            cl.fixedOffset = l.fixedLength;
            l.fixedLength += fixedSize(c.type);
        } else {
            cl.varIndex = l.varCount++;
        }
        l.columns.push_back(cl);
    }
    return l;
}

// A row is the column count, the fixed area, the variable data, the end of that data, the variable
// starts in reverse, their count and the null mask. A Long 5 and a Text "AB" give 02 00, 05 00 00
// 00, 41 00 42 00, then end 10 (0A 00), start 6 (06 00), count 1 (01 00) and mask 03: 17 bytes.
// Offsets count from the row's first byte.
QByteArray encodeRow(const Jet4Table &t, const TableLayout &l, const QVariantList &values)
{
    const int n = int(t.columns.size());
    if (values.size() != n)
        qFatal("Jet4Writer: row of %d values for %d columns in %s", int(values.size()), n, qPrintable(t.name));
    QByteArray row;
    append16(row, n);
    row.append(QByteArray(l.fixedLength, '\0'));
    QByteArray nullMask((n + 7) / 8, '\0');
    std::vector<int> varStarts;
    for (int i = 0; i < n; ++i) {
        const Jet4Column &c = t.columns[i];
        const QVariant &v = values[i];
        const bool present = v.isValid() && !v.isNull();
        // A set bit means the column has a value. A NULL in a fixed column still takes its zeroed
        // bytes, so the offsets of the others do not move.
        if (present)
            nullMask[i / 8] = char(nullMask[i / 8] | (1 << (i % 8)));
        if (isFixed(c.type)) {
            if (!present)
                continue;
            const int at = 2 + l.columns[i].fixedOffset;
            if (c.type == Jet4Type::Double || c.type == Jet4Type::DateTime) {
                const double d = v.toDouble();
                quint64 bits;
                // The bit pattern is copied out and written low half first, so the bytes do not
                // depend on the host's byte order.
                std::memcpy(&bits, &d, sizeof bits);
                put32(row, at, quint32(bits));
                put32(row, at + 4, quint32(bits >> 32));
            } else {
                const auto x = quint32(v.toLongLong());
                if (c.type == Jet4Type::Byte)
                    row[at] = char(x & 0xFF);
                else if (c.type == Jet4Type::Int)
                    put16(row, at, x);
                else
                    put32(row, at, x);
            }
            continue;
        }
        // Recorded for a NULL too: its start equals the next one, or the end, so its length is
        // zero and the table keeps exactly varCount entries.
        varStarts.push_back(int(row.size()));
        if (!present)
            continue;
        if (c.type == Jet4Type::Text) {
            const QString s = v.toString();
            if (s.size() > c.textLength)
                qFatal("Jet4Writer: text longer than its column %s", qPrintable(c.name));
            row.append(utf16le(s));
        } else if (c.type == Jet4Type::Memo) {
            const QByteArray data = utf16le(v.toString());
            if (data.size() > 1024)
                qFatal("Jet4Writer: memo longer than 512 characters in %s", qPrintable(c.name));
            // The memo's 12-byte header: the byte length with the top bit set, the rest zero.
            // Without that bit a reader would look for the text on another page.
            QByteArray header(12, '\0');
            put32(header, 0, quint32(data.size()) | 0x80000000u); // data follows inline
            row.append(header);
            row.append(data);
        } else {
            qFatal("Jet4Writer: column %s can only be NULL", qPrintable(c.name));
        }
    }
    if (l.varCount > 0) {
        append16(row, quint32(row.size())); // end of the variable data
        // The last column's start comes first because readers find this table from the end of the
        // row.
        for (auto it = varStarts.rbegin(); it != varStarts.rend(); ++it)
            append16(row, quint32(*it));
        append16(row, quint32(l.varCount));
    }
    row.append(nullMask);
    return row;
}

// Rows fill the page from its end downwards while their offsets grow upwards from byte 14. Rows of
// 100 and 50 bytes start at 3996 and 3946, and the free space is 3946 - 18 = 3928. Nothing is
// checked here: the caller must pass rows that fit. `owner` is the page of the table's definition.
QByteArray dataPage(quint32 owner, const std::vector<QByteArray> &rows)
{
    QByteArray p(kPageSize, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    put32(p, 4, owner);
    put16(p, 12, quint32(rows.size()));
    int start = kPageSize;
    for (size_t i = 0; i < rows.size(); ++i) {
        start -= int(rows[i].size());
        std::memcpy(p.data() + start, rows[i].constData(), size_t(rows[i].size()));
        put16(p, kDataHeader + 2 * int(i), quint32(start));
    }
    put16(p, 2, quint32(start - (kDataHeader + 2 * int(rows.size()))));
    return p;
}

// Packs rows into data pages owned by one table, rows kept in order.
std::vector<QByteArray> packRows(quint32 owner, const std::vector<QByteArray> &rows)
{
    std::vector<QByteArray> pages;
    std::vector<QByteArray> current;
    int used = 0;
    for (const QByteArray &r : rows) {
        if (kDataHeader + 2 + int(r.size()) > kPageSize)
            qFatal("Jet4Writer: row too long for a page");
        // The + 1 counts the offset slot of the row about to be added; without it a full page's
        // offsets could run into its rows.
        if (int(current.size()) == kMaxRowsPerPage
            || kDataHeader + 2 * int(current.size() + 1) + used + int(r.size()) > kPageSize) {
            pages.push_back(dataPage(owner, current));
            current.clear();
            used = 0;
        }
        current.push_back(r);
        used += int(r.size());
    }
    // A table without rows still gets one empty data page, so its usage map has a page to name.
    if (!current.empty() || pages.empty())
        pages.push_back(dataPage(owner, current));
    return pages;
}

// The definition is a 63-byte head, a 25-byte record for each column, the column names with their
// byte lengths, and an end mark. It must fit one page, since no continuation page is written. The
// two maps are given as row pointers, as jet4File builds them.
QByteArray tdefPage(const Jet4Table &t, const TableLayout &l, bool system, quint32 usageMap, quint32 freeMap)
{
    QByteArray p(kPageSize, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    put32(p, 16, quint32(t.rows.size()));
    p[24] = 0x01;
    p[40] = char(system ? 0x53 : 0x4E);
    const int n = int(t.columns.size());
    put16(p, 41, quint32(n));
    put16(p, 43, quint32(l.varCount));
    put16(p, 45, quint32(n));
    put32(p, 55, usageMap);
    put32(p, 59, freeMap);
    int pos = 63;
    for (int i = 0; i < n; ++i) {
        const Jet4Column &c = t.columns[i];
        const bool fixed = isFixed(c.type);
        const bool text = c.type == Jet4Type::Text || c.type == Jet4Type::Memo;
        p[pos] = char(c.type);
        put16(p, pos + 5, quint32(i));
        put16(p, pos + 7, fixed ? 0 : quint32(l.columns[i].varIndex));
        put16(p, pos + 9, quint32(i));
        if (text)
            put16(p, pos + 11, 0x0409);
        p[pos + 15] = char(fixed ? 0x03 : 0x02);
        p[pos + 16] = char(text ? 0x01 : 0x00);
        // Must come from the same TableLayout that encodeRow used, or readers would pick the
        // values from the wrong bytes.
        put16(p, pos + 21, fixed ? quint32(l.columns[i].fixedOffset) : 0);
        int length = 0;
        if (fixed)
            length = fixedSize(c.type);
        else if (c.type == Jet4Type::Text)
            length = 2 * c.textLength;
        else if (c.type == Jet4Type::Binary)
            length = 510;
        put16(p, pos + 23, quint32(length));
        pos += 25;
    }
    for (const Jet4Column &c : t.columns) {
        const QByteArray name = utf16le(c.name);
        put16(p, pos, quint32(name.size()));
        std::memcpy(p.data() + pos + 2, name.constData(), size_t(name.size()));
        pos += 2 + int(name.size());
    }
    p[pos] = char(0xFF); // no long-value page maps follow
    p[pos + 1] = char(0xFF);
    pos += 2;
    if (pos > kPageSize)
        qFatal("Jet4Writer: table definition of %s does not fit a page", qPrintable(t.name));
    put16(p, 2, quint32(kPageSize - pos));
    // The definition's length leaves out the first 8 bytes of the page.
    put32(p, 8, quint32(pos - 8));
    return p;
}

// Plain RC4, changing `data` in place. The key stream is XORed in, so a second run with the same
// key restores the bytes.
void rc4(const quint8 *key, int keyLength, quint8 *data, int length)
{
    std::array<quint8, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keyLength]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (int k = 0, i = 0, j = 0; k < length; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[k] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

QByteArray headerPage()
{
    QByteArray p(kPageSize, '\0');
    p[1] = 0x01;
    // 16 bytes: the 15 characters and the closing zero.
    std::memcpy(p.data() + 4, "Standard Jet DB", 16);
    put32(p, 0x14, 1); // Jet 4
    put16(p, 0x3C, 1252);
    put32(p, 0x3E, 0); // no database key: pages are not encrypted
    put32(p, 0x6E, 0x0409);
    static const quint8 key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    // Masks bytes 0x18 to 0x97, as readers expect to unmask them. It must come after the fields at
    // 0x3C, 0x3E and 0x6E, which lie inside that range; written later, they would be read as
    // garbage.
    rc4(key, 4, reinterpret_cast<quint8 *>(p.data()) + 0x18, 128);
    return p;
}

// The column order here is the order of the values in catalogRow; change both together.
Jet4Table catalogTable()
{
    Jet4Table t;
    t.name = QStringLiteral("MSysObjects");
    auto col = [&t](const char *name, Jet4Type type) { t.columns.append({QString::fromLatin1(name), type, 255}); };
    col("Id", Jet4Type::Long);
    col("ParentId", Jet4Type::Long);
    col("Name", Jet4Type::Text);
    col("Type", Jet4Type::Int);
    col("DateCreate", Jet4Type::DateTime);
    col("DateUpdate", Jet4Type::DateTime);
    col("Owner", Jet4Type::Binary);
    col("Flags", Jet4Type::Long);
    col("Database", Jet4Type::Memo);
    col("Connect", Jet4Type::Memo);
    col("ForeignName", Jet4Type::Text);
    col("RmtInfoShort", Jet4Type::Binary);
    col("RmtInfoLong", Jet4Type::Ole);
    col("Lv", Jet4Type::Ole);
    col("LvProp", Jet4Type::Ole);
    col("LvModule", Jet4Type::Ole);
    col("LvExtra", Jet4Type::Ole);
    return t;
}

QVariantList catalogRow(quint32 id, quint32 parent, const QString &name, int type, quint32 flags)
{
    constexpr double created = 41628.0; // a fixed date keeps the output deterministic
    // Ids and flags go in as qlonglong so that a value such as 0x80000000 keeps its bits until
    // encodeRow cuts it to 32.
    QVariantList r{qlonglong(id), qlonglong(parent), name, type, created, created, QVariant(), qlonglong(flags)};
    // The remaining columns are NULL. encodeRow stops on a row whose length differs from the 17
    // columns of catalogTable.
    while (r.size() < 17)
        r.append(QVariant());
    return r;
}

// A usage map row marking the given pages: a type 0 bitmap when they fit one window of
// 512 pages, else a type 1 map whose bitmaps live on type 0x05 pages (appended to `pages`).
QByteArray usageMap(const std::vector<quint32> &owned, std::vector<QByteArray> &pages, quint32 firstPageNumber)
{
    QByteArray map(kMapRowSize, '\0');
    if (owned.empty())
        return map;
    // Needs `owned` in ascending order, since the first and last entries are taken as the range.
    const quint32 lo = owned.front();
    const quint32 hi = owned.back();
    if (hi - lo < 512) {
        // Pages 10 and 12 give first page 10 and bits 0 and 2, so the first bitmap byte is 0x05.
        put32(map, 1, lo);
        for (quint32 pg : owned)
            map[5 + int((pg - lo) / 8)] = char(map[5 + int((pg - lo) / 8)] | (1 << ((pg - lo) % 8)));
        return map;
    }
    map[0] = 0x01;
    std::map<quint32, QByteArray> bitmaps;
    for (quint32 pg : owned) {
        // Page 40000 falls in bitmap 1 at bit 40000 - 32736 = 7264, which is byte 4 + 908 of that
        // bitmap page.
        const quint32 k = pg / kBitmapPageBits;
        // The map row has 17 slots after its type byte, and 1 + 17 * 4 fills its 69 bytes.
        if (k >= 17)
            qFatal("Jet4Writer: file too large for a usage map");
        QByteArray &b = bitmaps[k];
        if (b.isEmpty()) {
            b = QByteArray(kPageSize, '\0');
            b[0] = 0x05;
            b[1] = 0x01;
        }
        const quint32 bit = pg % kBitmapPageBits;
        b[4 + int(bit / 8)] = char(b[4 + int(bit / 8)] | (1 << (bit % 8)));
    }
    for (auto &[k, b] : bitmaps) {
        // The size before the push is the index of the new page, hence its number in the file.
        // Slots of unused bitmaps stay 0.
        put32(map, 1 + 4 * int(k), firstPageNumber + quint32(pages.size()));
        pages.push_back(b);
    }
    return map;
}

} // namespace

QByteArray jet4File(const QList<Jet4Table> &userTables)
{
    QList<Jet4Table> tables{catalogTable()};
    tables.append(userTables);
    const int n = int(tables.size());
    // Each table needs two map rows on the single map page, each 69 bytes plus a 2-byte offset.
    // 4082 / 71 allows 57 rows, so 28 tables including the catalog.
    if (2 * n > (kPageSize - kDataHeader) / (kMapRowSize + 2))
        qFatal("Jet4Writer: too many tables");

    // Pages 0..2 header, global map, catalog TDEF; user TDEFs; one page of usage maps.
    const auto tdefOf = [](int table) { return quint32(2 + table); };
    // The first page after the definitions: 3 tables have theirs on pages 2 to 4, the maps go on
    // page 5 and the data starts on page 6.
    const quint32 mapPage = tdefOf(n);
    // A reference into the list, so `tables` must not grow while it is in use.
    Jet4Table &catalog = tables[0];
    catalog.rows.append(catalogRow(kTablesContainer, 0x0F000000, QStringLiteral("Tables"), 3, 0x80000000u));
    catalog.rows.append(catalogRow(0x0F000002, 0x0F000000, QStringLiteral("Databases"), 3, 0x80000000u));
    catalog.rows.append(catalogRow(0x0F000003, 0x0F000000, QStringLiteral("Relationships"), 3, 0x80000000u));
    catalog.rows.append(catalogRow(2, kTablesContainer, QStringLiteral("MSysObjects"), 1, 0x80000002u));
    // A table's id is the page of its definition, which leads a reader from the name to the table.
    // These rows must be in place before the loop below encodes the catalog as table 0.
    for (int i = 1; i < n; ++i)
        catalog.rows.append(catalogRow(tdefOf(i), kTablesContainer, tables[i].name, 1, 0));

    const quint32 firstData = mapPage + 1;
    std::vector<QByteArray> rest; // pages from firstData on
    std::vector<TableLayout> layouts;
    std::vector<std::vector<quint32>> owned(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        layouts.push_back(layoutOf(tables[i]));
        std::vector<QByteArray> rows;
        rows.reserve(size_t(tables[i].rows.size()));
        for (const QVariantList &r : std::as_const(tables[i].rows))
            rows.push_back(encodeRow(tables[i], layouts.back(), r));
        for (QByteArray &pg : packRows(tdefOf(i), rows)) {
            // The page number is taken before the push, and the numbers rise, as usageMap
            // requires.
            owned[size_t(i)].push_back(firstData + quint32(rest.size()));
            rest.push_back(std::move(pg));
        }
    }

    // Runs only after all data pages have their numbers, because usageMap may append bitmap pages
    // to `rest`. Table i gets row 2i for its own pages and row 2i + 1 for free space.
    std::vector<QByteArray> mapRows;
    for (int i = 0; i < n; ++i) {
        mapRows.push_back(usageMap(owned[size_t(i)], rest, firstData));
        mapRows.push_back(QByteArray(kMapRowSize, '\0')); // free-space map: nothing free
    }

    QByteArray file;
    file.reserve(qsizetype(kPageSize) * qsizetype(firstData + rest.size()));
    file.append(headerPage());
    file.append(dataPage(0, {}));
    for (int i = 0; i < n; ++i) {
        const auto row = quint32(2 * i);
        // A row pointer holds the page above the low byte and the row in it: page 5, row 2 is
        // 0x0502.
        file.append(tdefPage(tables[i], layouts[size_t(i)], i == 0, mapPage << 8 | row, mapPage << 8 | (row + 1)));
    }
    file.append(dataPage(0, mapRows));
    for (const QByteArray &pg : rest)
        file.append(pg);
    return file;
}

bool writeJet4File(const QString &path, const QList<Jet4Table> &tables)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A failed write makes commit() return false and leaves an existing target untouched, so its
    // result is not checked here.
    f.write(jet4File(tables));
    return f.commit();
}

} // namespace carrivane::test
