#include "settings/SettingsIni.h"

#include "core/IniFile.h"

#include <QRegularExpression>

namespace carrivane {

namespace {

const QString kSettings = QStringLiteral("Settings");

} // namespace

QString dataStructureToStore(const QString &field)
{
    static const QRegularExpression adminDatabase(QStringLiteral(R"([\\/]Admin[\\/]Database)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = adminDatabase.match(field);
    return m.hasMatch() ? field.left(m.capturedStart() + 1) : QString();
}

bool writeDialogSettings(IniFile &ini, const DialogSettings &s)
{
    ini.beginBatch();
    ini.writeString(kSettings, QStringLiteral("ID"), s.memberName);
    ini.writeString(kSettings, QStringLiteral("Taal"), s.language);
    ini.writeString(kSettings, QStringLiteral("Datadir "), s.dataFolder);
    ini.writeString(kSettings, QStringLiteral("Dropboxfolder"), s.dropboxFolder);
    ini.writeInteger(kSettings, QStringLiteral("preferredMedia"), s.medium);
    ini.writeBool(kSettings, QStringLiteral("LDPC"), s.projectionPC);
    ini.writeString(kSettings, QStringLiteral("LDDataStructureLocation"), dataStructureToStore(s.dataStructureField));
    ini.writeBool(kSettings, QStringLiteral("Internet"), s.internet);
    return ini.commitBatch();
}

} // namespace carrivane
