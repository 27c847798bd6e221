#pragma once

#include <QByteArray>

namespace carrivane::test {

// An infoscreen as the presentation program writes it: the FormatData line, and the
// picture and closing tags after it.
inline QByteArray infoscreen(const QByteArray &formatData, const QByteArray &rootName = "Lumedra",
                             const QByteArray &itemId = "D:\\Data\\InfoScreens\\x.ldi")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + rootName
           + ">\r\n  <Item>\r\n    <Type>I</Type>\r\n"
             "    <ItemID>"
           + itemId
           + "</ItemID>\r\n    <Title1>Zondag</Title1>\r\n"
             "    <FormatData>"
           + formatData + "</FormatData>\r\n    <Image>/9j/4AAQ</Image>\r\n  </Item>\r\n</" + rootName + ">\r\n";
}

inline QByteArray withImage(const QByteArray &image)
{
    return infoscreen("6=1&gt;55=1&gt;61=" + image + "&gt;62=2&gt;63=0&gt;");
}

// A worship list whose entries point at infoscreens of the PC that wrote it.
inline QByteArray worshipList(const QByteArray &dataFolder, const QByteArray &rootName = "Lumedra")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + rootName
           + ">\r\n<ListItem>\r\n<ListHeader>"
             "<SystemID>0a1b2c3d4e5f</SystemID></ListHeader>\r\n<Item><ItemID>I1</ItemID><Title1>"
           + dataFolder + "InfoScreens\\Psalmbord 2013-12-22.ldi</Title1></Item>\r\n<Item><ItemID>I1</ItemID><Title1>"
           + dataFolder + "InfoScreens\\1 Bible \xC3\x81gnes.ldi</Title1></Item>\r\n</ListItem>\r\n</" + rootName
           + ">\r\n";
}

} // namespace carrivane::test
