// Drives the real converter window with key presses and mouse clicks.
#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#if QT_CONFIG(process)
#include <QProcess>
#endif
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <QScopeGuard>
#include <QToolTip>

#include <clocale>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "accessible_field.h"
#include "contrast.h"
#include "form1.h"
#include "pictures.h"

namespace {

// A font at a pixel size of its own.
QFont AtPixels(QFont font, int pixels) {
    font.setPixelSize(pixels);
    return font;
}

// The ink of a text drawn freely, with no box to cut it, in a widget's font
// and at its scale.
QRect FreeInk(const QWidget* widget, const QString& text, QColor ink, QColor background, qreal ratio) {
    const QFontMetricsF metrics(widget->font(), widget);
    const QSizeF room(metrics.horizontalAdvance(text) + 2 * metrics.height(), 3 * metrics.height());
    QImage picture((room * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.setDotsPerMeterX(qRound(widget->logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(widget->logicalDpiY() / 0.0254));
    picture.fill(background);
    QPainter painter(&picture);
    painter.setFont(widget->font());
    painter.setPen(ink);
    painter.drawText(QPointF(metrics.height(), metrics.height() + metrics.ascent()), text);
    painter.end();
    return AreaWhere(picture.rect(), [&](QPoint at) { return IsInk(picture.pixelColor(at), ink, background); });
}

// Where a field draws its text, and clips it: inside its frame.
QRect TextRoom(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    return field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
}

// Where a field draws its line of text: inside its frame, in the rows
// where it places its cursor.
QRect TextLine(const QLineEdit* field) {
    const QRect inside = TextRoom(field);
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    return QRect(inside.left(), cursor.top(), inside.width(), cursor.height()) & inside;
}

// Whether a text fits its box in a font: a field's line, a line high, in
// the rows where the field draws and clips its text; a button's caption,
// as a painter lays it out centred, inside the bevel with half the style's
// button margin clear all round.
bool TextFits(const QWidget* widget, const QFont& font) {
    const QFontMetrics metrics(font, widget);
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) return metrics.height() <= TextRoom(field).height();
    const auto* button = qobject_cast<const QPushButton*>(widget);
    QStyleOptionButton option;
    option.initFrom(button);
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 2;
    const QRect bevel = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const QRect room = bevel.adjusted(margin, margin, -margin, -margin);
    return room.contains(metrics.boundingRect(room, Qt::AlignCenter, button->text()));
}

// What a screen reader reads as a widget's description.
QString AccessibleDescription(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// A dark theme as GTK's Adwaita dark and qt6ct's "darker" have it: light
// text on dark bases.
QPalette DarkPalette() {
    QPalette palette;
    const QColor window(36, 36, 36), base(30, 30, 30), text(238, 238, 236), button(48, 48, 48);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, window);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, QColor(21, 83, 158));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::ToolTipBase, QColor(20, 20, 20));
        palette.setColor(group, QPalette::ToolTipText, text);
    }
    return palette;
}

// The system's colour of an active window border.
QColor ActiveBorder() {
#ifdef Q_OS_WIN
    const COLORREF color = GetSysColor(COLOR_ACTIVEBORDER);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
#else
    return QColor(180, 180, 180);  // what Windows has by default
#endif
}

}  // namespace

// How the event loop ends when the program does not end it.
constexpr int kStillRunning = 99;

// The longest a wait for the window may take, on a loaded 2-core machine
// too, before it fails; each ends as soon as what it waits for has come.
constexpr int kPatience = 60000;

// The window's size as the compositor knows it, title bar and frame
// included ("408x147"), where the run names a command that asks it
// (MORVANE_TEST_COMPOSITOR_GEOMETRY); empty where none is named.
QString CompositorGeometry() {
#if QT_CONFIG(process)
    const QStringList command = QProcess::splitCommand(qEnvironmentVariable("MORVANE_TEST_COMPOSITOR_GEOMETRY"));
    if (command.isEmpty()) return QString();
    QProcess asked;
    asked.start(command.first(), command.mid(1));
    // With the event loop running: the shell may ask the window something
    // (its accessibility) before it answers.
    if (!QTest::qWaitFor([&] { return asked.state() == QProcess::NotRunning; }, kPatience) ||
        asked.exitStatus() != QProcess::NormalExit || asked.exitCode() != 0) {
        return QString("(no answer: %1)").arg(QString::fromUtf8(asked.readAllStandardError()).trimmed());
    }
    return QString::fromUtf8(asked.readAllStandardOutput()).trimmed();
#else
    return QString();
#endif
}

// Waits until the window system has shown two frames of the window drawn
// after the call: on Wayland the second waits for the compositor's frame
// callback, which comes once it has handled every request sent before
// (one that ends the connection ends the test).
bool FramesShown(QWidget* window) {
    struct UpdateRequests : QObject {
        int seen = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::UpdateRequest) ++seen;
            return QObject::eventFilter(watched, event);
        }
    } requests;
    window->windowHandle()->installEventFilter(&requests);
    bool shown = true;
    for (int frame = 1; frame <= 2 && shown; ++frame) {
        window->update();
        window->windowHandle()->requestUpdate();
        shown = QTest::qWaitFor([&] { return requests.seen >= frame; }, kPatience);
    }
    window->windowHandle()->removeEventFilter(&requests);
    return shown;
}

// The tooltip shown on hovering a widget of a window, or null where none
// shows within a minute. The pointer leaves the widget and comes back
// again until one shows: a move that is lost, or merged by the window
// system with one back to where the pointer already was, hovers nothing.
QWidget* HoveredToolTip(QWidget* window, QWidget* widget) {
    const auto shown_tip = [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible()) return top;
        }
        return static_cast<QWidget*>(nullptr);
    };
    QDeadlineTimer deadline(kPatience);
    while (!deadline.hasExpired()) {
        QTest::mouseMove(window, QPoint(1, 1));
        QTest::mouseMove(widget, QPoint(10, 10));
        // Far longer than the tooltip's delay (700 ms).
        if (QTest::qWaitFor([&] { return shown_tip() != nullptr; }, 5000)) return shown_tip();
    }
    return nullptr;
}

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithItsLayout();
    void startsWithItsLayout_data();
    void startsWithItsTextsAndFocus();
    void captionsAndTextsAreAligned();
    void fontsAreTheLayoutsOrTheDesktops();
    void resultsAreBorderlessOnTheActiveBorderColour();
    void buttonsAreNeitherDefaultNorKeyed();
    void clickingConvertFocusesIt();
    void clickingConvertFocusesIt_data();
    void textsFitTheirBoxes();
    void textsFitTheirBoxes_data();
    void tabVisitsFieldsAndButtonsInOrder();
    void convertShowsTheFraction();
    void convertShowsTheFraction_data();
    void convertReadsOnlyTheInputs();
    void enterAndEscapeDoNotConvert();
    void keysPressOnlyTheFocusedButtonOnce();
    void keysPressOnlyTheFocusedButtonOnce_data();
    void longResultsShowTheirLeadingDigits();
    void longResultsAreMarkedWhereDigitsAreHidden();
    void longResultsAreMarkedWhereDigitsAreHidden_data();
    void marksFollowEveryScrollPlace();
    void marksFollowEveryScrollPlace_data();
    void titleBarOffersMinimiseAndClose();
    void largerStatesAreTakenBack();
    void largerStatesAreTakenBack_data();
    void fieldsAreNamedForScreenReaders();
    void fieldsAreNamedForScreenReaders_data();
    void longResultsCanBeReadInFull();
    void resultIsAnnouncedToScreenReaders();
    void negativeAccuracyIsRefused();
    void resultsAreReadableInEveryTheme();
    void resultsAreReadableInEveryTheme_data();
    void slashIsDrawnBetweenTheResults();
    void closingEndsTheProgram();
    void exitEndsTheProgram();

private:
    template <class T>
    T* object(const char* name) {
        T* found = form_->findChild<T*>(name);
        if (!found) qFatal("no object %s", name);
        return found;
    }
    void type(const char* field, const QString& text);
    void convert(const QString& decimal, const QString& accuracy);
    void tabTo(const char* name);
    int loopEndAfter(const std::function<void()>& action);
    void answerNextMessageBox(QString* title, QString* message);
    void checkMarks(QLineEdit* field, const QString& step, std::optional<Qt::Edges> hidden = std::nullopt);
    QScopeGuard<std::function<void()>> inDarkTheme();

    std::unique_ptr<Form1> form_;
    QTimer message_box_watch_;
};

void Form1Test::initTestCase() {
    // As the program does where it starts.
    QAccessible::installFactory(&AccessibleField::create);
    // A run meant for a desktop: no pass on another.
    if (qEnvironmentVariableIsSet("MORVANE_TEST_DESKTOP_FONT")) {
        const QFontInfo desktop(QApplication::font());
        QCOMPARE(QString("%1 %2").arg(desktop.family()).arg(desktop.pointSize()),
                 qEnvironmentVariable("MORVANE_TEST_DESKTOP_FONT"));
    }
    if (qEnvironmentVariableIsSet("MORVANE_TEST_LOCALE")) {
        const QString locale = qEnvironmentVariable("MORVANE_TEST_LOCALE");
        QCOMPARE(QString(std::setlocale(LC_ALL, nullptr)), locale);
        QCOMPARE(QLocale().name(), locale.section('.', 0, 0));
    }
}

void Form1Test::init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), kPatience));
}

void Form1Test::cleanup() {
    message_box_watch_.stop();
    QToolTip::hideText();
    form_.reset();
}

// The window again, in a dark theme until the guard ends.
QScopeGuard<std::function<void()>> Form1Test::inDarkTheme() {
    const QPalette original = QApplication::palette();
    form_.reset();
    QApplication::setPalette(DarkPalette());
    init();
    return qScopeGuard(std::function<void()>([original] { QApplication::setPalette(original); }));
}

// Replaces a field's text as a user would: select all, then type.
void Form1Test::type(const char* field, const QString& text) {
    QLineEdit* edit = object<QLineEdit>(field);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

// Types both inputs and clicks Convert.
void Form1Test::convert(const QString& decimal, const QString& accuracy) {
    type("txtDecimal", decimal);
    type("txtAccuracy", accuracy);
    QTest::mouseClick(object<QPushButton>("cmdConvert"), Qt::LeftButton);
}

// Runs the program's event loop, takes an action inside it, and tells how
// the loop ends: with the status the program ends with, or kStillRunning
// when it is still running a moment after the action.
int Form1Test::loopEndAfter(const std::function<void()>& action) {
    QTimer still_running;  // gone with this call, so it ends no later loop
    still_running.setSingleShot(true);
    connect(&still_running, &QTimer::timeout, this, [] { QCoreApplication::exit(kStillRunning); });
    QTimer::singleShot(0, this, [&] {
        action();
        still_running.start(300);
    });
    return QApplication::exec();
}

// Moves the focus with Tab, as a keyboard user would.
void Form1Test::tabTo(const char* name) {
    for (int presses = 0; presses <= 8; ++presses) {
        // None where another program's window has become the active one.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused, qPrintable(QString("no focus to move to %1: the window is not active").arg(name)));
        if (focused->objectName() == name) return;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QFAIL(qPrintable(QString("Tab does not reach %1").arg(name)));
}

// A message box runs a loop of its own: watch for it from there, note what
// it says and press Enter on it.
void Form1Test::answerNextMessageBox(QString* title, QString* message) {
    message_box_watch_.disconnect();
    message_box_watch_.setInterval(10);
    connect(&message_box_watch_, &QTimer::timeout, this, [this, title, message] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        message_box_watch_.stop();
        *title = box->windowTitle();
        *message = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    message_box_watch_.start();
}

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

void Form1Test::buttonsAreNeitherDefaultNorKeyed() {
    for (const char* name : {"cmdConvert", "cmdExit"}) {
        QPushButton* button = object<QPushButton>(name);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->text().contains('&'));
    }
}

namespace {

// A style whose buttons take the focus by Tab alone, as a style may have
// them.
class TabFocusButtonsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_Button_FocusPolicy) return Qt::TabFocus;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

void Form1Test::clickingConvertFocusesIt_data() {
    QTest::addColumn<bool>("tab_focus_style");
    QTest::newRow("the run's style") << false;
    QTest::newRow("a style whose buttons take the focus by Tab alone") << true;
}

void Form1Test::clickingConvertFocusesIt() {
    QFETCH(bool, tab_focus_style);
    const QString original_style = QApplication::style()->name();
    const auto restore = qScopeGuard([&] {
        if (tab_focus_style) QApplication::setStyle(original_style);
    });
    if (tab_focus_style) {
        form_.reset();
        QApplication::setStyle(new TabFocusButtonsStyle(QStyleFactory::create(original_style)));
        init();
    }
    // As from a Windows command button, whatever the style: the focus
    // leaves the field for the button clicked.
    QTest::mouseClick(object<QLineEdit>("txtAccuracy"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("txtAccuracy"));
    QTest::mouseClick(object<QPushButton>("cmdConvert"), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmdConvert"));
}

void Form1Test::textsFitTheirBoxes_data() {
    QTest::addColumn<int>("desktop_points");  // 0: the platform's own font
    QTest::newRow("the desktop's font") << 0;
    QTest::newRow("a 16 pt desktop font") << 16;
}

void Form1Test::textsFitTheirBoxes() {
    QFETCH(int, desktop_points);
    const QFont original = QApplication::font();
    const auto restore = qScopeGuard([&] { QApplication::setFont(original); });
    if (desktop_points > 0) {
        form_.reset();
        QFont desktop = original;
        desktop.setPointSize(desktop_points);
        QApplication::setFont(desktop);
        init();
    }
    if (QFontDatabase::families().isEmpty()) {
        // Qt's offscreen platform on Windows has no fonts: it draws boxes.
        QSKIP("no fonts on this platform");
    }
    if (qEnvironmentVariableIsSet("MORVANE_TEST_FONT_DPI")) {
        // The run at another font DPI: no pass at the ordinary one.
        QCOMPARE(form_->logicalDpiY(), qEnvironmentVariableIntValue("MORVANE_TEST_FONT_DPI"));
        QCOMPARE(form_->devicePixelRatioF(), 1.0);
    }
    // Drawn with no focus anywhere, so that no cursor or focus frame joins the ink.
    QApplication::focusWidget()->clearFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::focusWidget(), kPatience);

    // Whole where it is drawn: as large as where nothing can cut it, and
    // inside what holds it.
    const auto check = [&](QWidget* widget, const QString& text, QPalette::ColorRole ink_role, const QRect& room,
                            int clearance) {
        // The text's ink: where the widget differs from itself with no text,
        // so that no frame, accent or gradient of the style counts.
        widget->setProperty("text", text);
        const QImage picture = widget->grab().toImage();
        widget->setProperty("text", QString());
        const QImage blank = widget->grab().toImage();
        widget->setProperty("text", text);
        const qreal ratio = picture.devicePixelRatio();
        const QColor ink_color = widget->palette().color(ink_role);
        const QRect inside = DevicePixels(room, ratio);
        const QRect ink = AreaWhere(inside, [&](QPoint at) {
            return IsInk(picture.pixelColor(at), ink_color, blank.pixelColor(at));
        });
        const QRect whole = FreeInk(widget, text, ink_color, CommonestColor(picture, inside), ratio);
        const int slack = qCeil(ratio);
        const QString where = QString("%1: ink %2x%3 at (%4, %5) in %6x%7 at (%8, %9), drawn freely %10x%11")
                                  .arg(widget->objectName()).arg(ink.width()).arg(ink.height()).arg(ink.x())
                                  .arg(ink.y()).arg(inside.width()).arg(inside.height()).arg(inside.x())
                                  .arg(inside.y()).arg(whole.width()).arg(whole.height());
        QVERIFY2(!ink.isEmpty(), qPrintable(where));
        QVERIFY2(qAbs(ink.width() - whole.width()) <= slack && qAbs(ink.height() - whole.height()) <= slack,
                 qPrintable(where));
        QVERIFY2(inside.adjusted(clearance, clearance, -clearance, -clearance).contains(ink), qPrintable(where));
    };
    for (const char* name : {"Label1", "Label2"}) {
        QLabel* label = object<QLabel>(name);
        check(label, label->text(), QPalette::WindowText, label->rect(), 0);
    }
    for (const char* name : {"txtDecimal", "txtAccuracy", "txtNumerator", "txtDenominator"}) {
        QLineEdit* field = object<QLineEdit>(name);
        field->grab();  // places the line
        // Glyphs that reach above the digits and below the line.
        check(field, "(gj,5)", QPalette::Text, TextLine(field), 0);
    }
    for (const char* name : {"cmdConvert", "cmdExit"}) {
        QPushButton* button = object<QPushButton>(name);
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect bevel = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        check(button, button->text(), QPalette::ButtonText, bevel, 1);
    }

    // The desktop's face, at the desktop's size where that fits, else at the
    // largest size that fits: whatever the face's metrics.
    for (const char* name : {"txtDecimal", "txtAccuracy", "cmdConvert", "cmdExit"}) {
        QWidget* widget = object<QWidget>(name);
        const QFont desktop = QApplication::font(widget);
        QCOMPARE(widget->font().family(), desktop.family());
        if (TextFits(widget, desktop)) {
            QCOMPARE(widget->font(), desktop);
            continue;
        }
        const int pixels = widget->fontInfo().pixelSize();
        const QString sizes = QString("%1: %2 px, the desktop's %3 px").arg(name).arg(pixels).arg(QFontInfo(desktop).pixelSize());
        QVERIFY2(pixels < QFontInfo(desktop).pixelSize(), qPrintable(sizes));
        QVERIFY2(TextFits(widget, widget->font()), qPrintable(sizes));
        QVERIFY2(!TextFits(widget, AtPixels(widget->font(), pixels + 1)), qPrintable(sizes));
    }
    if (desktop_points > 0) {
        // Larger than the platform's font where the box leaves room for that.
        QWidget* exit = object<QWidget>("cmdExit");
        const int platform_pixels = QFontInfo(original).pixelSize();
        if (TextFits(exit, AtPixels(original, platform_pixels + 1))) {
            QVERIFY(exit->fontInfo().pixelSize() > platform_pixels);
        }
    }
}

void Form1Test::tabVisitsFieldsAndButtonsInOrder() {
    const char* order[] = {"txtAccuracy", "txtNumerator", "txtDenominator", "cmdConvert", "cmdExit", "txtDecimal"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmdExit"));
}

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

void Form1Test::enterAndEscapeDoNotConvert() {
    type("txtDecimal", "0.75");
    for (const char* field : {"txtDecimal", "txtAccuracy", "txtNumerator", "txtDenominator"}) {
        tabTo(field);
        if (QTest::currentTestFailed()) return;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    QVERIFY(form_->isVisible());
    QCOMPARE(object<QLineEdit>("txtNumerator")->text(), QString("0"));
    QCOMPARE(object<QLineEdit>("txtDenominator")->text(), QString("0"));
    for (const char* name : {"cmdConvert", "cmdExit"}) QVERIFY(!object<QPushButton>(name)->isDefault());
}

void Form1Test::keysPressOnlyTheFocusedButtonOnce_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("repeats");  // auto-repeated presses after the first
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<int>("loop_end");  // how the running program's loop ends
    const Qt::KeyboardModifiers none, keypad(Qt::KeypadModifier);
    QTest::newRow("cmdConvert, Enter") << "cmdConvert" << int(Qt::Key_Return) << none << 0 << 1 << " 3" << kStillRunning;
    QTest::newRow("cmdConvert, keypad Enter")
        << "cmdConvert" << int(Qt::Key_Enter) << keypad << 0 << 1 << " 3" << kStillRunning;
    QTest::newRow("cmdConvert, Enter held down")
        << "cmdConvert" << int(Qt::Key_Return) << none << 5 << 1 << " 3" << kStillRunning;
    // Space, as on any push button.
    QTest::newRow("cmdConvert, Space") << "cmdConvert" << int(Qt::Key_Space) << none << 0 << 1 << " 3" << kStillRunning;
    QTest::newRow("cmdConvert, Space held down")
        << "cmdConvert" << int(Qt::Key_Space) << none << 5 << 1 << " 3" << kStillRunning;
    QTest::newRow("cmdExit, Enter") << "cmdExit" << int(Qt::Key_Return) << none << 0 << 1 << "0" << 0;
    QTest::newRow("cmdExit, keypad Enter") << "cmdExit" << int(Qt::Key_Enter) << keypad << 0 << 1 << "0" << 0;
    QTest::newRow("cmdExit, Space") << "cmdExit" << int(Qt::Key_Space) << none << 0 << 1 << "0" << 0;
    for (const char* button : {"cmdConvert", "cmdExit"}) {
        for (const auto modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
            QTest::addRow("%s, %s+Enter", button, modifier == Qt::ShiftModifier ? "Shift" : "Ctrl")
                << button << int(Qt::Key_Return) << Qt::KeyboardModifiers(modifier) << 0 << 0 << "0" << kStillRunning;
        }
    }
}

void Form1Test::keysPressOnlyTheFocusedButtonOnce() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, repeats);
    type("txtDecimal", "0.75");
    tabTo(qPrintable(button));
    if (QTest::currentTestFailed()) return;
    QSignalSpy clicks(object<QPushButton>(qPrintable(button)), &QPushButton::clicked);
    // Pressed and released while the program runs, as a user presses it.
    const QString text = key == Qt::Key_Space ? " " : "\r";
    const int loop_end = loopEndAfter([&] {
        QWidget* focused = QApplication::focusWidget();
        QTest::simulateEvent(focused, true, key, modifiers, text, false);
        for (int repeat = 0; repeat < repeats; ++repeat) QTest::simulateEvent(focused, true, key, modifiers, text, true);
        QTest::simulateEvent(focused, false, key, modifiers, text, false);
    });
    QTEST(loop_end, "loop_end");
    QTEST(int(clicks.count()), "clicks");
    QTEST(object<QLineEdit>("txtNumerator")->text(), "numerator");
    QVERIFY(!object<QPushButton>(qPrintable(button))->isDefault());
}

void Form1Test::longResultsShowTheirLeadingDigits() {
    // 1e300 with accuracy 0 and 1e-300 likewise: 300 digits above or below.
    for (const char* decimal : {"1e300", "1e-300"}) {
        convert(decimal, "0");
        for (const char* name : {"txtNumerator", "txtDenominator"}) QCOMPARE(object<QLineEdit>(name)->cursorPosition(), 0);
        QLineEdit* longest = object<QLineEdit>(QString(decimal) == "1e300" ? "txtNumerator" : "txtDenominator");
        // The leading digits are what is drawn: the field scrolled to them.
        longest->grab();
        const QRect cursor = longest->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QVERIFY2(cursor.left() < longest->width() / 4, decimal);
        const QString number = longest->text().trimmed();
        const QString tip = longest->toolTip();
        // Lines of exactly 60 digits, the last one the rest, none empty.
        const QStringList lines = QTextDocumentFragment::fromHtml(tip).toPlainText().split('\n');
        QCOMPARE(lines.join(QString()), number);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qsizetype expected = i + 1 < lines.size() ? 60 : number.size() - 60 * i;
            QVERIFY2(lines[i].size() == expected && expected > 0,
                     qPrintable(QString("line %1 of %2 digits").arg(i).arg(lines[i].size())));
        }
    }
}

// The most nines a result field shows whole, but not behind the blank a
// result starts with; none where the blank fits too.
QString NinesThatFitWithoutTheBlank() {
    Form1 form;
    auto* field = form.findChild<QLineEdit*>("txtNumerator");
    QStyleOptionFrame option;
    option.initFrom(field);
    // QLineEdit keeps 2 pixels clear at each side of its text.
    const int room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                         .marginsRemoved(field->textMargins()).width() - 4;
    const QFontMetricsF metrics(field->font(), field);
    QString nines("9");
    while (metrics.horizontalAdvance(nines + '9') <= room) nines += '9';
    return metrics.horizontalAdvance(' ' + nines) > room ? nines : QString();
}

void Form1Test::longResultsAreMarkedWhereDigitsAreHidden_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("accuracy");
    // After the first check, the keys that select the numerator: Tab selects
    // it all; Home, then Shift+Right twice, its first two characters.
    QTest::addColumn<bool>("partly_selected");
    // The edge each result is marked at, before and after the keys.
    QTest::addColumn<Qt::Edge>("numerator_before");
    QTest::addColumn<Qt::Edge>("numerator_after");
    QTest::addColumn<Qt::Edge>("denominator_before");
    QTest::addColumn<Qt::Edge>("denominator_after");
    // 80143857/25510582: eight digits in fields with room for five.
    const char* pi = "3.14159265358979323846264338327";
    const Qt::Edge none{}, left = Qt::LeftEdge, right = Qt::RightEdge;
    for (const bool dark : {false, true}) {
        const char* theme = dark ? "dark" : "light";
        QTest::addRow("%s, results that fit", theme) << dark << "0.75" << "0.001" << false << none << none << none << none;
        QTest::addRow("%s, results longer than their fields", theme)
            << dark << pi << "1e-15" << false << right << left << right << left;
        // Its last digit hidden behind the blank at first; once Tab has
        // scrolled the blank off, every digit shows.
        const QString nines = NinesThatFitWithoutTheBlank();
        if (!nines.isEmpty()) {
            QTest::addRow("%s, a result that fits without its blank", theme)
                << dark << nines << "0" << false << right << none << none << none;
        }
        // The numerator's mark stands beyond the selection: no selection colours.
        QTest::addRow("%s, a long result partly selected", theme)
            << dark << pi << "1e-15" << true << right << right << right << right;
    }
}

void Form1Test::longResultsAreMarkedWhereDigitsAreHidden() {
    QFETCH(bool, dark);
    QFETCH(QString, decimal);
    QFETCH(QString, accuracy);
    // Qt's offscreen platform on Windows has no fonts: it draws boxes, whose
    // outlines no dot stands apart from.
    if (QFontDatabase::families().isEmpty()) QSKIP("no fonts on this platform");
    const auto restore = dark ? inDarkTheme() : qScopeGuard(std::function<void()>([] {}));
    convert(decimal, accuracy);

    // Which edge hides digits, if any, and the marks as everywhere else.
    const auto check = [&](const char* name, Qt::Edge hidden) {
        checkMarks(object<QLineEdit>(name), name, Qt::Edges(hidden));
    };
    QFETCH(bool, partly_selected);
    QFETCH(Qt::Edge, numerator_before);
    QFETCH(Qt::Edge, numerator_after);
    QFETCH(Qt::Edge, denominator_before);
    QFETCH(Qt::Edge, denominator_after);
    QTest::mouseMove(form_.get(), QPoint(1, 1));  // a hovered field may be drawn lighter
    // Before the focus comes, the leading digits show; after Tab selects all,
    // the trailing ones.
    check("txtNumerator", numerator_before);
    check("txtDenominator", denominator_before);
    if (partly_selected) {
        tabTo("txtNumerator");
        if (QTest::currentTestFailed()) return;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        for (int press = 0; press < 2; ++press) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(object<QLineEdit>("txtNumerator")->selectedText(), QString(" 8"));
        check("txtNumerator", numerator_after);
        check("txtDenominator", denominator_after);
        return;
    }
    tabTo("txtNumerator");
    if (QTest::currentTestFailed()) return;
    check("txtNumerator", numerator_after);
    tabTo("txtDenominator");
    if (QTest::currentTestFailed()) return;
    check("txtDenominator", denominator_after);
}

void Form1Test::marksFollowEveryScrollPlace_data() {
    QTest::addColumn<bool>("dark");
    // What the numerator holds: a long result, or text typed into it.
    QTest::addColumn<QString>("typed");
    // The key that starts the walk, and the one pressed at each step after.
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("modifiers");
    const int shift = int(Qt::ShiftModifier), none = 0;
    for (const bool dark : {false, true}) {
        const char* theme = dark ? "dark" : "light";
        QTest::addRow("%s, caret from Home to End", theme) << dark << "" << int(Qt::Key_Home) << int(Qt::Key_Right) << none;
        QTest::addRow("%s, caret from End to Home", theme) << dark << "" << int(Qt::Key_End) << int(Qt::Key_Left) << none;
        QTest::addRow("%s, selection from the end", theme) << dark << "" << int(Qt::Key_End) << int(Qt::Key_Left) << shift;
        QTest::addRow("%s, selection from the start", theme) << dark << "" << int(Qt::Key_Home) << int(Qt::Key_Right) << shift;
        // Scrolled back, each character in turn begins exactly at the left
        // edge: nothing hidden there then.
        QTest::addRow("%s, narrow letters from End to Home", theme)
            << dark << QString(40, 'i') << int(Qt::Key_End) << int(Qt::Key_Left) << none;
        QTest::addRow("%s, narrow letters from Home to End", theme)
            << dark << QString(40, 'i') << int(Qt::Key_Home) << int(Qt::Key_Right) << none;
    }
}

// At every place the caret or a selection scrolls a long result to: dots at
// each edge past which characters are hidden and at no other, no character
// that would fit beside them covered, the one beside them whole, and each
// mark in the selection's colours exactly where the character beneath it is
// selected.
void Form1Test::marksFollowEveryScrollPlace() {
    QFETCH(bool, dark);
    QFETCH(QString, typed);
    QFETCH(int, start);
    QFETCH(int, step);
    QFETCH(int, modifiers);
    // Qt's offscreen platform on Windows has no fonts: it draws boxes, whose
    // outlines no dot stands apart from.
    if (QFontDatabase::families().isEmpty()) QSKIP("no fonts on this platform");
    const auto restore = dark ? inDarkTheme() : qScopeGuard(std::function<void()>([] {}));
    // 80143857/25510582: eight digits in a field with room for five.
    convert("3.14159265358979323846264338327", "1e-15");
    QTest::mouseMove(form_.get(), QPoint(1, 1));  // a hovered field may be drawn lighter
    if (!typed.isEmpty()) type("txtNumerator", typed);
    tabTo("txtNumerator");
    if (QTest::currentTestFailed()) return;
    QLineEdit* field = object<QLineEdit>("txtNumerator");
    QTest::keyClick(field, Qt::Key(start));
    checkMarks(field, "at the start");
    for (int press = 1; press <= field->text().size(); ++press) {
        QTest::keyClick(field, Qt::Key(step), Qt::KeyboardModifiers(modifiers));
        checkMarks(field, QString("after %1 presses").arg(press));
        if (QTest::currentTestFailed()) return;
    }
}

void Form1Test::checkMarks(QLineEdit* field, const QString& step, std::optional<Qt::Edges> hidden) {
    const QImage picture = field->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const QString text = field->text();
    // Where each character is, as a screen reader is told it, in the
    // field's device pixels.
    QAccessibleTextInterface* characters = QAccessible::queryAccessibleInterface(field)->textInterface();
    std::vector<QRect> boxes;
    for (int at = 0; at < text.size(); ++at) {
        boxes.push_back(DevicePixels(characters->characterRect(at).translated(-field->mapToGlobal(QPoint(0, 0))), ratio));
    }
    const QRect line = DevicePixels(TextLine(field), ratio);
    qsizetype first = 0;
    while (first < text.size() && text[first].isSpace()) ++first;
    const bool hidden_left = boxes[first].left() < line.left();
    const bool hidden_right = boxes.back().right() > line.right();
    if (hidden) {
        const Qt::Edges found = (hidden_left ? Qt::LeftEdge : Qt::Edges()) | (hidden_right ? Qt::RightEdge : Qt::Edges());
        QVERIFY2(found == *hidden, qPrintable(QString("%1: characters hidden at edges %2, not %3")
                                                   .arg(step).arg(int(found)).arg(int(*hidden))));
    }
    const int digit_height = qRound(QFontMetricsF(field->font()).tightBoundingRect("0").height() * ratio);
    const int baseline = qRound((field->inputMethodQuery(Qt::ImCursorRectangle).toRect().top() +
                                 QFontMetricsF(field->font()).ascent()) * ratio);
    const auto selected = [&](qsizetype at) {
        return field->hasSelectedText() && at >= field->selectionStart() && at < field->selectionEnd();
    };
    const auto holding = [&](int x) {
        for (qsizetype at = 0; at < qsizetype(boxes.size()); ++at) {
            if (boxes[at].left() <= x && x <= boxes[at].right()) return at;
        }
        return qsizetype(-1);
    };
    const QString where = QString("%1, caret %2, selection %3+%4").arg(step).arg(field->cursorPosition())
                              .arg(field->selectionStart()).arg(field->selectedText().size());

    // The dots are solid squares in a text colour exactly, as glyphs' smoothed
    // edges are not: the text's on the field, the selected text's on the
    // selection. Each is read apart, where it differs from what it stands on.
    const QPalette& colours = field->palette();
    // A style's text colour may be translucent: the colour as drawn on its ground.
    const auto drawn = [&](QColor ink, QColor ground) {
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(ground);
        QPainter painter(&pixel);
        painter.fillRect(pixel.rect(), ink);
        painter.end();
        return pixel.pixel(0, 0) | 0xff000000u;
    };
    std::vector<QSet<QRgb>> inks(2);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        inks[0].insert(drawn(colours.color(group, QPalette::Text), colours.color(group, QPalette::Base)));
        inks[1].insert(drawn(colours.color(group, QPalette::HighlightedText), colours.color(group, QPalette::Highlight)));
    }
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        inks[0].remove(colours.color(group, QPalette::Base).rgb());
        inks[1].remove(colours.color(group, QPalette::Highlight).rgb());
    }
    const auto is_ink = [&](const QSet<QRgb>& ink, QPoint at) { return ink.contains(picture.pixel(at) | 0xff000000u); };
    // The band a mark may take at each edge: two digits' height wide, in the
    // digits' rows alone (a style may draw lines above and below them).
    for (const bool at_right : {false, true}) {
        const bool hidden = at_right ? hidden_right : hidden_left;
        const int top = baseline - digit_height - qCeil(ratio), height = digit_height + 2 * qCeil(ratio);
        const QRect band = at_right ? QRect(line.right() - 2 * digit_height + 1, top, 2 * digit_height, height)
                                    : QRect(line.left(), top, 2 * digit_height, height);
        std::vector<QRect> dots;
        for (const QSet<QRgb>& ink : inks) {
            for (const QRect& run : ColumnRuns(band, [&](QPoint at) { return is_ink(ink, at); })) {
                // What the band cuts at its inner side is part of a glyph.
                if (at_right ? run.left() == band.left() : run.right() == band.right()) continue;
                const bool is_dot = run.width() >= 2 && run.width() == run.height() && run.width() * 3 <= digit_height &&
                                    qAbs(run.bottom() + 1 - baseline) <= qCeil(2 * ratio) &&
                                    AreaWhere(run, [&](QPoint at) { return !is_ink(ink, at); }).isEmpty();
                if (is_dot && std::find(dots.begin(), dots.end(), run) == dots.end()) dots.push_back(run);
            }
        }
        std::sort(dots.begin(), dots.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        QString edge = where + (at_right ? ", right edge" : ", left edge");
        edge += QString(", line %1-%2, dots").arg(line.left()).arg(line.right());
        for (const QRect& dot : dots) edge += QString(" %1-%2").arg(dot.left()).arg(dot.right());
        edge += ", boxes";
        for (const QRect& box : boxes) edge += QString(" %1-%2").arg(box.left()).arg(box.right());
        if (!hidden) {
            QVERIFY2(dots.empty(), qPrintable(edge + QString(": %1 dots, nothing hidden").arg(dots.size())));
            continue;
        }
        QVERIFY2(dots.size() == 3, qPrintable(edge + QString(": %1 dots where characters are hidden").arg(dots.size())));
        const int mark_left = dots.front().left(), mark_right = dots.back().right();
        const int gap = dots.front().width();
        // The character beneath the mark, and the one shown whole beside it.
        const qsizetype beneath = holding(at_right ? mark_left - 1 : mark_right + 1);
        QVERIFY2(beneath >= 0, qPrintable(edge + ": no character beneath the mark"));
        const qsizetype beside = at_right ? beneath - 1 : beneath + 1;
        // It would not fit with the mark beside it.
        const int mark_span = mark_right - mark_left + 1;
        if (at_right) {
            QVERIFY2(boxes[beneath].right() + gap + mark_span > line.right(),
                     qPrintable(edge + QString(": character %1 covered, though it fits").arg(beneath)));
        } else {
            QVERIFY2(boxes[beneath].left() - gap - mark_span < line.left(),
                     qPrintable(edge + QString(": character %1 covered, though it fits").arg(beneath)));
        }
        // The one beside it stands whole, clear of the dots.
        if (beside >= first && beside < text.size()) {
            QVERIFY2(at_right ? boxes[beside].right() < mark_left : boxes[beside].left() > mark_right,
                     qPrintable(edge + QString(": the dots cover character %1").arg(beside)));
        }
        // In the selection's colours exactly where the character beneath is selected.
        const QColor around = picture.pixelColor(dots[1].center().x(), dots[1].top() - qCeil(2 * ratio));
        const QColor highlight = field->palette().color(QPalette::Active, QPalette::Highlight);
        QVERIFY2((around.rgb() == highlight.rgb()) == selected(beneath),
                 qPrintable(edge + QString(": mark on %1, character %2 %3").arg(around.name()).arg(beneath)
                                       .arg(selected(beneath) ? "selected" : "not selected")));
        QVERIFY2(ContrastRatio(picture.pixelColor(dots[1].center()), around) >= 3, qPrintable(edge + ": faint dots"));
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

void Form1Test::largerStatesAreTakenBack_data() {
    // Each request in turn, the next one sent before the window answers the
    // one before: as a title bar, a desktop's shortcut or its window menu asks.
    QTest::addColumn<std::vector<Qt::WindowStates>>("requests");
    using States = std::vector<Qt::WindowStates>;
    QTest::newRow("maximised") << States{Qt::WindowMaximized};
    QTest::newRow("full screen") << States{Qt::WindowFullScreen};
    QTest::newRow("full screen, then maximised") << States{Qt::WindowFullScreen, Qt::WindowFullScreen | Qt::WindowMaximized};
    QTest::newRow("maximised, then full screen") << States{Qt::WindowMaximized, Qt::WindowMaximized | Qt::WindowFullScreen};
}

void Form1Test::largerStatesAreTakenBack() {
    QFETCH(std::vector<Qt::WindowStates>, requests);
    const QSize size = form_->size();
    const QString known = CompositorGeometry();
    if (qEnvironmentVariableIsSet("MORVANE_TEST_COMPOSITOR_GEOMETRY")) {
        // The run that asks the compositor: no pass without its answer.
        QVERIFY2(QRegularExpression("[0-9]+x[0-9]+").match(known).hasMatch(), qPrintable(known));
    }
    QWindow* window = form_->windowHandle();
    for (const Qt::WindowStates states : requests) window->setWindowStates(states);
    // Back in the normal state once the window system has answered every
    // request: the state the program asks for holds at once, and a
    // compositor's grant of an earlier request may still come after it, to
    // be taken back in turn (on Wayland a compositor also drops the
    // connection of a window that does not take the size it was given).
    const auto normal = [&] {
        return !(window->windowStates() & ~Qt::WindowActive) && !(form_->windowState() & ~Qt::WindowActive);
    };
    for (int answered = 0; answered < 2; ++answered) {
        QTRY_VERIFY_WITH_TIMEOUT(normal(), kPatience);
        QVERIFY(FramesShown(form_.get()));
    }
    QVERIFY(form_->isVisible());
    QVERIFY2(normal(), qPrintable(QString("in the states %1").arg(int(form_->windowState()))));
    QTRY_COMPARE_WITH_TIMEOUT(form_->size(), size, kPatience);
    QTRY_COMPARE_WITH_TIMEOUT(form_->maximumSize(), size, kPatience);
    // And no larger for a user to drag it to.
    form_->resize(size + QSize(50, 50));
    QVERIFY(FramesShown(form_.get()));
    QCOMPARE(form_->size(), size);
    // And the compositor places, snaps and frames it at that size again, its
    // title bar included.
    QTRY_COMPARE_WITH_TIMEOUT(CompositorGeometry(), known, kPatience);
}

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

namespace {

// What a screen reader is told, as the platform gets it: the window's
// announcements, from Qt 6.8 on.
struct Announcements {
    struct Heard {
        QString message;
        int politeness;
    };
    static inline std::vector<Heard> heard;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    static constexpr bool kMade = true;
    Announcements() {
        heard.clear();
        QAccessible::setActive(true);
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() != QAccessible::Announcement) return;
            auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
            heard.push_back({announcement->message(), int(announcement->politeness())});
        });
    }
    ~Announcements() {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
    }
#else
    static constexpr bool kMade = false;
#endif
};

}  // namespace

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

namespace {

// A style that paints tooltips as a system's own tooltip does, the same
// whatever the palette says: white.
class SystemTipStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelTipLabel) {
            painter->fillRect(option->rect, Qt::white);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

enum class ThemeChange { None, BeforeStart, WhileOpen, WhileAResultIsShown };

}  // namespace

Q_DECLARE_METATYPE(ThemeChange)

void Form1Test::resultsAreReadableInEveryTheme_data() {
    QTest::addColumn<ThemeChange>("dark");
    QTest::addColumn<bool>("system_tip_panel");
    QTest::newRow("the platform's own theme") << ThemeChange::None << false;
    QTest::newRow("dark, from the start") << ThemeChange::BeforeStart << false;
    QTest::newRow("dark, changed while open") << ThemeChange::WhileOpen << false;
    QTest::newRow("dark, changed while a result is shown") << ThemeChange::WhileAResultIsShown << false;
    // The panel's colour must be read off the panel, not taken from the palette.
    QTest::newRow("dark, tooltips on the system's white panel") << ThemeChange::BeforeStart << true;
}

void Form1Test::resultsAreReadableInEveryTheme() {
    QFETCH(ThemeChange, dark);
    QFETCH(bool, system_tip_panel);
    constexpr double kAA = 4.5;  // WCAG 2's least contrast for text
    const QPalette original = QApplication::palette();
    const QPalette original_tips = QToolTip::palette();
    const QString original_style = QApplication::style()->name();
    const auto restore = qScopeGuard([&] {
        if (system_tip_panel) QApplication::setStyle(original_style);
        QToolTip::setPalette(original_tips);
        QApplication::setPalette(original);
    });
    if (dark == ThemeChange::None && qEnvironmentVariable("MORVANE_TEST_THEME") == "dark") {
        // The run in the system's dark mode: no pass without a dark window.
        QVERIFY2(form_->palette().color(QPalette::Window).lightness() < 128,
                 qPrintable(form_->palette().color(QPalette::Window).name()));
    }
    // A theme gives the tooltips their colours too.
    const auto go_dark = [&] {
        QToolTip::setPalette(DarkPalette());
        QApplication::setPalette(DarkPalette());
        // The change reaches open windows through the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(form_->palette().color(QPalette::Window), DarkPalette().color(QPalette::Window), kPatience);
    };
    if (dark == ThemeChange::BeforeStart) {
        form_.reset();
        if (system_tip_panel) QApplication::setStyle(new SystemTipStyle(QStyleFactory::create(original_style)));
        QToolTip::setPalette(DarkPalette());
        QApplication::setPalette(DarkPalette());
        init();
    }
    if (dark == ThemeChange::WhileOpen) go_dark();

    // A result as long as a double gives: it fills the field, and has a tooltip.
    convert("1e-300", "0");
    if (dark == ThemeChange::WhileAResultIsShown) go_dark();

    // Selected digits, as a user selects them.
    const auto check_selection = [&](const char* name) {
        QLineEdit* field = object<QLineEdit>(name);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(field->hasSelectedText());
        const QImage selected = field->grab().toImage();
        const QColor highlight = field->palette().color(QPalette::Active, QPalette::Highlight);
        const QRect selection =
            AreaWhere(selected.rect(), [&](QPoint at) { return selected.pixel(at) == highlight.rgb(); });
        QVERIFY2(!selection.isEmpty(), name);
        const double selected_digits = TextContrast(selected, selection, highlight);
        QVERIFY2(selected_digits >= kAA,
                 qPrintable(QString("%1: selected digits at %2:1").arg(name).arg(selected_digits)));
    };
    for (const char* name : {"txtDecimal", "txtAccuracy"}) {
        check_selection(name);
        if (QTest::currentTestFailed()) return;
    }

    for (const char* name : {"txtNumerator", "txtDenominator"}) {
        QLineEdit* field = object<QLineEdit>(name);
        QTest::mouseMove(form_.get(), QPoint(1, 1));  // a hovered field may be drawn lighter
        field->clearFocus();
        const QImage shown = field->grab().toImage();
        const QColor background = CommonestColor(shown, shown.rect());
        QCOMPARE(background.rgb(), ActiveBorder().rgb());
        const double digits = TextContrast(shown, shown.rect(), background);
        QVERIFY2(digits >= kAA, qPrintable(QString("%1: digits at %2:1").arg(name).arg(digits)));

        check_selection(name);
        if (QTest::currentTestFailed()) return;
    }

    // The whole number on hovering the denominator.
    QWidget* denominator = object<QWidget>("txtDenominator");
    QWidget* tip = HoveredToolTip(form_.get(), denominator);
    const QPoint pointer = denominator->mapFromGlobal(QCursor::pos());
    QVERIFY2(tip, qPrintable(QString("no tooltip within a minute: the window %1 active, the pointer at (%2, %3) of the field")
                                 .arg(form_->isActiveWindow() ? "is" : "is not")
                                 .arg(pointer.x())
                                 .arg(pointer.y())));
    QCOMPARE(qobject_cast<QLabel*>(tip)->text(), denominator->toolTip());
    const QImage tip_shown = tip->grab().toImage();
    const qreal ratio = tip_shown.devicePixelRatio();
    // Inside the panel's border, which styles draw in the text's colour.
    const QRect inside = DevicePixels(tip->contentsRect().adjusted(2, 2, -2, -2), ratio);
    const QColor tip_background = CommonestColor(tip_shown, inside);
    const double tip_text = TextContrast(tip_shown, inside, tip_background);
    QVERIFY2(tip_text >= kAA, qPrintable(QString("tooltip text at %1:1 on %2")
                                                       .arg(tip_text).arg(tip_background.name())));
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

void Form1Test::closingEndsTheProgram() {
    QCOMPARE(loopEndAfter([&] { form_->windowHandle()->close(); }), 0);
    QVERIFY(!form_->isVisible());
}

void Form1Test::exitEndsTheProgram() {
    QCOMPARE(loopEndAfter([&] { QTest::mouseClick(object<QPushButton>("cmdExit"), Qt::LeftButton); }), 0);
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
