// Long results: their leading digits shown first, the whole number in a
// tooltip, and three dots at each edge past which digits are hidden.
#include <QAccessible>
#include <QFontDatabase>
#include <QPainter>
#include <QSet>
#include <QStyleOption>
#include <QTextDocumentFragment>
#include <QtTest>

#include <algorithm>

#include "contrast.h"
#include "fixture.h"
#include "pictures.h"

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

namespace {

// The most nines a result field shows whole, but not behind the blank a
// result starts with; none where the blank does not push the last one past
// where the field clips its text.
QString NinesThatFitWithoutTheBlank() {
    Form1 form;
    auto* field = form.findChild<QLineEdit*>("txtNumerator");
    QStyleOptionFrame option;
    option.initFrom(field);
    const int clip = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field)
                         .marginsRemoved(field->textMargins()).width();
    // QLineEdit keeps 2 pixels clear at each side of its text, inside the clip.
    const int room = clip - 4;
    const QFontMetricsF metrics(field->font(), field);
    QString nines("9");
    while (metrics.horizontalAdvance(nines + '9') <= room) nines += '9';
    return 2 + metrics.horizontalAdvance(' ' + nines) > clip ? nines : QString();
}

}  // namespace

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
    QImage picture = field->grab().toImage();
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
    const QFontMetricsF metrics(field->font());
    const int digit_height = qRound(metrics.tightBoundingRect("0").height() * ratio);
    // Where QLineEdit reports its caret: a box from 5 pixels left of it, as
    // high as its line.
    const QRect caret_box = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The first row below the digits, where QLineEdit puts their baseline:
    // the font's ascent below the top of its line.
    const int baseline = qRound((caret_box.top() + metrics.ascent()) * ratio);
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

    // The caret, where the field has the focus and no text is selected:
    // QLineEdit draws it down its line, in its ascent and descent, inverting
    // what it stands on, near where it tells input methods it is. Below the
    // digits it stands on the field's base alone, and the run's caret does
    // not blink. Inverted again, the picture
    // shows what it stands on, for the marks' checks.
    if (field->hasFocus() && !field->hasSelectedText()) {
        const int caret_x = caret_box.left() + 5;
        const int caret_width = field->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, field);
        const QRgb on_base = ~colours.color(QPalette::Active, QPalette::Base).rgb() | 0xff000000u;
        std::vector<int> columns;
        for (int x = std::max(0, qFloor((caret_x - 1) * ratio));
             x < std::min(picture.width(), qCeil((caret_x + caret_width + 1) * ratio)); ++x) {
            if ((picture.pixel(x, baseline) | 0xff000000u) == on_base) columns.push_back(x);
        }
        QVERIFY2(!columns.empty(), qPrintable(where + QString(": no caret at x %1").arg(caret_x)));
        const int caret_bottom = line.top() + qRound((metrics.ascent() + metrics.descent()) * ratio);
        for (const int x : columns) {
            for (int y = line.top(); y < caret_bottom; ++y) picture.setPixel(x, y, ~picture.pixel(x, y) | 0xff000000u);
        }
    }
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
        // On the digits' baseline, to the pixel.
        for (const QRect& dot : dots) {
            QVERIFY2(dot.bottom() + 1 == baseline,
                     qPrintable(edge + QString(": a dot's last row %1, the digits' %2").arg(dot.bottom()).arg(baseline - 1)));
        }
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
        // Between the dots and the character beside them, in the digits'
        // rows, nothing of the one beneath: the ground the dots stand on.
        const int digits_top = baseline - digit_height, digits_bottom = baseline - 1;
        const QRect between = at_right ? QRect(QPoint(boxes[beneath].left(), digits_top), QPoint(mark_left - 1, digits_bottom))
                                       : QRect(QPoint(mark_right + 1, digits_top), QPoint(boxes[beneath].right(), digits_bottom));
        const QRect stray = AreaWhere(between, [&](QPoint at) { return (picture.pixel(at) | 0xff000000u) != around.rgb(); });
        QVERIFY2(stray.isEmpty(), qPrintable(edge + QString(": character %1 shows in columns %2-%3 beside the dots")
                                                       .arg(beneath).arg(stray.left()).arg(stray.right())));
    }
}
