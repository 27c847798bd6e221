#pragma once

#include <QImageReader>

namespace carrivane::test {

// Whether the program decodes JPEG here. The Qt for Windows of this project is built without
// its JPEG plug-in, but there the program decodes JPEG through the system; only a Qt without
// the plug-in elsewhere leaves JPEG pictures undecoded.
inline bool programDecodesJpeg()
{
#ifdef Q_OS_WIN
    return true;
#else
    return QImageReader::supportedImageFormats().contains("jpeg");
#endif
}

} // namespace carrivane::test

#define SKIP_WITHOUT_JPEG()                                                                                            \
    if (!carrivane::test::programDecodesJpeg())                                                                        \
    QSKIP("this Qt has no JPEG plug-in")
