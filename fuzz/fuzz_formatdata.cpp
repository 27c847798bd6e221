// FormatData strings: their entries, the lookup and the background picture named by code 61.
// Property: the entries are the string's "code=value" pieces in order, each code without
// "=" or ">" and each value without ">"; the lookup gives, of a code written more than once,
// the entry whose text sorts first, else the default; and the background picture that the
// shared template names through code 61 is a file below the data folder or nothing.
#include "FuzzSupport.h"
#include "PathCheck.h"

#include "documents/DefaultImageNames.h"
#include "documents/LDFormatData.h"
#include "documents/XmlText.h"

using namespace carrivane;
using namespace carrivane::documents;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startQt();
    QDir().mkpath(fuzz::scratch() + QStringLiteral("shared"));
    return 0;
}

// Input: the FormatData string (see fuzz::textOf).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const FormatData fd = FormatData::parse(text);

    QString rebuilt, expected;
    for (const FormatData::Entry &e : fd.entries()) {
        FUZZ_CHECK(!e.code.contains(u'=') && !e.code.contains(u'>') && !e.value.contains(u'>'),
                   e.code + u'=' + e.value);
        rebuilt += e.code + u'=' + e.value + u'>';
    }
    for (const QString &piece : text.split(u'>'))
        if (piece.contains(u'='))
            expected += piece + u'>';
    FUZZ_CHECK(rebuilt == expected, QStringLiteral("entries \"%1\" of \"%2\"").arg(rebuilt, text));

    QMap<int, QString> first; // code -> the text that sorts first
    for (const FormatData::Entry &e : fd.entries()) {
        bool ok = false;
        const int code = e.code.toInt(&ok);
        const QString t = e.code + u'=' + e.value;
        if (ok && (!first.contains(code) || t < first.value(code)))
            first.insert(code, t);
    }
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        const QString value = it.value().mid(it.value().indexOf(u'=') + 1);
        FUZZ_CHECK(fd.lookup(it.key()) == value, QStringLiteral("code %1").arg(it.key()));
    }
    for (const int code : {43, 61, 62, 101})
        if (!first.contains(code))
            FUZZ_CHECK(fd.lookup(code) == formatDataDefault(code), QStringLiteral("default of %1").arg(code));

    // The shared template that names the background.
    const QByteArray doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Lumedra><ListItem><ListHeader><FormatData>"
                           + xml::escape(text) + "</FormatData></ListHeader></ListItem></Lumedra>\r\n";
    fuzz::scratchFile(QStringLiteral("shared/Default.ldt"), doc);
    const QString dataFolder = QStringLiteral("/data/LumedraData/");
    SharedDefaultDocuments names;
    names.templateName = QStringLiteral("Default.ldt");
    const DefaultImageNames found = ReadDefaultImageNames(fuzz::scratch() + QStringLiteral("shared/"), dataFolder,
                                                          names);
    FUZZ_CHECK(found.error.isEmpty(), found.error);
    FUZZ_CHECK(found.worshipList.isEmpty() || found.worshipList == dataFolder
                   || fuzz::staysInside(dataFolder, found.worshipList),
               QStringLiteral("background %1").arg(found.worshipList));
    return 0;
}
