#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>

namespace carrivane::files {

// Holds back the flushes of the files written through it while it is open, to force them to
// their devices together at commit(): a set of hundreds of files then costs one flush per
// volume instead of several per file. The operation that opens it owns it and hands it to its
// copies, moves and writes (on any thread). Only new files, and files whose content is itself
// still held, wait; a file that replaces an older one is flushed before the rename, as without
// a batch. A move whose copy waits keeps its source until commit() has forced the copy (unless
// made with `holdSources` false: then moves flush and delete at once, for a move within one
// nearly full volume). Where the system cannot force a whole volume (Windows) it holds nothing.
class FlushBatch {
public:
    explicit FlushBatch(bool holdSources = true);
    // Forces what is still held; sources of moves it holds are deleted only after that.
    ~FlushBatch();
    FlushBatch(const FlushBatch &) = delete;
    FlushBatch &operator=(const FlushBatch &) = delete;

    struct Failure {
        QString target;
        QString source; // of a move, kept; else empty
        QString error;
    };
    struct Outcome {
        QList<Failure> notFlushed;  // may not outlive a pulled stick or a power cut
        QList<Failure> sourcesLeft; // moved and flushed, but the source could not be deleted
    };
    // Forces every held file to its device, then deletes the sources of the held moves whose
    // copies are there. The batch is closed afterwards: what is handed to it later is flushed
    // at once, as without a batch.
    Outcome commit();

    // For the file operations. Whether the flush of a file about to be renamed over `target`
    // may wait: the batch is open, and nothing older is replaced or what is replaced is itself
    // still waiting.
    bool mayHold(const QString &target) const;
    bool holdsSources() const { return m_holdSources; }
    // Takes over a file renamed into place (a copy or write whose flush waited, or a move by
    // rename), or a held copy's source; false when the batch was committed meanwhile, and the
    // caller flushes (or deletes) as without one.
    [[nodiscard]] bool hold(const QString &target);
    [[nodiscard]] bool holdRenamed(const QString &target);
    [[nodiscard]] bool holdMove(const QString &target, const QString &source);

private:
    const bool m_holdSources;
    mutable std::mutex m_mutex; // seen by ThreadSanitizer, which Qt's own lock is not
    // Under m_mutex:
    bool m_open = false;
    QSet<QString> m_held;                   // resolved targets
    QStringList m_inOrder;                  // the same, as they were placed
    QList<QPair<QString, QString>> m_moves; // target, source
    // Moved by a rename: the only copy, so never replaced unflushed as a held file may be.
    QStringList m_renamed;
};

// For a file written under a temporary name and renamed over `target`: forces it to the
// device before the rename (its errno value when that fails, else 0), unless `batch` (may be
// null) takes that over (`held`). After the rename, placed() forces the folder entry or
// hands the file to the batch.
[[nodiscard]] int flushBeforePlacing(int fd, const QString &target, FlushBatch *batch, bool *held);
[[nodiscard]] int placed(const QString &target, FlushBatch *batch, bool held);

} // namespace carrivane::files
