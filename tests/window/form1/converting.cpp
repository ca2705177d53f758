// Convert: the fraction it shows for what is typed, what it reads, and a
// negative accuracy refused.
#include <QPushButton>
#include <QtTest>

#include "fixture.h"

void Form1Test::convertShowsTheFraction_data() {
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("accuracy");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QString>("denominator");
    QTest::newRow("initial inputs") << "0" << "0.001" << " 0" << " 1";
    QTest::newRow("three quarters") << "0.75" << "0.001" << " 3" << " 4";
    QTest::newRow("negative") << "-0.5" << "0.001" << "-1" << " 2";
    QTest::newRow("pi to five places") << "3.14159" << "0.001" << " 201" << " 64";
    QTest::newRow("no number") << "abc" << "0.001" << " 0" << " 1";
    QTest::newRow("typed exponent") << "2.5e-1" << "1e-3" << " 1" << " 4";
    QTest::newRow("blanks dropped") << " 1 . 5 " << "0.001" << " 3" << " 2";
    QTest::newRow("accuracy zero") << "0.1" << "0" << " 1" << " 10";
}

void Form1Test::convertShowsTheFraction() {
    QFETCH(QString, decimal);
    QFETCH(QString, accuracy);
    convert(decimal, accuracy);
    QTEST(object<QLineEdit>("txtNumerator")->text(), "numerator");
    QTEST(object<QLineEdit>("txtDenominator")->text(), "denominator");
    QCOMPARE(object<QLineEdit>("txtDecimal")->text(), decimal);
    QCOMPARE(object<QLineEdit>("txtAccuracy")->text(), accuracy);
}

void Form1Test::convertReadsOnlyTheInputs() {
    // What is typed into the results is overwritten and never read.
    type("txtNumerator", "12");
    type("txtDenominator", "junk");
    type("txtDecimal", "0.75");
    QTest::mouseClick(object<QPushButton>("cmdConvert"), Qt::LeftButton);
    QCOMPARE(object<QLineEdit>("txtNumerator")->text(), QString(" 3"));
    QCOMPARE(object<QLineEdit>("txtDenominator")->text(), QString(" 4"));

    // A huge value with accuracy 0 is written in full: the first whole number
    // that rounds to the double of 1e300, 300 digits behind the sign.
    convert("1e300", "0");
    const QString numerator = object<QLineEdit>("txtNumerator")->text();
    QCOMPARE(numerator.size(), 301);
    QVERIFY(numerator.startsWith(" 99999999999999997815"));
    QCOMPARE(object<QLineEdit>("txtDenominator")->text(), QString(" 1"));
}

void Form1Test::negativeAccuracyIsRefused() {
    // A result first, so that there is one to take away.
    convert("-0.5", "0.001");
    const Announcements announcements;
    type("txtAccuracy", "-0.001");
    QString title, message;
    answerNextMessageBox(&title, &message);
    QTest::mouseClick(object<QPushButton>("cmdConvert"), Qt::LeftButton);
    QCOMPARE(title, form_->windowTitle());
    QCOMPARE(message, QString("The accuracy must be zero or more."));
    // The results go, with their tooltips and descriptions.
    for (const char* field : {"txtNumerator", "txtDenominator"}) {
        QCOMPARE(object<QLineEdit>(field)->text(), QString());
        QCOMPARE(object<QWidget>(field)->toolTip(), QString());
        QCOMPARE(AccessibleDescription(object<QWidget>(field)), QString());
    }
    // Back in the accuracy, all of it selected, to be typed over.
    QCOMPARE(form_->focusWidget(), object<QWidget>("txtAccuracy"));
    QCOMPARE(object<QLineEdit>("txtAccuracy")->selectedText(), QString("-0.001"));
    // The message box speaks for itself: nothing is announced.
    QVERIFY(Announcements::heard.empty());
}
