#include "worship/BibleDatabase.h"

namespace carrivane {

QString BibleReadError::text() const
{
    switch (kind) {
    case Kind::Missing:
        return QStringLiteral("The database \"%1\" does not exist.").arg(file);
    case Kind::NotAccess:
        return QStringLiteral("\"%1\" is not an Access database (%2).").arg(file, detail);
    case Kind::Truncated:
        return QStringLiteral("The database \"%1\" is incomplete: %2.").arg(file, detail);
    case Kind::Damaged:
        return QStringLiteral("The database \"%1\" is damaged: %2.").arg(file, detail);
    case Kind::WrongContents:
        return QStringLiteral("The database \"%1\" is not a Bible database of this program: %2.").arg(file, detail);
    case Kind::NoReader:
        return QStringLiteral("The database \"%1\" cannot be read: %2.").arg(file, detail);
    case Kind::TimedOut:
        return QStringLiteral("Reading the database \"%1\" took too long: %2.").arg(file, detail);
    }
    return file;
}

} // namespace carrivane
