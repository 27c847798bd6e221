#pragma once

#include <QString>

#include <functional>

namespace carrivane::files {

class FlushBatch;

// Progress of one copy; return false to stop it (the target is then left untouched).
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

struct CopyResult {
    bool ok = false;
    QString error;     // why it failed, for the log and the user
    bool held = false; // its flush waits for the batch it was handed
};

// Copies a file in chunks to a temporary name beside the target, checks that every byte
// was read and written and that the sizes agree, forces the data to the device, renames
// it over the target and forces the folder entry too: once it reports success the copy
// survives a pulled stick or a power cut. With `replace` false an existing target is
// left alone and the copy fails. A source that is a link is refused: nothing from a
// medium may lead the copy elsewhere. The source is never touched; a failed copy leaves
// no partial target behind. Handed an open `batch`, a copy to a new file is forced to the
// device at the batch's commit() instead.
[[nodiscard]] CopyResult copyVerified(const QString &from, const QString &to, bool replace = true,
                                      const CopyProgress &progress = {}, FlushBatch *batch = nullptr);

// Within one volume a rename (the file is never in neither place); else copyVerified, then
// the source is deleted; the source stays when anything failed. Handed an open `batch`, the
// source of a copy is deleted at its commit(), once the copy is on the device.
[[nodiscard]] CopyResult moveVerified(const QString &from, const QString &to, bool replace = true,
                                      const CopyProgress &progress = {}, FlushBatch *batch = nullptr);

} // namespace carrivane::files
