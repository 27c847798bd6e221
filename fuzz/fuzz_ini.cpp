// The INI reader and writer (local INI, transfer INI, shared defaults).
// Property: whatever the file holds, every key listed reads; a value written reads back, from
// the object and from the file, as the file's code page holds it, or the write is refused and
// the file stays as it was; a key made by keyFor is never refused and gives its text back; a
// write or removal changes no other key.
#include "FuzzSupport.h"
#include "IniValues.h"

#include "core/IniFile.h"
#include "platform/AnsiCodec.h"

#include <QStringDecoder>

using namespace carrivane;
using carrivane::fuzz::everything;
using carrivane::fuzz::Fields;
using carrivane::fuzz::matchForm;
using carrivane::fuzz::textOf;
using carrivane::fuzz::Values;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text a key made by keyFor stands for.
QString keyText(const QString &key)
{
    QString out;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (key.at(i) == u'<' && i + 5 < key.size() && key.at(i + 5) == u'>') {
            bool ok = false;
            const uint code = key.mid(i + 1, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 5;
                continue;
            }
        }
        out += key.at(i);
    }
    return out;
}

bool breaksLine(const QString &s) { return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0)); }

} // namespace

FUZZ_STARTS_QT_ONLY()

// Input: a line of operations (w: write the key as given, k: write the key keyFor makes of
// it, r: remove the key), then a section, a key and a value line for each, then the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    struct Op {
        char kind;
        QString section, key, value;
    };
    Fields in(data, size);
    const QByteArrayView kinds = in.next();
    QList<Op> ops;
    for (qsizetype i = 0; i < kinds.size() && i < 4; ++i) {
        Op op{kinds.at(i), textOf(in.next()), textOf(in.next()), textOf(in.next())};
        ops.append(op);
    }
    const QByteArrayView file = in.rest();
    const bool utf8 = file.startsWith("\xEF\xBB\xBF") && !file.contains('\0');
    const QString path = fuzz::scratchFile(QStringLiteral("Carrivane.INI"), file);

    IniFile ini(path);
    const bool usable = ini.status() == IniFile::Status::Ok;
    Values before = everything(ini);
    FUZZ_CHECK(before == everything(IniFile(path)), QStringLiteral("two reads of one file differ"));
    const auto held = [utf8](const QString &text) {
        // Not QString::fromUtf8, which drops a leading U+FEFF the file does hold.
        return utf8 ? QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)(text.toUtf8())
                    : ansiDecode(ansiEncode(text));
    };

    for (const Op &op : std::as_const(ops)) {
        const QString key = op.kind == 'k' ? IniFile::keyFor(op.key) : op.key;
        if (op.kind == 'k')
            FUZZ_CHECK(keyText(key) == op.key, op.key + QStringLiteral(" -> ") + key);
        const QByteArray bytesBefore = fileBytes(path);
        const bool ok = op.kind == 'r' ? ini.removeKey(op.section, key) : ini.writeString(op.section, key, op.value);
        const Values inObject = everything(ini);
        const IniFile fresh(path);
        const Values inFile = everything(fresh);
        if (!ok) {
            FUZZ_CHECK(fileBytes(path) == bytesBefore, QStringLiteral("a refused write changed the file"));
            FUZZ_CHECK(inObject == before, QStringLiteral("a refused write changed what the object reads"));
            FUZZ_CHECK(!ini.lastError().isEmpty(), QStringLiteral("a refusal without a reason"));
            // A section the file can hold, a key from keyFor and a value on one line are written.
            const std::u16string_view s(reinterpret_cast<const char16_t *>(op.section.utf16()),
                                        size_t(op.section.size()));
            const std::u16string_view trimmed = ini::trimBlanks(s);
            const bool goodSection = !trimmed.empty() && trimmed.find(u']') == trimmed.npos && !breaksLine(op.section)
                                     && held(op.section) == op.section;
            FUZZ_CHECK(!(op.kind == 'k' && !op.key.isEmpty() && goodSection && !breaksLine(op.value)
                         && (usable || ini.status() == IniFile::Status::Missing)),
                       QStringLiteral("refused: [%1] %2: %3").arg(op.section, key, ini.lastError()));
            continue;
        }
        FUZZ_CHECK(inObject == inFile, QStringLiteral("the object reads other values than the file it wrote"));
        const QPair<QString, QString> written{matchForm(op.section), matchForm(key)};
        if (op.kind != 'r') {
            const QString expected = held(op.value);
            const QString fromObject = ini.readString(op.section, key, QStringLiteral("\x01missing"));
            const QString fromFile = fresh.readString(op.section, key, QStringLiteral("\x01missing"));
            FUZZ_CHECK(fromObject == expected && fromFile == expected,
                       QStringLiteral("wrote \"%1\", the object reads \"%2\", the file \"%3\"")
                           .arg(expected, fromObject, fromFile));
        }
        Values others = inFile;
        others.remove(written);
        before.remove(written);
        FUZZ_CHECK(others == before, QStringLiteral("a write of [%1] %2 changed other keys").arg(op.section, key));
        before = inFile;
    }
    return 0;
}
