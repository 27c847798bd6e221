/*
 * Finds the Dropbox folder by reading the client's own files and decoding what they name. The
 * search tries the host.db path first and then the info.json paths in the platform's order. The
 * two parsers take bytes and return an empty string for input they cannot use, and that empty
 * result is what moves the search on to the next source. No state is kept between calls.
 */
#include "dropbox/DropboxDiscovery.h"

#include "platform/AnsiCodec.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "platform/Platform.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace carrivane {

bool dropboxRunningAtStart(Platform &platform) { return platform.isExeRunning(QStringLiteral("Dropbox.exe")); }

// The separator counts towards the five: "C:\Db\" has six characters and passes, "C:\" has three
// and does not.
bool dropboxFolderDefined(const QString &folderWithSeparator) { return folderWithSeparator.size() >= 5; }

QByteArray Base64DecodeBytes(const QString &text)
{
    QByteArray alphabetOnly;
    alphabetOnly.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Every accepted character is ASCII, so the cast to char below loses nothing.
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/'
            || u == '=')
            alphabetOnly.append(static_cast<char>(u));
    }
    return QByteArray::fromBase64(alphabetOnly);
}

QString Base64DecodeText(const QString &text)
{
    const QByteArray bytes = Base64DecodeBytes(text);
    // Stateless makes a sequence cut off at the end an error at once instead of holding it for a
    // next call. The bytes 63 E9 therefore fail as UTF-8 and go to ansiDecode.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return asUtf8;
    return ansiDecode(bytes);
}

QString folderFromHostDb(const QByteArray &hostDb)
{
    const QStringList lines = splitLines(ansiDecode(hostDb));
    if (lines.isEmpty())
        return {};
    const QString folder = Base64DecodeText(lines.last());
    // A NUL or a line break cannot be part of a folder: such a line is not a path.
    if (folder.trimmed().isEmpty() || folder.contains(QChar(0)) || folder.contains(u'\n') || folder.contains(u'\r'))
        return {};
    return paths::withTrailingSeparator(folder);
}

QString folderFromInfoJson(const QByteArray &infoJson)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(infoJson, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {};
    const QJsonObject accounts = doc.object();
    // A missing key or a value of another type comes out of this chain as an empty string, which
    // the callers treat as an account without a path.
    const auto pathOf = [&](const QString &key) {
        return accounts.value(key).toObject().value(QStringLiteral("path")).toString();
    };
    QString folder = pathOf(QStringLiteral("personal"));
    if (folder.isEmpty()) {
        // QJsonObject sorts its keys; "first" means first in the file.
        qsizetype firstAt = infoJson.size() + 1;
        // In {"work":{"path":"W"},"business":{"path":"B"}} the sorted keys give "business" first,
        // at 21; "work", at 1, then replaces it. firstAt starts one above the position given to
        // escaped keys, so such an account can still be chosen when no other has a path.
        for (const QString &key : accounts.keys()) {
            const QString candidate = pathOf(key);
            qsizetype at = infoJson.indexOf(QByteArray('"' + key.toUtf8() + '"'));
            if (at < 0)
                at = infoJson.size(); // written with escapes: after the plainly written ones
            if (!candidate.isEmpty() && at < firstAt) {
                firstAt = at;
                folder = candidate;
            }
        }
    }
    return folder.isEmpty() ? QString() : paths::withTrailingSeparator(folder);
}

QString discoverDropboxFolder(Platform &platform)
{
    QByteArray bytes;
    const QString hostDb = platform.dropboxHostDbPath();
    if (!hostDb.isEmpty() && files::isFile(hostDb) && files::readAll(hostDb, bytes)) {
        const QString folder = folderFromHostDb(bytes);
        if (!folder.isEmpty())
            return folder;
    }
    for (const QString &infoJson : platform.dropboxInfoJsonPaths()) {
        if (!files::isFile(infoJson) || !files::readAll(infoJson, bytes))
            continue;
        const QString folder = folderFromInfoJson(bytes);
        if (!folder.isEmpty())
            return folder;
    }
    return {};
}

} // namespace carrivane
