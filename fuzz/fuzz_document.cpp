// The loader and saver of worship lists, infoscreens and templates.
// Property: a document that loads is saved; what is saved is well-formed for a standard
// reader and holds what that reader finds in the loaded file; loading the saved text again
// succeeds and saves the same bytes. A text set on an element reads back as set, less what
// XML 1.0 cannot hold.
#include "FuzzSupport.h"
#include "XmlTokens.h"

#include "documents/LumedraDocument.h"
#include "documents/XmlText.h"

using namespace carrivane;
using carrivane::documents::LumedraDocument;

namespace {

// What a standard reader gets back of a text the program set: characters XML 1.0 cannot
// hold are dropped, a vertical tab or form feed is a line break.
QString readable(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else if (c == u'\v' || c == u'\f') {
            out += u'\r';
        } else if (!c.isSurrogate() && c != QChar(0xFFFE) && c != QChar(0xFFFF)
                   && (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')) {
            out += c;
        }
    }
    return out;
}

} // namespace

FUZZ_STARTS_QT_ONLY()

// Input: a line with the text to set (empty: none), then the document.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Fields in(data, size);
    const QString edit = fuzz::textOf(in.next());
    const QByteArray file = in.rest().toByteArray();

    LumedraDocument doc;
    if (!doc.loadText(file, QStringLiteral("fuzz.ldi")).ok) {
        FUZZ_CHECK(doc.isEmpty(), QStringLiteral("a refused document left content behind"));
        return 0;
    }
    QByteArray saved;
    const auto r = doc.checkedText(saved, QStringLiteral("fuzz.ldi"));
    FUZZ_CHECK(r.ok, QStringLiteral("a loaded document cannot be saved: ") + r.error);
    FUZZ_CHECK(saved.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), QString::fromUtf8(saved.left(80)));
    const fuzz::XmlTokens out = fuzz::xmlTokens(saved);
    FUZZ_CHECK(out.ok, QStringLiteral("saved text is not well-formed: ") + out.error);
    const fuzz::XmlTokens original = fuzz::xmlTokens(file);
    if (original.ok)
        FUZZ_CHECK(out.tokens == original.tokens,
                   QStringLiteral("saved:\n%1\nloaded:\n%2").arg(out.tokens.join(u'\n'), original.tokens.join(u'\n')));

    LumedraDocument again;
    const auto r2 = again.loadText(saved, QStringLiteral("saved.ldi"));
    FUZZ_CHECK(r2.ok, QStringLiteral("the saved text does not load: ") + r2.error);
    FUZZ_CHECK(again.text() == saved, QStringLiteral("a second save differs from the first"));

    if (edit.isEmpty() || again.documentElement().child("CarrivaneFuzzEdit"))
        return 0;
    documents::xml::setText(documents::xml::child(again.documentElement(), "CarrivaneFuzzEdit"), edit);
    QByteArray edited;
    const auto r3 = again.checkedText(edited, QStringLiteral("edited.ldi"));
    FUZZ_CHECK(r3.ok, QStringLiteral("an edited document cannot be saved: ") + r3.error);
    bool found = false;
    const QString back = fuzz::xmlElementText(edited, QStringLiteral("CarrivaneFuzzEdit"), &found);
    FUZZ_CHECK(found && back == readable(edit), QStringLiteral("set \"%1\", read \"%2\"").arg(edit, back));
    const QString own = documents::xml::text(again.documentElement().child("CarrivaneFuzzEdit"));
    FUZZ_CHECK(own == back, QStringLiteral("the program reads \"%1\", a standard reader \"%2\"").arg(own, back));
    return 0;
}
