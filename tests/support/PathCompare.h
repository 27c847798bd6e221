#pragma once

#include <QString>
#include <QStringList>

namespace carrivane::test {

// A path, or a text that holds paths, in the form the file system reads it: on Windows "/"
// and "\" are one separator, repeated separators count once (but for a network path's
// leading two) and letter case does not count; elsewhere the text as it is. Paths the
// program writes for another PC or the presentation program are compared as they are.
inline QString asFileSystemSees(const QString &text)
{
#ifdef Q_OS_WIN
    QString s = text.toLower();
    s.replace(u'/', u'\\');
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'\\' && i > 1 && s.at(i - 1) == u'\\')
            continue;
        out.append(s.at(i));
    }
    return out;
#else
    return text;
#endif
}

inline QStringList asFileSystemSees(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        out.append(asFileSystemSees(t));
    return out;
}

} // namespace carrivane::test

// QCOMPARE for paths: the same file for the file system.
#define QCOMPARE_PATHS(actual, expected)                                                                               \
    QCOMPARE(carrivane::test::asFileSystemSees(actual), carrivane::test::asFileSystemSees(expected))
