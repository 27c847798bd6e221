/*
 * Turns a FormatData string into a list of code and value texts, and answers lookups by number
 * from that list or else from a built-in table. Parsing keeps codes as text and does not judge
 * them; whether a code is a number is decided at each lookup. So "061" and "61" are the same code
 * to a lookup, though the entries keep their own spelling.
 */
#include "documents/LDFormatData.h"

namespace carrivane::documents {

namespace {

// False for an empty code, one with letters or one too large for an int. `number` is then 0, so
// the result must be tested before it is used.
bool codeNumber(const QString &code, int &number)
{
    bool ok = false;
    number = code.toInt(&ok, 10);
    return ok;
}

QList<FormatDataDefault> makeDefaults()
{
    QList<FormatDataDefault> d = {
        {11, "-16777056", ""},
        {12, "1", ""},
        {13, "-1", ""},
        {14, "1", ""},
        {15, "17", ""},
        {16, "8", ""},
        {17, "Microsoft Sans Serif", ""},
        {18, "0", ""},
        {19, "8", ""},
        {21, "1", ""},
        {22, "2", ""},
        {23, "0", ""},
        {25, "2", ""},
        {26, "-16777056", ""},
        {27, "-16777056", ""},
        {28, "0", ""},
        {29, "-1", ""},
        {30, "-128", ""},
        {31, "1", ""},
        {32, "3", ""},
        {41, "0", ""},
        {42, "0", ""},
        {43, "Arial", "font name regio 1"},
        {44, "Arial", "font name regio 2"},
        {45, "0", "Regio 1 top"},
        {46, "50", "Regio 2 top"},
        {47, "36", "Font size regio 1"},
        {48, "36", "Font size regio 2"},
        {50, "0", ""},
        {51, ".", ""},
        {52, "50", ""},
        {53, "-1", ""},
        {54, "0", ""},
        {55, "", ""},
        {61, "", "filename background"},
        {64, "2", "LeftMargin"},
        {65, "2", "RightMargin"},
        {66, "0", "BottomMargin"},
        {72, "Fade", "Region 1"},
        {73, "Fade", "Region 2"},
    };
    // Groups of five codes of which the first three are used.
    for (const int g : {101, 106, 111, 116, 121, 126, 131, 136}) {
        // So 102 gets "13", 112, 132 and 137 get "6", and 107, 117, 122 and 127 get "11".
        const char *second = g == 101 ? "13" : (g == 111 || g == 131 || g == 136) ? "6" : "11";
        d.append({g, "1", ""});
        d.append({g + 1, second, ""});
        d.append({g + 2, "-16777216", ""});
    }
    return d;
}

} // namespace

FormatData FormatData::parse(const QString &text)
{
    FormatData fd;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = text.indexOf(u'>', from);
        if (end < 0)
            end = text.size();
        const QStringView entry = QStringView(text).mid(from, end - from);
        // Without a closing ">" `end` is the text size, so this steps past it and ends the loop.
        from = end + 1;
        if (entry.isEmpty())
            continue;
        // Without "=" it is no entry: taken as a code with an empty value, it would hide
        // the real value of that code.
        const qsizetype eq = entry.indexOf(u'=');
        if (eq >= 0)
            fd.m_entries.append({entry.left(eq).toString(), entry.mid(eq + 1).toString()});
    }
    return fd;
}

QString FormatData::lookup(int code) const
{
    const Entry *best = nullptr;
    QString bestText;
    for (const Entry &e : m_entries) {
        int n = 0;
        if (!codeNumber(e.code, n) || n != code)
            continue;
        const QString t = e.code + u'=' + e.value;
        // The whole "code=value" text is compared: "061=z" beats "61=a", and "61=" beats
        // "61=a.jpg".
        if (!best || t < bestText) {
            best = &e;
            bestText = t;
        }
    }
    // An entry with an empty value still counts as found, so it hides the default.
    return best ? best->value : formatDataDefault(code);
}

const QList<FormatDataDefault> &formatDataDefaults()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QList<FormatDataDefault> defaults = makeDefaults();
    return defaults;
}

QString formatDataDefault(int code)
{
    for (const FormatDataDefault &d : formatDataDefaults())
        if (d.code == code)
            return QString::fromUtf8(d.value);
    return {};
}

} // namespace carrivane::documents
