#pragma once

#include "worship/BibleDatabase.h"

#include <QStringList>

#include <atomic>
#include <string>
#include <vector>

namespace carrivane {

// Reads through the Bible reader program, one short-lived process per question, so that a
// damaged database that crashes the Access library costs an error message, not the window.
class BibleReaderClient : public BibleDatabase {
public:
    explicit BibleReaderClient(QString readerProgram, int timeoutMs = 20000);

    // Where the product installs the reader: beside the running executable.
    static QString installedReader();

    BibleResult<QList<BibleVersion>> bibleList(const QString &listFile) const override;
    BibleResult<QList<BibleBook>> books(const QString &bibleFile) const override;
    BibleResult<std::optional<int>> lastVerse(const QString &bibleFile, int book, int chapter) const override;
    // Kills the readers still running (a hanging one would hold the close for its whole
    // time-out) and starts no more.
    void stop() override { m_stopped = true; }

private:
    using Records = std::vector<std::vector<std::string>>;
    // Runs the reader; its records, or the error naming the file.
    BibleResult<Records> run(const QString &file, const QStringList &arguments) const;

    QString m_reader;
    int m_timeoutMs;
    std::atomic<bool> m_stopped{false};
};

} // namespace carrivane
