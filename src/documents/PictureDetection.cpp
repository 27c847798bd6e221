/*
 * Tells a picture's type from its first bytes and decodes it with the one decoder that fits. The
 * path version opens the file and hands it to the device version, which peeks at the signature,
 * picks Qt's reader or, on Windows without Qt's JPEG support, the system decoder, and assigns the
 * target only once decoding has succeeded.
 */
#include "documents/PictureDetection.h"

#include "platform/Paths.h"

#include <QFile>
#include <QImageReader>

#ifdef Q_OS_WIN
#include "platform/windows/WicJpeg.h"

#include <cstring>
#include <limits>
#endif

namespace carrivane::documents {

// Input shorter than a signature does not match it. The PNG signature is the longest with 8 bytes,
// so callers need to pass no more than that.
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

#ifdef Q_OS_WIN
// A Qt for Windows built without its JPEG plug-in still shows JPEG pictures, through the
// decoder every Windows has.
static bool decodeJpegBySystem(QIODevice &device, QImage &target)
{
    // Qt's own limit for a decoded picture; never more compressed bytes than that either.
    const qsizetype limitMb = qsizetype(QImageReader::allocationLimit());
    // A limit of 0 means none in Qt; the bound is then half the largest size. Otherwise 256 gives
    // 268435456 bytes, for both the compressed data and the decoded picture.
    const qsizetype maxBytes = limitMb > 0 ? limitMb * 1024 * 1024 : std::numeric_limits<qsizetype>::max() / 2;
    QByteArray bytes;
    for (QByteArray chunk; !(chunk = device.read(1 << 16)).isEmpty();) {
        bytes += chunk;
        if (bytes.size() > maxBytes)
            return false;
    }
    win32::DecodedPicture picture;
    if (!win32::decodeJpeg(reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(bytes.size()),
                           std::size_t(maxBytes), picture))
        return false;
    QImage image(int(picture.width), int(picture.height), QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    // Four bytes per pixel. The source rows lie without gaps, so row y starts at row * y, while
    // scanLine gives the start of each target row.
    const std::size_t row = std::size_t(picture.width) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), picture.bgra.data() + row * std::size_t(y), row);
    // The format Qt's own JPEG reader gives.
    image.convertTo(QImage::Format_RGB32);
    target = image;
    return true;
}
#endif

bool DetectImage(QIODevice &device, QImage &target)
{
    // A device that can seek is rewound; a sequential one is read from where it stands.
    if (!device.isOpen() || (!device.isSequential() && !device.seek(0)))
        return false;
    // Peeked, not read: the decoder needs the signature too.
    const PictureKind kind = pictureKindOf(device.peek(8));
    if (kind == PictureKind::None)
        return false;
#ifdef Q_OS_WIN
    static const bool qtDecodesJpeg = QImageReader::supportedImageFormats().contains("jpeg");
    if (kind == PictureKind::Jpeg && !qtDecodesJpeg)
        return decodeJpegBySystem(device, target);
#endif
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
