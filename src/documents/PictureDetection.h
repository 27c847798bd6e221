#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

namespace carrivane::documents {

enum class PictureKind { None, Bitmap, Png, Gif, Jpeg };

// The decoder a picture needs, told by its first bytes whatever the file is called.
PictureKind pictureKindOf(const QByteArray &firstBytes);

// Decodes the picture from the start of the device or file into `target` with the decoder
// its first bytes choose. False, with `target` left as it was, when no decoder fits or
// decoding fails.
bool DetectImage(QIODevice &device, QImage &target);
bool DetectImage(const QString &path, QImage &target);

} // namespace carrivane::documents
