/*
 * Turns what the dialog's fields hold into what the INI keeps. The data-structure field is first
 * cut down by dataStructureToStore; its result then travels with the other choices in one
 * DialogSettings to writeDialogSettings.
 */
#include "settings/SettingsIni.h"

#include "core/IniFile.h"
#include "platform/Paths.h"

#include <QRegularExpression>

namespace carrivane {

namespace {

const QString kSettings = QStringLiteral("Settings");

bool sameFolder(const QString &a, const QString &b)
{
    // Both fields may use either slash, so "C:\Box\" and " C:/Box " must compare as the same
    // folder.
    const auto plain = [](const QString &f) {
        return paths::withoutTrailingSeparator(QString(f.trimmed()).replace(u'\\', u'/'));
    };
    return paths::sameName(plain(a), plain(b));
}

} // namespace

QString dataStructureToStore(const QString &field, const QString &dropboxFolder)
{
    static const QRegularExpression adminDatabase(QStringLiteral(R"([\\/]Admin[\\/]Database)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = adminDatabase.match(field);
    // For "D:\Box\Team\Admin\Database\x" the match starts at index 11, and left(12) keeps
    // "D:\Box\Team\" with its separator.
    const QString location = m.hasMatch() ? field.left(m.capturedStart() + 1) : field.trimmed();
    if (!paths::isConfiguredFolder(location) || sameFolder(location, dropboxFolder))
        return {};
    return paths::withTrailingSeparator(location);
}

bool writeDialogSettings(IniFile &ini, const DialogSettings &s)
{
    // The results of the single writes are not looked at: only commitBatch tells whether the file
    // was written.
    ini.beginBatch();
    ini.writeString(kSettings, QStringLiteral("ID"), s.memberName);
    ini.writeString(kSettings, QStringLiteral("Taal"), s.language);
    ini.writeString(kSettings, QStringLiteral("Datadir "), s.dataFolder);
    ini.writeString(kSettings, QStringLiteral("Dropboxfolder"), s.dropboxFolder);
    ini.writeInteger(kSettings, QStringLiteral("preferredMedia"), s.medium);
    ini.writeBool(kSettings, QStringLiteral("LDPC"), s.projectionPC);
    ini.writeString(kSettings, QStringLiteral("LDDataStructureLocation"), s.dataStructureLocation);
    ini.writeBool(kSettings, QStringLiteral("Internet"), s.internet);
    return ini.commitBatch();
}

} // namespace carrivane
