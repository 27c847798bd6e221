// The Bible reader program's reading of Access files (libmdb), in process, on damaged files.
// Property: every file, however damaged, is read to an end: rows or a status with a reason,
// and every value read travels the reader's line format to the program unchanged. libmdb
// itself may fault on a damaged file: that is why the reader is a process of its own, whose
// crash costs an error message (fuzz_bible_client checks that side). Here a fault signal
// raised inside libmdb ends the scan as the reader's crash would, and is counted; a fault
// anywhere else, and every sanitizer report, is a finding.
#include "FuzzSupport.h"

#include "worship/BibleReaderProtocol.h"
#include "worship/reader/MdbScan.h"

#include <csetjmp>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <ucontext.h>
#include <unistd.h>
#include <utility>

using namespace carrivane;

// libmdb's abandoned handles are not freed after such a fault; the faults are left to the
// handler below, which hands every fault outside libmdb back to libFuzzer's.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:quarantine_size_mb=64";
}

namespace {

sigjmp_buf g_jump;
volatile sig_atomic_t g_scanning = 0;
struct sigaction g_previous[3];
constexpr int kSignals[3] = {SIGSEGV, SIGBUS, SIGFPE};
long g_libmdbFaults = 0;
// Said at the end of a run, for scripts/run-fuzzers.sh.
const struct Tally {
    ~Tally()
    {
        if (g_libmdbFaults)
            std::printf("libmdb faults contained: %ld\n", g_libmdbFaults);
    }
} g_tally;

void restoreHandlers()
{
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
}

void onFault(int sig, siginfo_t *, void *context)
{
    const auto *uc = static_cast<const ucontext_t *>(context);
    const void *pc = reinterpret_cast<const void *>(uc->uc_mcontext.gregs[REG_RIP]);
    Dl_info info{};
    if (g_scanning && dladdr(pc, &info) && info.dli_fname && std::strstr(info.dli_fname, "libmdb"))
        siglongjmp(g_jump, sig);
    // Not libmdb's: the instruction faults again on return, under libFuzzer's handler.
    restoreHandlers();
}

void catchFaults()
{
    struct sigaction sa {};
    sa.sa_sigaction = onFault;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &sa, &g_previous[i]);
}

// The handle and table libmdb had open when it faulted, seen on their way through the
// calls below (which stand in front of libmdb's own).
void *g_handle = nullptr;
void *g_table = nullptr;

template <typename Fn>
Fn libmdb(const char *name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" void *mdb_open(const char *filename, int flags)
{
    static const auto real = libmdb<void *(*)(const char *, int)>("mdb_open");
    return g_handle = real(filename, flags);
}

extern "C" void mdb_close(void *handle)
{
    static const auto real = libmdb<void (*)(void *)>("mdb_close");
    if (handle == g_handle)
        g_handle = nullptr;
    real(handle);
}

extern "C" void *mdb_read_table(void *entry)
{
    static const auto real = libmdb<void *(*)(void *)>("mdb_read_table");
    return g_table = real(entry);
}

extern "C" void mdb_free_tabledef(void *table)
{
    static const auto real = libmdb<void (*)(void *)>("mdb_free_tabledef");
    if (table == g_table)
        g_table = nullptr;
    real(table);
}

namespace {

// What the reader process's end would have freed; a fault on the way leaves the rest.
void freeAbandoned()
{
    if (sigsetjmp(g_jump, 1) == 0) {
        if (g_table)
            mdb_free_tabledef(std::exchange(g_table, nullptr));
        if (g_handle)
            mdb_close(std::exchange(g_handle, nullptr));
    }
    g_table = g_handle = nullptr;
}

void scan(const std::string &file, const std::string &table, const std::vector<std::string> &columns)
{
    std::size_t rows = 0;
    const mdb::ScanResult r = mdb::scanTable(file, table, columns, [&](const std::vector<std::string_view> &values) {
        FUZZ_CHECK(values.size() == columns.size(), QStringLiteral("%1 values").arg(values.size()));
        std::string line;
        for (std::size_t i = 0; i < values.size(); ++i)
            line += (i ? "\t" : "") + bibleproto::escapeField(values[i]);
        FUZZ_CHECK(line.find('\n') == std::string::npos, QString::fromStdString(line));
        const std::vector<std::string> back = bibleproto::splitFields(line);
        FUZZ_CHECK(back.size() == values.size(), QString::fromStdString(line));
        for (std::size_t i = 0; i < values.size(); ++i)
            FUZZ_CHECK(back[i] == values[i], QString::fromStdString(back[i]));
        ++rows;
    });
    FUZZ_CHECK(r.rows == rows, QStringLiteral("%1 rows counted, %2 handed over").arg(r.rows).arg(rows));
    FUZZ_CHECK(r.status == mdb::ScanStatus::Ok || !r.detail.empty(), QStringLiteral("a failure without a reason"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startQt();
    // As the program starts the reader.
    setenv("MDBICONV", "UTF-8", 1);
    return 0;
}

// Input: the Access file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::scratchFile(QStringLiteral("bible.mdb"),
                                           QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const std::string file = path.toStdString();
    catchFaults();
    if (sigsetjmp(g_jump, 1) == 0) {
        g_scanning = 1;
        scan(file, "Biblefolder", {"DESCRIPTION", "FILENAME", "NAME"});
        scan(file, "bible", {"Book", "Chapter", "Verse", "BIBLETEXT"});
    } else {
        // As the reader process would have crashed.
        freeAbandoned();
        if (++g_libmdbFaults == 1) {
            std::printf("NOTE: libmdb faulted on a damaged file (the reader's crash, contained)\n");
            std::fflush(stdout);
        }
    }
    g_scanning = 0;
    restoreHandlers();
    return 0;
}
