// The program's side of the Bible reader: a reader that answers anything, crashes or hangs.
// Property: the call always returns, at the latest shortly after its time-out, and never
// takes the program down; a crash is reported as a damaged file and a hang as a time-out,
// both naming the file; an answer is taken only when it is complete and of the right shape,
// and then with the values the reader wrote.
#include "FuzzSupport.h"

#include "worship/BibleReaderClient.h"
#include "worship/BibleReaderProtocol.h"

#include <QElapsedTimer>

#include <algorithm>

using namespace carrivane;

namespace {

constexpr int kTimeoutMs = 300;

// The records of a complete answer of the right shape, read independently; none otherwise.
std::optional<std::vector<std::vector<std::string>>> records(const QByteArray &out, int exitCode, int fieldsPerRecord)
{
    if (exitCode != 0 || !out.endsWith('\n'))
        return std::nullopt;
    QList<QByteArray> lines = out.split('\n');
    lines.removeLast();
    if (lines.size() < 2 || lines.front() != "OK" || lines.back() != "END")
        return std::nullopt;
    std::vector<std::vector<std::string>> rows;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        rows.push_back(bibleproto::splitFields(std::string_view(lines[i].constData(), size_t(lines[i].size()))));
        if (int(rows.back().size()) != fieldsPerRecord)
            return std::nullopt;
    }
    return rows;
}

std::optional<int> number(const std::string &s)
{
    bool ok = false;
    const int n = QString::fromStdString(s).toInt(&ok);
    // The client takes plain decimal digits with an optional minus only.
    if (!ok || s.empty() || s.find_first_not_of("-0123456789") != std::string::npos || (s[0] == '-' && s.size() == 1))
        return std::nullopt;
    return n;
}

} // namespace

FUZZ_STARTS_QT_ONLY()

// Input: the question (l: list, b: books, v: last verse), then what the reader does and
// writes (see reader_standin.cpp).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const char question = char(data[0]);
    const QByteArray script(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    const QString file = fuzz::scratchFile(QStringLiteral("bible.mdb"), script);
    const char action = script.isEmpty() ? '\0' : script.at(0);
    const int exitCode = action == 'E' && script.size() > 1 ? quint8(script.at(1)) : 0;
    const QByteArray out = script.size() > 2 ? script.mid(2) : QByteArray();

    const BibleReaderClient client(QStringLiteral(CARRIVANE_READER_STANDIN), kTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    std::optional<BibleReadError> error;
    bool matches = true;
    bool wellShaped = false; // a complete answer whose numbers are numbers
    if (question == 'l') {
        const auto r = client.bibleList(file);
        error = r.error;
        const auto rows = records(out, exitCode, 3);
        wellShaped = rows.has_value();
        if (rows && !error) {
            matches = qsizetype(rows->size()) == r.value.size();
            for (size_t i = 0; matches && i < rows->size(); ++i)
                matches = r.value[qsizetype(i)].description == QString::fromStdString((*rows)[i][0])
                          && r.value[qsizetype(i)].fileName == QString::fromStdString((*rows)[i][1])
                          && r.value[qsizetype(i)].name == QString::fromStdString((*rows)[i][2]);
        }
    } else if (question == 'b') {
        const auto r = client.books(file);
        error = r.error;
        const auto rows = records(out, exitCode, 2);
        wellShaped = rows && std::all_of(rows->begin(), rows->end(), [](const auto &row) { return number(row[0]); });
        if (rows && !error) {
            matches = qsizetype(rows->size()) == r.value.size();
            for (size_t i = 0; matches && i < rows->size(); ++i)
                matches = number((*rows)[i][0]) == r.value[qsizetype(i)].number
                          && r.value[qsizetype(i)].name == QString::fromStdString((*rows)[i][1]);
        }
    } else {
        const auto r = client.lastVerse(file, 19, 119);
        error = r.error;
        const auto rows = records(out, exitCode, 1);
        wellShaped = rows && (rows->empty() || (rows->size() == 1 && number((*rows)[0][0])));
        if (rows && !error)
            matches = rows->empty() ? !r.value : rows->size() == 1 && number((*rows)[0][0]) == r.value;
    }
    const qint64 took = clock.elapsed();

    FUZZ_CHECK(took < 2 * kTimeoutMs + 3000, QStringLiteral("the call took %1 ms").arg(took));
    FUZZ_CHECK(!error || !error->file.isEmpty(), QStringLiteral("an error that names no file"));
    if (action == 'C')
        FUZZ_CHECK(error && error->kind == BibleReadError::Kind::Damaged, QStringLiteral("a crash not reported"));
    else if (action == 'H')
        FUZZ_CHECK(error && error->kind == BibleReadError::Kind::TimedOut, QStringLiteral("a hang not reported"));
    else {
        FUZZ_CHECK(matches, QStringLiteral("an answer taken otherwise than written: ") + QString::fromUtf8(out));
        FUZZ_CHECK(wellShaped == !error,
                   (error ? error->detail : QStringLiteral("taken")) + QStringLiteral(": ") + QString::fromUtf8(out));
    }
    return 0;
}
