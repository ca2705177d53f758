#include "form1.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "conversion/fraction_search.h"
#include "conversion/number_text.h"
#include "command_button.h"
#include "diagonal_line.h"

namespace {

// The layout is given in twips, 1440 to the inch; Qt's device-independent
// pixels are 96 to the inch. Edges are rounded, so that neighbours stay
// neighbours.
constexpr double kTwipsPerPixel = 15.0;

int PixelsFromTwips(int twips) { return qRound(twips / kTwipsPerPixel); }

QRect RectFromTwips(int left, int top, int width, int height) {
    return QRect(QPoint(PixelsFromTwips(left), PixelsFromTwips(top)),
                 QPoint(PixelsFromTwips(left + width) - 1, PixelsFromTwips(top + height) - 1));
}

QPointF PointFromTwips(int x, int y) { return QPointF(x / kTwipsPerPixel, y / kTwipsPerPixel); }

QFont CaptionFont() {
    QFont font;
    // The face the layout was made for, then the closest in metrics.
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial"});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(12);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

// The colour of an active window's border: the system's on Windows, and
// elsewhere the value Windows has for it by default.
QColor ActiveBorderColor() {
#ifdef Q_OS_WIN
    const COLORREF color = GetSysColor(COLOR_ACTIVEBORDER);
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
#else
    return QColor(180, 180, 180);
#endif
}

QLabel* MakeLabel(const QString& name, const QString& text, const QRect& geometry, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setFont(CaptionFont());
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

// WCAG 2's relative luminance and contrast ratio, from 1:1 to 21:1.
double RelativeLuminance(const QColor& color) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The theme's colour where it is readable on the background (WCAG's 4.5:1
// for text), else black or white, whichever stands out more.
QColor ReadableOn(const QColor& background, const QColor& preferred) {
    constexpr double kTextContrast = 4.5;
    if (ContrastRatio(preferred, background) >= kTextContrast) return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

// The result fields keep the active-border colour whatever the theme, so
// their text cannot simply take the theme's: a dark theme's light text
// fades on it. Taken afresh from the theme's palette on every change.
void ApplyResultColors(QLineEdit* field, const QPalette& theme) {
    QPalette palette = field->palette();
    const QColor background = ActiveBorderColor();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, ReadableOn(background, theme.color(group, QPalette::Text)));
        palette.setColor(group, QPalette::HighlightedText,
                         ReadableOn(theme.color(group, QPalette::Highlight),
                                    theme.color(group, QPalette::HighlightedText)));
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, background);
    field->setPalette(palette);
}

// A result field: borderless on the active-border colour, still editable.
QLineEdit* MakeResultField(const QString& name, const QRect& geometry, Qt::Alignment alignment,
                           QWidget* parent) {
    QLineEdit* field = MakeField(name, "0", geometry, alignment, parent);
    field->setFrame(false);
    field->setFont(CaptionFont());
    ApplyResultColors(field, parent->palette());
    return field;
}

QPushButton* MakeButton(const QString& name, const QString& caption, const QRect& geometry,
                        QWidget* parent) {
    auto* button = new CommandButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// The palette a tooltip is drawn with: the tooltips' own, where it sets a
// colour, else the application's.
QPalette ToolTipPalette() { return QToolTip::palette().resolve(QApplication::palette()); }

// The colour a tooltip's panel is painted in. Styles that draw the
// system's own tooltip ignore the palette's, so it is read off the panel.
QColor ToolTipBackground(const QWidget* field, const QPalette& palette) {
    QImage panel(16, 16, QImage::Format_ARGB32_Premultiplied);
    panel.fill(palette.color(QPalette::Inactive, QPalette::ToolTipBase));
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = panel.rect();
    option.palette = palette;
    option.state = QStyle::State_None;
    QPainter painter(&panel);
    field->style()->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter, nullptr);
    painter.end();
    return panel.pixelColor(panel.rect().center());
}

// A result's tooltip: the whole number, in a colour readable on the panel.
// A tooltip does not wrap a run of digits, so long ones are broken into lines.
QString ResultToolTip(const QString& number, const QWidget* field) {
    if (number.isEmpty()) return QString();
    const QPalette palette = ToolTipPalette();
    const QColor text = ReadableOn(ToolTipBackground(field, palette),
                                   palette.color(QPalette::Inactive, QPalette::ToolTipText));
    constexpr qsizetype kDigitsPerLine = 60;
    QStringList lines;
    for (qsizetype at = 0; at < number.size(); at += kDigitsPerLine) lines << number.mid(at, kDigitsPerLine);
    return QString("<p style=\"white-space:pre; color:%1\">%2</p>").arg(text.name(), lines.join("<br>"));
}

// Shows a result, and offers all of it where the narrow field shows only the
// start: on hovering, and to screen readers.
void ShowResult(QLineEdit* field, const QString& text) {
    field->setText(text);
    // Long results show their leading digits; the field scrolls for the rest.
    field->setCursorPosition(0);
    const QString number = text.trimmed();
    field->setAccessibleDescription(number);
    field->setToolTip(ResultToolTip(number, field));
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle("Velquist");
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QString(":/icons/morvane-%1.png").arg(size), QSize(size, size));
    }
    setWindowIcon(icon);
    setFixedSize(PixelsFromTwips(6024), PixelsFromTwips(1704));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Label1 = MakeLabel("Label1", "Decimal Value", RectFromTwips(120, 120, 1572, 252), this);
    txtDecimal = MakeField("txtDecimal", "0", RectFromTwips(1800, 120, 2652, 288), Qt::AlignRight, this);
    Label2 = MakeLabel("Label2", "Accuracy", RectFromTwips(360, 480, 1332, 372), this);
    txtAccuracy = MakeField("txtAccuracy", "0.001", RectFromTwips(1800, 480, 2652, 288), Qt::AlignRight, this);
    txtNumerator = MakeResultField("txtNumerator", RectFromTwips(2760, 960, 732, 348), Qt::AlignRight, this);
    Line1 = new DiagonalLine(QLineF(PointFromTwips(3840, 960), PointFromTwips(3360, 1440)), 2, this);
    Line1->setObjectName("Line1");
    txtDenominator = MakeResultField("txtDenominator", RectFromTwips(3720, 1200, 732, 348), Qt::AlignLeft, this);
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

    connect(cmdConvert, &QPushButton::clicked, this, &Form1::cmdConvert_Click);
    connect(cmdExit, &QPushButton::clicked, this, &Form1::cmdExit_Click);
}

void Form1::changeEvent(QEvent* event) {
    // A new theme reaches the window before its fields.
    if (event->type() == QEvent::PaletteChange) {
        for (QLineEdit* field : {txtNumerator, txtDenominator}) {
            ApplyResultColors(field, palette());
            field->setToolTip(ResultToolTip(field->accessibleDescription(), field));
        }
    }
    QWidget::changeEvent(event);
}

void Form1::cmdConvert_Click() {
    const double decimal_value = conversion::NumberFromText(txtDecimal->text().toStdString());
    const double accuracy = conversion::NumberFromText(txtAccuracy->text().toStdString());
    const std::optional<conversion::Fraction> fraction = conversion::FindFraction(decimal_value, accuracy);
    if (!fraction) {
        // Read texts are always finite, so only a negative accuracy gets here.
        ShowResult(txtNumerator, QString());
        ShowResult(txtDenominator, QString());
        QMessageBox::warning(this, windowTitle(), tr("The accuracy must be zero or more."));
        txtAccuracy->setFocus();
        txtAccuracy->selectAll();
        return;
    }
    ShowResult(txtNumerator, QString::fromStdString(conversion::WholeNumberText(fraction->numerator)));
    ShowResult(txtDenominator, QString::fromStdString(conversion::WholeNumberText(fraction->denominator)));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Screen readers tell the answer without the focus leaving Convert.
    QAccessibleAnnouncementEvent announcement(
        this, tr("Numerator %1, denominator %2")
                  .arg(txtNumerator->accessibleDescription(), txtDenominator->accessibleDescription()));
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announcement);
#endif
}

void Form1::cmdExit_Click() { QCoreApplication::exit(0); }
