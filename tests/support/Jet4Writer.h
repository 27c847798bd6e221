#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace carrivane::test {

// Writes small read-only Access (Jet 4) files for fixtures: tables with rows, no indexes,
// no relationships, no properties. Enough for libmdb and mdbtools' own tools to read.
enum class Jet4Type : quint8 {
    Byte = 0x02,
    Int = 0x03,  // 16 bits
    Long = 0x04, // 32 bits
    Double = 0x07,
    DateTime = 0x08, // days since 1899-12-30
    Binary = 0x09,   // NULL only
    Text = 0x0A,
    Ole = 0x0B,  // NULL only
    Memo = 0x0C, // stored inline, so at most 512 characters
};

struct Jet4Column {
    QString name;
    Jet4Type type = Jet4Type::Text;
    int textLength = 255; // characters, Text only
};

struct Jet4Table {
    QString name;
    QList<Jet4Column> columns;
    // One QVariant per column; an invalid QVariant is NULL.
    QList<QVariantList> rows;
};

// The whole file. Deterministic: the same tables give the same bytes.
QByteArray jet4File(const QList<Jet4Table> &tables);
bool writeJet4File(const QString &path, const QList<Jet4Table> &tables);

} // namespace carrivane::test
