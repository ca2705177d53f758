// Where the window's parts stand, their texts, faces and colours, and the
// slash between the results.
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

#include <cmath>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "contrast.h"
#include "fixture.h"
#include "pictures.h"

void Form1Test::startsWithItsLayout_data() {
    // The layout's twips at 15 to the pixel, edges rounded.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Label1") << "Label1" << QRect(8, 8, 105, 17);
    QTest::newRow("txtDecimal") << "txtDecimal" << QRect(120, 8, 177, 19);
    QTest::newRow("Label2") << "Label2" << QRect(24, 32, 89, 25);
    QTest::newRow("txtAccuracy") << "txtAccuracy" << QRect(120, 32, 177, 19);
    QTest::newRow("txtNumerator") << "txtNumerator" << QRect(184, 64, 49, 23);
    QTest::newRow("txtDenominator") << "txtDenominator" << QRect(248, 80, 49, 23);
    QTest::newRow("cmdConvert") << "cmdConvert" << QRect(312, 16, 73, 33);
    QTest::newRow("cmdExit") << "cmdExit" << QRect(312, 64, 73, 33);
}

void Form1Test::startsWithItsLayout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QCOMPARE(object<QWidget>(name.toUtf8().constData())->geometry(), geometry);
}

void Form1Test::startsWithItsTextsAndFocus() {
    QCOMPARE(form_->objectName(), QString("Form1"));
    QCOMPARE(form_->windowTitle(), QString("Velquist"));
    QCOMPARE(form_->size(), QSize(402, 114));  // 6024 x 1704 twips
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    for (const int size : {MORVANE_ICON_SIZES}) {
        QVERIFY2(form_->windowIcon().availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
    QCOMPARE(object<QLabel>("Label1")->text(), QString("Decimal Value"));
    QCOMPARE(object<QLabel>("Label2")->text(), QString("Accuracy"));
    QCOMPARE(object<QPushButton>("cmdConvert")->text(), QString("Convert"));
    QCOMPARE(object<QPushButton>("cmdExit")->text(), QString("Exit"));
    const std::pair<const char*, const char*> texts[] = {
        {"txtDecimal", "0"}, {"txtAccuracy", "0.001"}, {"txtNumerator", "0"}, {"txtDenominator", "0"}};
    for (const auto& [name, text] : texts) QCOMPARE(object<QLineEdit>(name)->text(), QString(text));
    QCOMPARE(QApplication::focusWidget(), object<QWidget>("txtDecimal"));
}

void Form1Test::captionsAndTextsAreAligned() {
    for (const char* name : {"Label1", "Label2"}) {
        QLabel* label = object<QLabel>(name);
        QCOMPARE(label->alignment(), Qt::AlignRight | Qt::AlignTop);
        // As drawn: the caption's ink starts at the top of its box and ends
        // at its right, in the taller box too.
        const QImage picture = label->grab().toImage();
        const QColor window = picture.pixelColor(0, picture.height() - 1);
        const QRect ink = AreaWhere(picture.rect(), [&](QPoint at) {
            return ContrastRatio(picture.pixelColor(at), window) >= 2;
        });
        QVERIFY2(!ink.isEmpty(), name);
        const int below = picture.height() - 1 - ink.bottom();
        const bool room_to_spare = label->height() - label->fontMetrics().height() >= 4;
        QVERIFY2(!room_to_spare || ink.top() <= below, qPrintable(QString("%1: %2 above, %3 below").arg(name).arg(ink.top()).arg(below)));
        QVERIFY2(picture.width() - 1 - ink.right() <= 3 * picture.devicePixelRatio(), name);
    }
    const std::pair<const char*, Qt::Alignment> alignments[] = {{"txtDecimal", Qt::AlignRight},
                                                                {"txtAccuracy", Qt::AlignRight},
                                                                {"txtNumerator", Qt::AlignRight},
                                                                {"txtDenominator", Qt::AlignLeft}};
    for (const auto& [name, alignment] : alignments) {
        QCOMPARE(object<QLineEdit>(name)->alignment() & Qt::AlignHorizontal_Mask, alignment);
    }
}

void Form1Test::fontsAreTheLayoutsOrTheDesktops() {
    // The layout's face at 12 points where it names one, measured as the
    // layout is (1440 twips to the inch, 15 to the pixel: 16 pixels), or
    // the first installed of those closest to it in metrics; the desktop's
    // face elsewhere.
    const QStringList installed = QFontDatabase::families();
    QString layout_face;
    for (const QString face : {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial"}) {
        if (installed.contains(face, Qt::CaseInsensitive)) {
            layout_face = face;
            break;
        }
    }
    if (layout_face.isEmpty()) QSKIP("none of the layout's faces is installed");
    for (const char* name : {"Label1", "Label2", "txtNumerator", "txtDenominator"}) {
        const QFont font = object<QWidget>(name)->font();
        QCOMPARE(QFontInfo(font).family().toLower(), layout_face.toLower());
        QCOMPARE(font.pixelSize(), 16);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic());
    }
    for (const char* name : {"txtDecimal", "txtAccuracy", "cmdConvert", "cmdExit"}) {
        QCOMPARE(object<QWidget>(name)->font().family(), QApplication::font(object<QWidget>(name)).family());
    }
}

void Form1Test::resultsAreBorderlessOnTheActiveBorderColour() {
    for (const char* name : {"txtDecimal", "txtAccuracy"}) QVERIFY(object<QLineEdit>(name)->hasFrame());
    const QColor active_border = ActiveBorder();
    for (const char* name : {"txtNumerator", "txtDenominator"}) {
        QLineEdit* field = object<QLineEdit>(name);
        QVERIFY(!field->hasFrame());
        QVERIFY(!field->isReadOnly());
        // The background as painted: most of the field shows it.
        const QImage picture = field->grab().toImage();
        QCOMPARE(CommonestColor(picture, picture.rect()).rgb(), active_border.rgb());
    }
}

void Form1Test::titleBarOffersMinimiseAndClose() {
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
#ifdef Q_OS_WIN
    // What the title bar shows, where there is one.
    if (QGuiApplication::platformName() == "windows") {
        const auto style = GetWindowLongPtrW(reinterpret_cast<HWND>(form_->winId()), GWL_STYLE);
        QVERIFY(style & WS_MINIMIZEBOX);
        QVERIFY(style & WS_SYSMENU);
        QVERIFY(!(style & WS_MAXIMIZEBOX));
    }
#endif
}

void Form1Test::slashIsDrawnBetweenTheResults() {
    const QImage picture = form_->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    if (qEnvironmentVariableIsSet("MORVANE_TEST_SCALE")) {
        // The scaled run: no pass at the ordinary ratio.
        QCOMPARE(ratio, qEnvironmentVariable("MORVANE_TEST_SCALE").toDouble());
    }
    const QColor window = picture.pixelColor(QPoint(240, 60) * ratio);  // clear of fields and line
    const auto ink = [&](QPoint device_pixel) {
        return ContrastRatio(picture.pixelColor(device_pixel), window) >= 1.2;
    };
    // From (256, 64) down to (224, 96), clear of both result fields.
    for (const qreal t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        const QPointF on_line(256 - 32 * t, 64 + 32 * t);
        QVERIFY2(ContrastRatio(picture.pixelColor((on_line * ratio).toPoint()), window) >= 3,
                 qPrintable(QString::number(t)));
    }
    QVERIFY(!ink(QPoint(246, 70) * ratio));
    QVERIFY(!ink(QPoint(234, 90) * ratio));

    // Every device pixel the stroke touches, in the box it is drawn in.
    const QRect box(QPoint(218, 58) * ratio, QPoint(262, 102) * ratio);
    const QRect field_n = object<QWidget>("txtNumerator")->geometry();
    const QRect field_d = object<QWidget>("txtDenominator")->geometry();
    const QRect stroke = AreaWhere(box, [&](QPoint device_pixel) {
        const QPoint at(qFloor(device_pixel.x() / ratio), qFloor(device_pixel.y() / ratio));
        return !field_n.contains(at) && !field_d.contains(at) && ink(device_pixel);
    });
    // Both ends whole: a pen 2 device pixels wide reaches about 0.7 of a
    // device pixel past each end, into the next pixel on every side.
    QCOMPARE(stroke.left(), qRound(224 * ratio) - 1);
    QCOMPARE(stroke.right(), qRound(256 * ratio));
    QCOMPARE(stroke.top(), qRound(64 * ratio) - 1);
    QCOMPARE(stroke.bottom(), qRound(96 * ratio));

    // 2 device pixels wide whatever the ratio: a row across the middle holds
    // 2 x sqrt(2) device pixels of ink, give or take the smoothing.
    const QColor pen = object<QWidget>("Line1")->palette().color(QPalette::WindowText);
    const auto coverage = [&](QColor c) {
        const int span = qGray(window.rgb()) - qGray(pen.rgb());
        return span == 0 ? 0.0 : double(qGray(window.rgb()) - qGray(c.rgb())) / span;
    };
    const int middle = qRound(80 * ratio);
    double row_ink = 0;
    for (int x = qRound(232 * ratio); x <= qRound(248 * ratio); ++x) {
        row_ink += coverage(picture.pixelColor(x, middle));
    }
    QVERIFY2(qAbs(row_ink - 2 * M_SQRT2) < 1, qPrintable(QString("%1 device pixels of ink").arg(row_ink)));

    // The line lies over the numerator's corner, yet a click there reaches it.
    QWidget* numerator = object<QWidget>("txtNumerator");
    const QPoint under_line_box(228, 84);
    QVERIFY(object<QWidget>("Line1")->geometry().contains(under_line_box));
    QVERIFY(numerator->geometry().contains(under_line_box));
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, under_line_box);  // found as a user finds it
    QCOMPARE(QApplication::focusWidget(), numerator);
}
