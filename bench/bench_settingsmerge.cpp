// The start-up merge of the team's shared presentation settings into this PC's settings
// file, with a shared file of 100,000 values, next to a plain read and parse of the same
// files in the same run. Run at a quarter, half and all of the values, so that the cost per
// value shows whether it grows with the size of the files or faster.
//
//   bench_settingsmerge [--values N] [--rounds N] [work folder]

#include "BenchSupport.h"
#include "admin/SettingsMerge.h"
#include "platform/FileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>

using namespace carrivane;

namespace {

QByteArray read(const QString &path)
{
    QByteArray bytes;
    if (!files::readAll(path, bytes)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return bytes;
}

// A settings file with one group of `values` value elements (26 bytes each, as
// "<V000001>12345</V000001>" and its line end), and the groups a user's file has besides.
QByteArray settings(int values, const QByteArray &text, bool otherGroups)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<LumedraSettings>\r\n";
    if (otherGroups)
        out += "  <Config>\r\n    <ID>7</ID>\r\n    <User>Anna</User>\r\n  </Config>\r\n";
    out += "  <Options>\r\n";
    for (int i = 0; i < values; ++i) {
        const QByteArray name = "V" + QByteArray::number(i).rightJustified(6, '0');
        out += "<" + name + ">" + text + "</" + name + ">\r\n";
    }
    out += "  </Options>\r\n";
    if (otherGroups)
        out += "  <Monitors>\r\n    <VideoSize>3</VideoSize>\r\n  </Monitors>\r\n";
    return out + "</LumedraSettings>\r\n";
}

// What any reader of the two files has to do: read them and parse them once.
void readAndParse(const QString &user, const QString &shared)
{
    for (const QString &path : {user, shared}) {
        QXmlStreamReader reader(read(path));
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(reader.errorString()));
            std::exit(1);
        }
    }
}

void merge(const QString &user, const QString &shared)
{
    SettingsDocument userDoc;
    SettingsDocument sharedDoc;
    QString error;
    if (!userDoc.load(user, true, &error) || !sharedDoc.load(shared, false, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
    mergeSettings(sharedDoc.root(), userDoc.root());
    if (!userDoc.save(user, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Options options(argc, argv);
    const int values = int(options.number("--values", 100000));
    const int rounds = int(options.number("--rounds", 3));
    QTemporaryDir work(options.folder() + "/bench_settingsmerge-XXXXXX");
    if (!work.isValid() || values < 4 || rounds < 1) {
        std::fprintf(stderr, "usage: bench_settingsmerge [--values N] [--rounds N] [work folder]\n");
        return 1;
    }
    const QString user = work.filePath("PC1-anna.xml");
    const QString shared = work.filePath("DefaultLumidraSettingsToBeSynchronised.xml");

    std::printf("%-28s %8s %10s %12s %12s %7s %13s\n", "case", "values", "shared MB", "merge ms", "read+parse ms",
                "ratio", "merge us/value");
    struct Case {
        const char *name;
        bool userHasValues; // each shared value replaces one of the user's, or is appended
    };
    for (const Case c : {Case{"every value replaced", true}, Case{"every value appended", false}}) {
        for (const int n : {values / 4, values / 2, values}) {
            const QByteArray sharedText = settings(n, "12345", false);
            const QByteArray userText = settings(c.userHasValues ? n : 0, "1", true);
            bench::writeBytes(shared, sharedText);
            QList<double> mergeMs, baseMs;
            for (int r = 0; r < rounds; ++r) {
                bench::writeBytes(user, userText);
                QElapsedTimer t;
                t.start();
                readAndParse(user, shared);
                baseMs << t.nsecsElapsed() / 1e6;
                t.restart();
                merge(user, shared);
                mergeMs << t.nsecsElapsed() / 1e6;
            }
            const double m = bench::median(mergeMs), b = bench::median(baseMs);
            std::printf("%-28s %8d %10.1f %12.1f %12.1f %7.2f %13.2f\n", c.name, n, sharedText.size() / 1e6, m, b,
                        m / b, m * 1000 / n);
        }
    }
    return 0;
}
