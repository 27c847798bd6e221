// The merge of the team's shared presentation settings into a user's settings file.
// Property: the merged file is well-formed for a standard reader and, read by it, holds
// every element, attribute and text of the user file, in place; only the value elements the
// shared file names change their text (to the shared text), and only such values are added,
// at the end of their group. Saving it either writes it or refuses with a reason.
#include "FuzzSupport.h"

#include "admin/SettingsMerge.h"
#include "documents/XmlText.h"

#include <QXmlStreamReader>

using namespace carrivane;

namespace {

struct Node {
    QString name;
    QStringList attributes;
    QString text;          // every piece of text directly inside
    QString textWithoutWs; // the same without the pieces of blanks only
    QList<Node> children;
};

bool blank(const QString &s)
{
    for (const QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

// The tree of elements as a standard reader sees it; false when it is not well-formed.
bool readTree(const QByteArray &bytes, Node &root, QString &error)
{
    // The reader knows no Windows-1252: it gets the text, decoded as the file declares.
    const documents::xml::Decoded d = documents::xml::toUtf8(bytes);
    if (!d.error.isEmpty()) {
        error = d.error;
        return false;
    }
    QXmlStreamReader r(QString::fromUtf8(d.utf8));
    QList<Node *> stack;
    QString piece;
    bool pieceCdata = false;
    const auto endPiece = [&] {
        if (stack.isEmpty() || piece.isEmpty())
            return;
        Node *n = stack.back();
        n->text += piece;
        if (pieceCdata || !blank(piece))
            n->textWithoutWs += piece;
        piece.clear();
    };
    Node top;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            endPiece();
            Node *parent = stack.isEmpty() ? &top : stack.back();
            parent->children.append(Node{});
            Node *n = &parent->children.back();
            n->name = r.qualifiedName().toString();
            for (const QXmlStreamAttribute &a : r.attributes())
                n->attributes.append(a.qualifiedName().toString() + u'=' + a.value().toString());
            stack.append(n);
            break;
        }
        case QXmlStreamReader::EndElement:
            endPiece();
            stack.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (stack.isEmpty())
                break;
            if (!piece.isEmpty() && pieceCdata != r.isCDATA())
                endPiece();
            pieceCdata = r.isCDATA();
            piece += r.text();
            break;
        default:
            endPiece();
            break;
        }
    }
    if (r.hasError() || top.children.size() != 1) {
        error = r.hasError() ? r.errorString() : QStringLiteral("%1 roots").arg(top.children.size());
        return false;
    }
    root = top.children.front();
    return true;
}

QString where(const QString &path, const Node &n) { return path + u'/' + n.name; }

// Same names, attributes and, outside `skipText`, texts, all the way down.
void sameTree(const Node &a, const Node &b, const QString &path)
{
    FUZZ_CHECK(a.name == b.name && a.attributes == b.attributes, where(path, a) + QStringLiteral(" became ") + b.name);
    FUZZ_CHECK(a.children.size() == b.children.size(), where(path, a) + QStringLiteral(": children changed"));
    FUZZ_CHECK(a.text == b.text, where(path, a) + QStringLiteral(": text \"%1\" became \"%2\"").arg(a.text, b.text));
    for (qsizetype i = 0; i < a.children.size(); ++i)
        sameTree(a.children.at(i), b.children.at(i), where(path, a));
}

bool isValue(const Node &v) { return v.children.isEmpty(); }

} // namespace

FUZZ_STARTS_QT_ONLY()

// Input: the shared file, the bytes 00 01 02, the user file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = all.indexOf(QByteArrayView("\0\1\2", 3));
    if (split < 0)
        return 0;
    const QByteArray sharedBytes = all.left(split), userBytes = all.mid(split + 3);

    SettingsDocument shared, user;
    if (!shared.loadText(sharedBytes, false) || !user.loadText(userBytes, true))
        return 0;
    Node sharedTree, before;
    QString error;
    FUZZ_CHECK(readTree(userBytes, before, error), QStringLiteral("a loaded user file is not XML: ") + error);
    FUZZ_CHECK(readTree(sharedBytes, sharedTree, error), QStringLiteral("a loaded shared file is not XML: ") + error);

    const MergeCounts counts = mergeSettings(shared.root(), user.root());
    const QByteArray merged = user.text();
    const QString path = fuzz::scratch() + QStringLiteral("user.xml");
    QString saveError;
    const bool saved = user.save(path, &saveError);
    FUZZ_CHECK(saved || !saveError.isEmpty(), QStringLiteral("a refused save without a reason"));
    if (merged.isEmpty()) {
        FUZZ_CHECK(!saved || counts.written + counts.appended == 0, QStringLiteral("saved what has no text"));
        return 0;
    }
    const QString bad = documents::xml::wellFormedError(merged);
    FUZZ_CHECK(bad.isEmpty(), QStringLiteral("the merged file is not XML: ") + bad);
    Node after;
    FUZZ_CHECK(readTree(merged, after, error), QStringLiteral("the merged file is not XML: ") + error);

    // The shared values per group and name, in document order.
    QMap<QPair<QString, QString>, QList<const Node *>> offered;
    for (const Node &g : sharedTree.children)
        for (const Node &v : g.children)
            if (isValue(v))
                offered[{g.name, v.name}].append(&v);
    const auto mayHold = [&](const QString &group, const QString &name, const QString &text) {
        // (Which values have text the program judges on the raw text, where "&#32;" is no
        // blank: any text of a shared value of that name will do.)
        for (const Node *v : offered.value({group, name}))
            if (text == v->text || text == v->textWithoutWs)
                return true;
        return false;
    };

    FUZZ_CHECK(before.name == after.name && before.attributes == after.attributes && before.text == after.text
                   && before.children.size() == after.children.size(),
               QStringLiteral("the root changed"));
    QSet<QString> groupsSeen;
    for (qsizetype gi = 0; gi < before.children.size(); ++gi) {
        const Node &g0 = before.children.at(gi);
        const Node &g1 = after.children.at(gi);
        const bool merges = !groupsSeen.contains(g0.name);
        groupsSeen.insert(g0.name);
        if (!merges) {
            sameTree(g0, g1, before.name);
            continue;
        }
        const QString at = before.name + u'/' + g0.name;
        FUZZ_CHECK(g0.name == g1.name && g0.attributes == g1.attributes, at);
        FUZZ_CHECK(g1.children.size() >= g0.children.size(), at + QStringLiteral(": values lost"));
        for (qsizetype vi = 0; vi < g0.children.size(); ++vi) {
            const Node &v0 = g0.children.at(vi);
            const Node &v1 = g1.children.at(vi);
            bool last = true;
            for (qsizetype k = vi + 1; k < g0.children.size(); ++k)
                last = last && g0.children.at(k).name != v0.name;
            if (!last || v0.text == v1.text) {
                sameTree(v0, v1, at);
                continue;
            }
            // A value the shared file names: its text, and nothing else, may change.
            FUZZ_CHECK(v0.name == v1.name && v0.attributes == v1.attributes && v0.children.size() == v1.children.size(),
                       where(at, v0));
            for (qsizetype k = 0; k < v0.children.size(); ++k)
                sameTree(v0.children.at(k), v1.children.at(k), where(at, v0));
            FUZZ_CHECK(mayHold(g0.name, v0.name, v1.text),
                       where(at, v0) + QStringLiteral(": \"%1\" is no shared value").arg(v1.text));
        }
        QSet<QString> names;
        for (const Node &v : g0.children)
            names.insert(v.name);
        for (qsizetype vi = g0.children.size(); vi < g1.children.size(); ++vi) {
            const Node &v = g1.children.at(vi);
            FUZZ_CHECK(!names.contains(v.name) && v.attributes.isEmpty() && v.children.isEmpty()
                           && mayHold(g0.name, v.name, v.text),
                       where(at, v) + QStringLiteral(" added with \"%1\"").arg(v.text));
            names.insert(v.name);
        }
    }
    return 0;
}
