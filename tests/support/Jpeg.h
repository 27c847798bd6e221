#pragma once

#include <QImageReader>

namespace carrivane::test {

// Whether this Qt decodes JPEG. The Qt for Windows of this project is built without its JPEG
// plug-in, so neither its tests nor its deployed program decode JPEG pictures; a Qt for
// Windows with the plug-in (any official one) does.
inline bool qtDecodesJpeg() { return QImageReader::supportedImageFormats().contains("jpeg"); }

} // namespace carrivane::test

#define SKIP_WITHOUT_JPEG()                                                                                            \
    if (!carrivane::test::qtDecodesJpeg())                                                                             \
    QSKIP("this Qt has no JPEG plug-in (the Qt for Windows here is built without one)")
