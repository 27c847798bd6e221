#include "documents/PictureDetection.h"

#include "platform/Paths.h"

#include <QFile>
#include <QImageReader>

namespace carrivane::documents {

PictureKind pictureKindOf(const QByteArray &firstBytes)
{
    if (firstBytes.startsWith("BM"))
        return PictureKind::Bitmap;
    if (firstBytes.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureKind::Png;
    if (firstBytes.startsWith("GIF"))
        return PictureKind::Gif;
    if (firstBytes.startsWith("\xff\xd8"))
        return PictureKind::Jpeg;
    return PictureKind::None;
}

static QByteArray formatOf(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Bitmap:
        return "bmp";
    case PictureKind::Png:
        return "png";
    case PictureKind::Gif:
        return "gif";
    case PictureKind::Jpeg:
        return "jpeg";
    case PictureKind::None:
        break;
    }
    return {};
}

bool DetectImage(QIODevice &device, QImage &target)
{
    if (!device.isOpen() || (!device.isSequential() && !device.seek(0)))
        return false;
    const PictureKind kind = pictureKindOf(device.peek(8));
    if (kind == PictureKind::None)
        return false;
    QImageReader reader(&device, formatOf(kind));
    // Only the decoder the bytes chose, never one guessed from the name.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    target = image;
    return true;
}

bool DetectImage(const QString &path, QImage &target)
{
    QFile f(paths::resolve(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return DetectImage(f, target);
}

} // namespace carrivane::documents
