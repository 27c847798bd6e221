/*
 * Answers questions about Bible databases by running a separate reader program once per question
 * and parsing what it prints. run() does the shared work: it starts the process, waits with a time
 * limit, and accepts the output only when an opening and a closing line frame it. The three
 * queries check the shape of the records in between, convert their fields and turn anything
 * unexpected into an error. A reader that crashes on a bad file therefore costs one failed answer
 * and not this program.
 */
#include "worship/BibleReaderClient.h"

#include "worship/BibleReaderProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <charconv>

namespace carrivane {

namespace proto = bibleproto;

namespace {

// The subject keeps its default, Bible; bibleList() changes it for its own errors.
BibleReadError error(BibleReadError::Kind kind, const QString &file, const QString &detail)
{
    return {kind, QDir::toNativeSeparators(file), detail};
}

BibleReadError::Kind kindFrom(std::string_view k)
{
    using Kind = BibleReadError::Kind;
    if (k == proto::kMissing)
        return Kind::Missing;
    if (k == proto::kNotAccess)
        return Kind::NotAccess;
    if (k == proto::kTruncated)
        return Kind::Truncated;
    if (k == proto::kNoTable)
        return Kind::WrongContents;
    // Any other code, an empty one included, counts as damage, so an unfamiliar answer still gives
    // a usable error.
    return Kind::Damaged;
}

std::optional<int> toInt(const std::string &s)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field must be one number: "7a" stops early at the "a", " 7" fails since from_chars
    // skips no blanks, and a value too large for int sets an error code.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

QString text(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace

BibleReaderClient::BibleReaderClient(QString readerProgram, int timeoutMs)
    : m_reader(std::move(readerProgram)), m_timeoutMs(timeoutMs)
{
}

QString BibleReaderClient::installedReader()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("CarrivaneBibleReader.exe");
#else
    const QString name = QStringLiteral("CarrivaneBibleReader");
#endif
    // Looks beside the running program; applicationDirPath() needs the application object to exist
    // already.
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

BibleResult<BibleReaderClient::Records> BibleReaderClient::run(const QString &file, const QStringList &arguments) const
{
    using Kind = BibleReadError::Kind;
    BibleResult<Records> result;
    if (m_stopped) {
        result.error = error(Kind::Stopped, file, {});
        return result;
    }
    if (!QFileInfo(m_reader).isExecutable()) {
        result.error = error(Kind::NoReader, file,
                             QStringLiteral("the reader \"%1\" is missing").arg(QDir::toNativeSeparators(m_reader)));
        return result;
    }

    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Names the encoding in which libmdb gives its texts. It has to agree with text(), which
    // decodes the fields as UTF-8.
    env.insert(QStringLiteral("MDBICONV"), QStringLiteral("UTF-8"));
    reader.setProcessEnvironment(env);
    // libmdb's own complaints are no part of the answer.
    reader.setStandardErrorFile(QProcess::nullDevice());
    // The file travels as one argument, never through a shell or a query text.
    reader.start(m_reader, arguments);
    if (!reader.waitForStarted(m_timeoutMs)) {
        result.error = error(Kind::NoReader, file,
                             QStringLiteral("the reader \"%1\" does not start: %2")
                                 .arg(QDir::toNativeSeparators(m_reader), reader.errorString()));
        return result;
    }
    // Waits in short steps, so that stop() ends a reader that hangs at once.
    QElapsedTimer waited;
    waited.start();
    // waitForFinished() also returns false for a process that has already ended, hence the check
    // of the state. Each step lasts at most 50 ms, which bounds how late a stop is noticed.
    while (reader.state() != QProcess::NotRunning && !reader.waitForFinished(50)) {
        // Read once per step: another thread may set it at any moment, and the decision to kill
        // and the error reported must agree.
        const bool stopped = m_stopped;
        if (!stopped && waited.elapsed() < m_timeoutMs)
            continue;
        reader.kill();
        // Waits without a limit until the killed reader is really gone, so it no longer holds the
        // database open when the caller goes on.
        reader.waitForFinished(-1);
        // Dividing by 1000.0 keeps the fraction: a limit of 1500 ms reads as 1.5 seconds.
        result.error = stopped ? error(Kind::Stopped, file, {})
                               : error(Kind::TimedOut, file,
                                       QStringLiteral("no answer within %1 seconds").arg(m_timeoutMs / 1000.0));
        return result;
    }
    const QByteArray out = reader.readAllStandardOutput();
    if (reader.exitStatus() == QProcess::CrashExit) {
        result.error = error(Kind::Damaged, file, QStringLiteral("reading it made the reader crash"));
        return result;
    }

    std::vector<std::string_view> lines;
    // The lines are views into `out`, which must stay unchanged as long as they are used.
    const std::string_view all(out.constData(), size_t(out.size()));
    for (size_t start = 0; start < all.size();) {
        const size_t nl = all.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(all.substr(start)); // an unfinished line: the answer is cut off
            break;
        }
        lines.push_back(all.substr(start, nl - start));
        start = nl + 1;
    }

    // Tested before the completeness check, which would replace the reader's own reason with a
    // general one. The second field is the code, the third the detail; either may be absent.
    if (!lines.empty() && lines.front().substr(0, proto::kError.size()) == proto::kError) {
        const auto fields = proto::splitFields(lines.front());
        result.error = error(kindFrom(fields.size() > 1 ? fields[1] : std::string()), file,
                             fields.size() > 2 ? text(fields[2]) : QString());
        return result;
    }
    // Two lines are the minimum, a valid answer without records. The final newline is checked on
    // its own because "a\nb" and "a\nb\n" split into the same two lines.
    if (lines.size() < 2 || lines.front() != proto::kOk || lines.back() != proto::kEnd || !out.endsWith('\n')
        || reader.exitCode() != 0) {
        result.error =
            error(Kind::Damaged, file,
                  QStringLiteral("the reader stopped without a complete answer (exit code %1)").arg(reader.exitCode()));
        return result;
    }
    // Skips the first and last line: of 4 lines, 1 and 2 are records.
    for (size_t i = 1; i + 1 < lines.size(); ++i)
        result.value.push_back(proto::splitFields(lines[i]));
    return result;
}

BibleResult<QList<BibleVersion>> BibleReaderClient::bibleList(const QString &listFile) const
{
    BibleResult<QList<BibleVersion>> result;
    const auto records = run(listFile, {QStringLiteral("list"), listFile});
    result.error = records.error;
    // After a failed run there are no records, so the loop is skipped and the error passes
    // through.
    for (const auto &r : records.value) {
        if (r.size() != 3) {
            result.error = error(BibleReadError::Kind::Damaged, listFile, QStringLiteral("unreadable answer"));
            // One bad record discards those already converted; a caller gets the whole list or
            // none of it.
            result.value.clear();
            break;
        }
        result.value.append({text(r[0]), text(r[1]), text(r[2])});
    }
    if (result.error)
        result.error->subject = BibleReadError::Subject::BibleList;
    return result;
}

BibleResult<QList<BibleBook>> BibleReaderClient::books(const QString &bibleFile) const
{
    BibleResult<QList<BibleBook>> result;
    const auto records = run(bibleFile, {QStringLiteral("books"), bibleFile});
    result.error = records.error;
    for (const auto &r : records.value) {
        // The number comes first and the name second. toInt() is reached only with exactly two
        // fields, so r[0] exists.
        const auto number = r.size() == 2 ? toInt(r[0]) : std::nullopt;
        if (!number) {
            result.error = error(BibleReadError::Kind::Damaged, bibleFile, QStringLiteral("unreadable answer"));
            return {{}, result.error};
        }
        result.value.append({text(r[1]), *number});
    }
    return result;
}

BibleResult<std::optional<int>> BibleReaderClient::lastVerse(const QString &bibleFile, int book, int chapter) const
{
    BibleResult<std::optional<int>> result;
    const auto records = run(bibleFile,
                             {QStringLiteral("lastverse"), bibleFile, QString::number(book), QString::number(chapter)});
    result.error = records.error;
    // No record is a good answer too: the chapter has no rows, and the value stays empty without
    // an error.
    if (!records.value.empty()) {
        const auto verse = records.value.front().size() == 1 ? toInt(records.value.front()[0]) : std::nullopt;
        // Otherwise exactly one record with one number is accepted.
        if (records.value.size() != 1 || !verse)
            return {{}, error(BibleReadError::Kind::Damaged, bibleFile, QStringLiteral("unreadable answer"))};
        result.value = verse;
    }
    return result;
}

} // namespace carrivane
