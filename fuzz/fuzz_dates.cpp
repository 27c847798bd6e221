// Date-folder names from the shared folder, service dates and the INI's "dd-mm-yyyy" dates.
// Property: a name read as a service date is exactly how that date is written (so no other
// folder is ever taken for a date folder, and pruned as one), every date written reads back
// as itself; an INI date reads back through its written form; Easter is a Sunday between
// 22 March and 25 April, and the 13 holidays of a year are 13 different days.
#include "FuzzSupport.h"

#include "core/Calendar.h"
#include "core/IniFile.h"

using namespace carrivane;

FUZZ_STARTS_QT_ONLY()

// Input: the text of a folder name or an INI value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));

    const QDate service = parseServiceDate(text);
    if (service.isValid()) {
        FUZZ_CHECK(serviceDateText(service) == text, text);
        FUZZ_CHECK(service.year() >= 1 && service.year() <= 9999, text);
    }
    const QDate ini = IniFile::parseDate(text);
    if (ini.isValid()) {
        const QString written = IniFile::formatDate(ini);
        FUZZ_CHECK(IniFile::parseDate(written) == ini && written.size() == 10, written);
    }

    // A date from the bytes: every day of years 1 to 9999 is written and read back.
    if (size >= 4) {
        const int year = 1 + int((data[0] | (data[1] << 8)) % 9999);
        const QDate d = QDate(year, 1, 1).addDays((data[2] | (data[3] << 8)) % 366);
        if (d.isValid() && d.year() == year) {
            FUZZ_CHECK(parseServiceDate(serviceDateText(d)) == d, serviceDateText(d));
            FUZZ_CHECK(IniFile::parseDate(IniFile::formatDate(d)) == d, IniFile::formatDate(d));
        }
        if (year >= 1583) {
            const QDate easter = GetEaster(year);
            FUZZ_CHECK(easter.isValid() && easter.dayOfWeek() == Qt::Sunday && easter >= QDate(year, 3, 22)
                           && easter <= QDate(year, 4, 25),
                       QStringLiteral("Easter %1: %2").arg(year).arg(easter.toString(Qt::ISODate)));
            QSet<QDate> days;
            for (const Holiday &h : holidayTable(year))
                days.insert(h.date);
            FUZZ_CHECK(days.size() == 13 && !days.contains(QDate()), QStringLiteral("holidays of %1").arg(year));
        }
    }
    return 0;
}
