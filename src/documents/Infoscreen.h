#pragma once

#include "documents/LumedraDocument.h"
#include "documents/XmlElementAccessor.h"

namespace carrivane::documents {

// Infoscreen documents (.ldi): the root holds one Item. Songlist and reading screens have
// the same shape; the two module names are kept for the places that use them.
namespace infoscreen {

class TXMLItemType : public XmlElementAccessor {
public:
    using XmlElementAccessor::XmlElementAccessor;

    QString Type() const { return childText("Type"); }
    QString ItemID() const { return childText("ItemID"); }
    QString Title1() const { return childText("Title1"); }
    QString Folder() const { return childText("Folder"); }
    int CurItemNo() const { return childInteger("CurItemNo"); }
    int SongNumber() const { return childInteger("SongNumber"); }
    // Lines separated by a carriage return.
    QString Contents() const { return childText("Contents"); }
    QString Capo() const { return childText("Capo"); }
    int TransposeOffset() const { return childInteger("TransposeOffset"); }
    QString FormatData() const { return childText("FormatData"); }
    QString Settings() const { return childText("Settings"); }
    // Base64 text of a JPEG picture, possibly broken into lines.
    QString Image() const { return childText("Image"); }

    void setType(const QString &v) const { setChildText("Type", v); }
    void setItemID(const QString &v) const { setChildText("ItemID", v); }
    void setTitle1(const QString &v) const { setChildText("Title1", v); }
    void setFolder(const QString &v) const { setChildText("Folder", v); }
    void setCurItemNo(int v) const { setChildInteger("CurItemNo", v); }
    void setSongNumber(int v) const { setChildInteger("SongNumber", v); }
    void setContents(const QString &v) const { setChildText("Contents", v); }
    void setCapo(const QString &v) const { setChildText("Capo", v); }
    void setTransposeOffset(int v) const { setChildInteger("TransposeOffset", v); }
    void setFormatData(const QString &v) const { setChildText("FormatData", v); }
    void setSettings(const QString &v) const { setChildText("Settings", v); }
    void setImage(const QString &v) const { setChildText("Image", v); }
};

class TXMLLumedraType : public XmlElementAccessor {
public:
    explicit TXMLLumedraType(const LumedraDocument &doc) : XmlElementAccessor(doc.documentElement()) {}

    TXMLItemType Item() const { return TXMLItemType(child("Item")); }
};

} // namespace infoscreen

namespace psalmbord = infoscreen;
namespace SchriftLezing = infoscreen;

} // namespace carrivane::documents
