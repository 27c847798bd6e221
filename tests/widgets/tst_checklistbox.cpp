/*
 * Checks the order, the ticks and the limits of CheckListBox. Each row of sortOrder is sorted in
 * three ways that must agree: by sorting a filled box, by sortedTexts, and by adding to a box that
 * is already sorted. The last expected name is ticked before sorting, to see that a tick moves
 * with its row.
 */
#include "widgets/CheckListBox.h"

#include <QtTest>

using namespace carrivane;

// The panels list files in the order a Windows list shows them.
class TestCheckListBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortOrder_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("accented letters with their base letter")
            << QStringList{"Zang.ldw", "Eerste.ldw", "Één.ldw", "Abc.ldw"}
            << QStringList{"Abc.ldw", "Één.ldw", "Eerste.ldw", "Zang.ldw"};
        // Compared as U: b comes before h, so Über precedes Uhr. By character code it would come
        // after Zwölf.
        QTest::newRow("umlauts") << QStringList{"Zwölf.ldi", "Uhr.ldi", "Über.ldi"}
                                 << QStringList{"Über.ldi", "Uhr.ldi", "Zwölf.ldi"};
        QTest::newRow("case does not count, equal names keep their order")
            << QStringList{"b.ldw", "A.ldw", "a.ldw", "B.ldw"} << QStringList{"A.ldw", "a.ldw", "b.ldw", "B.ldw"};
        // Compared character by character, not by value: 10 precedes 2 because 1 comes before 2.
        QTest::newRow("digits as text") << QStringList{"Dienst 2.ldw", "Dienst 10.ldw", "Dienst 1.ldw"}
                                        << QStringList{"Dienst 1.ldw", "Dienst 10.ldw", "Dienst 2.ldw"};
        QTest::newRow("dates") << QStringList{"2013-12-22 avond.ldw", "2013-12-08.ldw", "2013-12-22.ldw"}
                               << QStringList{"2013-12-08.ldw", "2013-12-22 avond.ldw", "2013-12-22.ldw"};
    }
    void sortOrder()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, shown);
        CheckListBox box;
        box.addItems(added);
        // In the first row this ticks Zang.ldw at index 0, which sorting moves to index 3.
        box.setChecked(added.indexOf(shown.last()), true);
        box.setSorted(true);
        QCOMPARE(box.itemTexts(), shown);
        // The tick stays with its file.
        QCOMPARE(box.checkedTexts(), QStringList{shown.last()});
        QCOMPARE(CheckListBox::sortedTexts(added), shown);

        // Added one by one to a sorted list, the order is the same.
        CheckListBox sorted;
        sorted.setSorted(true);
        for (const QString &text : std::as_const(added))
            sorted.addItem(text);
        QCOMPARE(sorted.itemTexts(), shown);
    }

    void unsortedKeepsTheOrderGiven()
    {
        CheckListBox box;
        box.addItems({"b", "a"});
        QCOMPARE(box.itemTexts(), (QStringList{"b", "a"}));
        QCOMPARE(box.count(), 2);
        // Row 5 does not exist in a box of two: the text is empty and the tick is off.
        QCOMPARE(box.itemText(5), QString());
        QVERIFY(!box.checked(5));
        box.clearItems();
        QCOMPARE(box.count(), 0);
    }
};

QTEST_MAIN(TestCheckListBox)
#include "tst_checklistbox.moc"
