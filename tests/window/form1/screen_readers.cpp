// What a screen reader reads of the fields, their names and long results
// in full, and what it is told when a result comes.
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QtTest>

#include <algorithm>

#include "fixture.h"

void Form1Test::fieldsAreNamedForScreenReaders_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");  // the label that names it, if any
    QTest::newRow("txtDecimal") << "txtDecimal" << "Decimal Value" << "Label1";
    QTest::newRow("txtAccuracy") << "txtAccuracy" << "Accuracy" << "Label2";
    QTest::newRow("txtNumerator") << "txtNumerator" << "Numerator" << "";
    QTest::newRow("txtDenominator") << "txtDenominator" << "Denominator" << "";
}

void Form1Test::fieldsAreNamedForScreenReaders() {
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QWidget* edit = object<QWidget>(qPrintable(field));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), name);

    const auto labelled_by = accessible->relations(QAccessible::Label);
    if (label.isEmpty()) {
        QVERIFY(labelled_by.isEmpty());
        return;
    }
    QCOMPARE(labelled_by.size(), 1);
    QCOMPARE(labelled_by.first().first->object(), object<QObject>(qPrintable(label)));
    QCOMPARE(labelled_by.first().first->text(QAccessible::Name), name);
    QCOMPARE(object<QLabel>(qPrintable(label))->buddy(), edit);
    QVERIFY(!object<QLabel>(qPrintable(label))->text().contains('&'));
}

void Form1Test::longResultsCanBeReadInFull() {
    // What a screen reader reads of a field: its value, its text run by run
    // of attributes, and its description.
    const auto accessible = [&](const char* field) { return QAccessible::queryAccessibleInterface(object<QWidget>(field)); };
    const auto runs = [&](const char* field) {
        QAccessibleTextInterface* text = accessible(field)->textInterface();
        QString read;
        for (int offset = 0, start = 0, end = 0; offset < text->characterCount(); offset = std::max(end, offset + 1)) {
            text->attributes(offset, &start, &end);
            read += text->text(std::max(start, offset), end);
        }
        return read;
    };
    // The tooltip's text as shown, without its line breaks.
    const auto tip = [&](const char* field) {
        return QTextDocumentFragment::fromHtml(object<QWidget>(field)->toolTip()).toPlainText().remove('\n');
    };

    // 1e-300 is 1 over a 300-digit number; the field shows its first digits.
    convert("1e-300", "0");
    const QString denominator = object<QLineEdit>("txtDenominator")->text();
    QCOMPARE(denominator.size(), 301);
    QCOMPARE(accessible("txtDenominator")->text(QAccessible::Value), denominator);
    QCOMPARE(runs("txtDenominator"), denominator);
    QCOMPARE(tip("txtDenominator"), denominator.mid(1));
    QCOMPARE(runs("txtNumerator"), QString(" 1"));
    QCOMPARE(tip("txtNumerator"), QString("1"));
    // Where each shown digit is, for a screen reader's review by mouse:
    // inside the field, left to right, and found there again.
    QAccessibleTextInterface* digits = accessible("txtDenominator")->textInterface();
    const QWidget* field = object<QWidget>("txtDenominator");
    const QRect shown(field->mapToGlobal(QPoint(0, 0)), field->size());
    QVERIFY(shown.contains(digits->characterRect(1)));
    QVERIFY(digits->characterRect(2).left() >= digits->characterRect(1).right());
    QCOMPARE(digits->offsetAtPoint(digits->characterRect(2).topLeft() + QPoint(1, 1)), 2);
    // Said once: the number is the value, and no description says it again.
    for (const char* field : {"txtNumerator", "txtDenominator"}) QCOMPARE(AccessibleDescription(object<QWidget>(field)), QString());
    // The inputs are read whole too, a single character as well.
    type("txtDecimal", "0");
    QCOMPARE(runs("txtDecimal"), QString("0"));
    QCOMPARE(runs("txtAccuracy"), QString("0"));

    // The sign belongs to the number.
    convert("-0.5", "0.001");
    QCOMPARE(runs("txtNumerator"), QString("-1"));
    QCOMPARE(runs("txtAccuracy"), QString("0.001"));
    QCOMPARE(tip("txtNumerator"), QString("-1"));
}

void Form1Test::resultIsAnnouncedToScreenReaders() {
    if (!Announcements::kMade) QSKIP("Announcements need Qt 6.8");
    const Announcements announcements;
    type("txtDecimal", "3.14159");
    tabTo("cmdConvert");
    if (QTest::currentTestFailed()) return;
    QTest::mouseClick(object<QPushButton>("cmdConvert"), Qt::LeftButton);
    QCOMPARE(Announcements::heard.size(), size_t{1});
    QCOMPARE(Announcements::heard[0].message, QString("Numerator 201, denominator 64"));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(Announcements::heard[0].politeness, int(QAccessible::AnnouncementPoliteness::Polite));
#endif
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmdConvert"));

    type("txtDecimal", "-0.5");
    QTest::mouseClick(object<QPushButton>("cmdConvert"), Qt::LeftButton);
    QCOMPARE(Announcements::heard.size(), size_t{2});
    QCOMPARE(Announcements::heard[1].message, QString("Numerator -1, denominator 2"));
}
