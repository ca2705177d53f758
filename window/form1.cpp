#include "form1.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

#include "conversion/fraction_search.h"
#include "conversion/number_text.h"
#include "command_button.h"
#include "contrast.h"
#include "diagonal_line.h"
#include "fitting_font.h"
#include "one_size_policy.h"
#include "result_field.h"

namespace {

// The layout is given in twips, 1440 to the inch; Qt's device-independent
// pixels are 96 to the inch. Edges are rounded, so that neighbours stay
// neighbours.
constexpr double kTwipsPerPixel = 15.0;

int PixelsFromTwips(int twips) { return qRound(twips / kTwipsPerPixel); }

// Rounds the far edges, not the width and height. QRect's second corner is the last pixel inside,
// hence the - 1: left 2760 and width 732 give 184 and 3492 / 15 = 232.8, rounded to 233, so the
// last column is 232.
QRect RectFromTwips(int left, int top, int width, int height) {
    return QRect(QPoint(PixelsFromTwips(left), PixelsFromTwips(top)),
                 QPoint(PixelsFromTwips(left + width) - 1, PixelsFromTwips(top + height) - 1));
}

// Left unrounded, since the slash is drawn antialiased and need not start on a whole pixel.
QPointF PointFromTwips(int x, int y) { return QPointF(x / kTwipsPerPixel, y / kTwipsPerPixel); }

// The window's client area, 6024 by 1704 twips.
QSize WindowSize() { return QSize(PixelsFromTwips(6024), PixelsFromTwips(1704)); }

// The layout's captions and results: 12 pt, measured as the boxes are, in
// twips (240 of them, 16 pixels), so that they grow with their boxes and
// not with the font DPI alone.
QFont CaptionFont() {
    // The face the layout was made for, then the closest in metrics. Only
    // those installed are asked for: each one missing before the first
    // installed costs a search among every font for its stand-ins.
    const QStringList faces = {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial"};
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString& face : faces) {
        if (installed.contains(face, Qt::CaseInsensitive)) families << face;
    }
    QFont font;
    font.setFamilies(families.isEmpty() ? faces : families);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(PixelsFromTwips(12 * 1440 / 72));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QLabel* MakeLabel(const QString& name, const QString& text, const QRect& geometry, const QFont& font,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setFont(font);
    return label;
}

QLineEdit* MakeField(const QString& name, const QString& text, const QRect& geometry,
                     Qt::Alignment alignment, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setAlignment(alignment | Qt::AlignVCenter);
    return field;
}

ResultField* MakeResultField(const QString& name, const QRect& geometry, Qt::Alignment alignment,
                             const QFont& font, QWidget* parent) {
    auto* field = new ResultField(parent);
    field->setObjectName(name);
    field->setText("0");
    field->setGeometry(geometry);
    field->setAlignment(alignment | Qt::AlignVCenter);
    field->setFont(font);
    return field;
}

QPushButton* MakeButton(const QString& name, const QString& caption, const QRect& geometry,
                        QWidget* parent) {
    auto* button = new CommandButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle(MORVANE_WINDOW_TITLE);
    QIcon icon;
    for (const int size : {MORVANE_ICON_SIZES}) {
        icon.addFile(QString(":/icons/morvane-%1.png").arg(size), QSize(size, size));
    }
    setWindowIcon(icon);
    new OneSizePolicy(this, WindowSize());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    const QFont caption = CaptionFont();
    Label1 = MakeLabel("Label1", "Decimal Value", RectFromTwips(120, 120, 1572, 252), caption, this);
    txtDecimal = MakeField("txtDecimal", "0", RectFromTwips(1800, 120, 2652, 288), Qt::AlignRight, this);
    Label2 = MakeLabel("Label2", "Accuracy", RectFromTwips(360, 480, 1332, 372), caption, this);
    txtAccuracy = MakeField("txtAccuracy", "0.001", RectFromTwips(1800, 480, 2652, 288), Qt::AlignRight, this);
    txtNumerator = MakeResultField("txtNumerator", RectFromTwips(2760, 960, 732, 348), Qt::AlignRight, caption, this);
    Line1 = new DiagonalLine(QLineF(PointFromTwips(3840, 960), PointFromTwips(3360, 1440)), 2, this);
    Line1->setObjectName("Line1");
    txtDenominator = MakeResultField("txtDenominator", RectFromTwips(3720, 1200, 732, 348), Qt::AlignLeft, caption, this);
    cmdConvert = MakeButton("cmdConvert", "Convert", RectFromTwips(4680, 240, 1092, 492), this);
    cmdExit = MakeButton("cmdExit", "Exit", RectFromTwips(4680, 960, 1092, 492), this);

    // Named for screen readers by what they hold; each label is its field's.
    Label1->setBuddy(txtDecimal);
    Label2->setBuddy(txtAccuracy);
    txtDecimal->setAccessibleName(Label1->text());
    txtAccuracy->setAccessibleName(Label2->text());
    txtNumerator->setAccessibleName(tr("Numerator"));
    txtDenominator->setAccessibleName(tr("Denominator"));

    setTabOrder(txtDecimal, txtAccuracy);
    setTabOrder(txtAccuracy, txtNumerator);
    setTabOrder(txtNumerator, txtDenominator);
    setTabOrder(txtDenominator, cmdConvert);
    setTabOrder(cmdConvert, cmdExit);
    txtDecimal->setFocus();
    followTheme();
    fitDesktopFonts();

    connect(cmdConvert, &QPushButton::clicked, this, &Form1::cmdConvert_Click);
    connect(cmdExit, &QPushButton::clicked, this, &Form1::cmdExit_Click);
}

// Each widget is fitted by itself, so two of them may end at different sizes. Labels and results
// are left out, as their font is fixed in pixels. Setting a child's font sends the change event to
// the child, so changeEvent() here is not entered again.
void Form1::fitDesktopFonts() {
    for (QLineEdit* field : {txtDecimal, txtAccuracy}) field->setFont(FittingDesktopFont(field));
    for (QPushButton* button : {cmdConvert, cmdExit}) button->setFont(FittingDesktopFont(button));
}

// The colours the theme leaves unreadable, taken afresh from it.
void Form1::followTheme() {
    for (QLineEdit* field : {txtDecimal, txtAccuracy}) {
        // The field's own palette is the base, so its other colours stay; the window's palette,
        // which these calls don't alter, supplies the highlight to judge against.
        field->setPalette(WithReadableSelection(field->palette(), palette()));
    }
    for (ResultField* field : {txtNumerator, txtDenominator}) field->followTheme(palette());
}

void Form1::changeEvent(QEvent* event) {
    // A new theme, or a new desktop font, reaches the window before its fields.
    if (event->type() == QEvent::PaletteChange) {
        followTheme();
    } else if (event->type() == QEvent::FontChange) {
        fitDesktopFonts();
    }
    // The base class gets every event, the two kinds handled above included.
    QWidget::changeEvent(event);
}

// Results change only on a click, so editing an input leaves the previous fraction showing until
// the next conversion.
void Form1::cmdConvert_Click() {
    const double decimal_value = conversion::NumberFromText(txtDecimal->text().toStdString());
    const double accuracy = conversion::NumberFromText(txtAccuracy->text().toStdString());
    const std::optional<conversion::Fraction> fraction = conversion::FindFraction(decimal_value, accuracy);
    if (!fraction) {
        // Read texts are always finite, so only a negative accuracy gets here.
        txtNumerator->showResult(QString());
        txtDenominator->showResult(QString());
        // The results are cleared before this call because it blocks until the message is
        // dismissed, and an old fraction would stay in view behind it. Focus moves afterwards,
        // with the text selected so that typing replaces it.
        QMessageBox::warning(this, windowTitle(), tr("The accuracy must be zero or more."));
        txtAccuracy->setFocus();
        txtAccuracy->selectAll();
        return;
    }
    // Both fields are filled before the announcement, which reads its numbers back from them and
    // trims the blank kept for a sign.
    txtNumerator->showResult(QString::fromStdString(conversion::WholeNumberText(fraction->numerator)));
    txtDenominator->showResult(QString::fromStdString(conversion::WholeNumberText(fraction->denominator)));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Screen readers tell the answer without the focus leaving Convert.
    QAccessibleAnnouncementEvent announcement(
        this, tr("Numerator %1, denominator %2")
                  .arg(txtNumerator->text().trimmed(), txtDenominator->text().trimmed()));
    // Polite lets a screen reader finish what it is saying first.
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announcement);
#endif
}

// Ends the event loop without closing the window first: app.exec() returns 0 in main(), and the
// window is destroyed as main() returns.
void Form1::cmdExit_Click() { QCoreApplication::exit(0); }
