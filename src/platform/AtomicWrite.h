#pragma once

#include <QByteArray>
#include <QString>

namespace carrivane::files {

class FlushBatch;

// Writes a whole file through a temporary file renamed into place, so a crash or a full
// disk never leaves half a file; the data is forced to the device before the rename, and
// the folder entry after it, unless `batch` takes that over. A link at the target is
// replaced, never written through. False, with the target untouched, on any failure.
[[nodiscard]] bool writeAtomically(const QString &path, const QByteArray &bytes, FlushBatch *batch = nullptr);

} // namespace carrivane::files
