// The Bible reader: reads one answer from an Access file and prints it in the line format of
// BibleReaderProtocol.h. It runs as a process of its own because libmdb can crash on a
// damaged file, and a crash here must not take the window down.
//   CarrivaneBibleReader list <file>                        DESCRIPTION, FILENAME, NAME
//   CarrivaneBibleReader books <file>                       Verse, BIBLETEXT of the book list
//   CarrivaneBibleReader lastverse <file> <book> <chapter>  the highest Verse, or no record

#include "worship/BibleReaderProtocol.h"
#include "worship/reader/MdbScan.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include "platform/windows/NarrowFileName.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#endif

namespace {

namespace proto = carrivane::bibleproto;
using carrivane::mdb::ScanResult;
using carrivane::mdb::ScanStatus;

// Book, Chapter and Verse are compared as numbers, never as text.
std::optional<long> toNumber(std::string_view s)
{
    long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number: "12" gives 12, while "", "12a", " 12" and a value too
    // large for a long give no value.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Turns a scan status into the word the client reads. Ok shares the last return with Damaged, but
// the callers come here only with a failed scan.
std::string_view kindOf(ScanStatus s)
{
    switch (s) {
    case ScanStatus::Missing:
        return proto::kMissing;
    case ScanStatus::NotAccess:
        return proto::kNotAccess;
    case ScanStatus::NoTable:
        return proto::kNoTable;
    case ScanStatus::Truncated:
        return proto::kTruncated;
    case ScanStatus::Damaged:
    case ScanStatus::Ok:
        break;
    }
    return proto::kDamaged;
}

// Writes a finished answer in one go and returns the process's exit code: 0 only if the output
// could be flushed.
int answer(const std::string &out)
{
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Prints one line of three fields separated by tabs: the error mark, the kind and the detail. The
// detail is escaped because a tab or line break of its own would be read as part of the format.
// The exit code is 1 even when the line itself was printed well.
int fail(std::string_view kind, const std::string &detail)
{
    std::string out(proto::kError);
    out += '\t';
    out += kind;
    out += '\t';
    out += proto::escapeField(detail);
    out += '\n';
    answer(out);
    return 1;
}

int failScan(const ScanResult &r) { return fail(kindOf(r.status), r.detail); }

// An ok line, one line for each row with tabs between its fields, and an end line. The end line
// tells a complete answer without records from one that broke off.
std::string records(const std::vector<std::vector<std::string>> &rows)
{
    std::string out(proto::kOk);
    out += '\n';
    for (const auto &row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                out += '\t';
            out += proto::escapeField(row[i]);
        }
        out += '\n';
    }
    out += proto::kEnd;
    out += '\n';
    return out;
}

int bibleList(const std::string &file)
{
    std::vector<std::vector<std::string>> rows;
    const ScanResult r =
        carrivane::mdb::scanTable(file, "Biblefolder", {"DESCRIPTION", "FILENAME", "NAME"},
                                  [&](const std::vector<std::string_view> &v) {
                                      // The views point into buffers that scanTable fills again
                                      // for the next row, so the values are copied.
                                      rows.push_back({std::string(v[0]), std::string(v[1]), std::string(v[2])});
                                  });
    // Rows are gathered first and printed after the scan. A table that turns out to be cut off
    // halfway gives an error, not a list that looks complete.
    if (r.status != ScanStatus::Ok)
        return failScan(r);
    return answer(records(rows));
}

// The book list sits in the same table as the text, in the rows with Book 0 and Chapter 10: Verse
// holds the book's number and BIBLETEXT its name.
int books(const std::string &file)
{
    std::vector<std::pair<long, std::string>> found;
    bool unnumbered = false;
    const ScanResult r = carrivane::mdb::scanTable(file, "bible", {"Book", "Chapter", "Verse", "BIBLETEXT"},
                                                   [&](const std::vector<std::string_view> &v) {
                                                       // A field that is no number has no value, which is
                                                       // unequal to any number, so such a row is passed
                                                       // over.
                                                       if (toNumber(v[0]) != 0 || toNumber(v[1]) != 10)
                                                           return;
                                                       const auto number = toNumber(v[2]);
                                                       // The callback cannot stop the scan or return an
                                                       // error, so it leaves a mark that is looked at
                                                       // afterwards.
                                                       if (!number)
                                                           unnumbered = true;
                                                       else
                                                           found.emplace_back(*number, std::string(v[3]));
                                                   });
    if (r.status != ScanStatus::Ok)
        return failScan(r);
    // Checked after the scan's status, so a scan that failed reports its own cause first.
    if (unnumbered)
        return fail(proto::kDamaged, "a book of table \"bible\" has no number");
    // Sorts by number, so 2 comes before 10; books with the same number keep the order of the
    // table.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::vector<std::string>> rows;
    for (const auto &[number, name] : found)
        rows.push_back({std::to_string(number), name});
    return answer(records(rows));
}

// Looks through the whole table, since the rows need not be in order. A chapter without rows is a
// good answer with no record, not an error.
int lastVerse(const std::string &file, long book, long chapter)
{
    std::optional<long> last;
    const ScanResult r = carrivane::mdb::scanTable(file, "bible", {"Book", "Chapter", "Verse"},
                                                   [&](const std::vector<std::string_view> &v) {
                                                       if (toNumber(v[0]) != book || toNumber(v[1]) != chapter)
                                                           return;
                                                       const auto verse = toNumber(v[2]);
                                                       // Compared as numbers: of the verses 9, 10 and 2 the
                                                       // result is 10, where text would give 9. A verse
                                                       // that is no number is left out.
                                                       if (verse && (!last || *verse > *last))
                                                           last = verse;
                                                   });
    if (r.status != ScanStatus::Ok)
        return failScan(r);
    std::vector<std::vector<std::string>> rows;
    if (last)
        rows.push_back({std::to_string(*last)});
    return answer(records(rows));
}

// Picks the command by its name and its exact number of arguments. A book or chapter that is no
// number also ends at the usage error.
int run(const std::vector<std::string> &args)
{
    if (args.size() == 2 && args[0] == "list")
        return bibleList(args[1]);
    if (args.size() == 2 && args[0] == "books")
        return books(args[1]);
    if (args.size() == 4 && args[0] == "lastverse") {
        const auto book = toNumber(args[2]);
        const auto chapter = toNumber(args[3]);
        if (book && chapter)
            return lastVerse(args[1], *book, *chapter);
    }
    return fail(proto::kUsage, "usage: list <file> | books <file> | lastverse <file> <book> <chapter>");
}

#ifdef _WIN32
// main's arguments are in the ANSI code page, which turns letters outside it into "?" or a
// look-alike ("ő" into "o"): the name of another file.
std::vector<std::wstring> wideArguments()
{
    int n = 0;
    LPWSTR *argv = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::wstring> out;
    // The call gives null on failure; the list then stays empty and ends as a usage error. The
    // strings lie in the one block that LocalFree frees, so they are copied before it.
    if (argv) {
        out.assign(argv, argv + n);
        LocalFree(argv);
    }
    return out;
}

std::string utf8(const std::wstring &s)
{
    if (s.empty())
        return {};
    // The first call only measures and the second one converts. The length is passed explicitly,
    // so no closing zero is counted or written.
    const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), int(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}
#endif

} // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char **argv)
{
#ifdef _WIN32
    // Windows writes "\r\n" for every "\n" of a text-mode stream, which cuts the answer's
    // lines apart for the client.
    _setmode(_fileno(stdout), _O_BINARY);
    const std::vector<std::wstring> wide = wideArguments();
    std::vector<std::string> args;
    // Index 0 is the program itself, so args[1] and wide[2] are the same file name.
    for (std::size_t i = 1; i < wide.size(); ++i)
        args.push_back(utf8(wide[i]));
    // Without a file argument there is no wide[2] to read; run then answers with the usage error.
    if (args.size() < 2)
        return run(args);
    // libmdb opens its file by an ANSI name.
    const carrivane::win32::NarrowFileName file(wide[2]);
    // Asked before the name is used: without a usable name there is nothing that libmdb could
    // open.
    if (file.copyError() != 0)
        return fail(proto::kDamaged, "its name holds letters outside the system's code page, and it cannot be "
                                     "copied to the temporary folder to be read (system error "
                                         + std::to_string(file.copyError()) + ")");
    // `file` lives until main returns, so it outlasts the scan that uses its name.
    args[1] = file.name();
    return run(args);
#else
    // Elsewhere the arguments are passed on byte for byte, without the program's own name.
    return run(std::vector<std::string>(argv + 1, argv + argc));
#endif
}
