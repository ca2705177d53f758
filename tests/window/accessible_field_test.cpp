// Asks a real field what a screen reader or a magnifier asks it, through
// Qt's accessibility interface, as the platform bridges (AT-SPI, UI
// Automation) pass the questions on.
#include <QAccessible>
#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QtTest>

#include <memory>

#include "accessible_field.h"
#include "contrast.h"

namespace {

// Picks which of the three text questions AskText puts to the interface. It is also a column type
// in the data tables and a loop value in everyOffsetIsAnsweredAtOnce, which prints it as a plain
// int: 0 for Before, 1 for At, 2 for After.
enum class Ask { Before, At, After };

// Every boundary a client may ask for.
constexpr QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

// What one question gave back: the text and the half-open range [start, end) it came from. The
// interface says "nothing" with -1, so the range starts at -9, which is neither that nor an
// offset. A call that leaves the two unwritten then fails the comparisons instead of passing as an
// empty answer.
struct Answer {
    QString text;
    int start = -9;
    int end = -9;
};

// Turns an Ask value into the matching interface call, so that one table or loop can cover all
// three. The offset goes through as it is: the shorthands -1 (the end) and -2 (the caret) are for
// the interface to resolve, not for this helper.
Answer AskText(QAccessibleTextInterface* text, Ask ask, QAccessible::TextBoundaryType boundary, int offset) {
    Answer answer;
    switch (ask) {
    case Ask::Before: answer.text = text->textBeforeOffset(offset, boundary, &answer.start, &answer.end); break;
    case Ask::At: answer.text = text->textAtOffset(offset, boundary, &answer.start, &answer.end); break;
    case Ask::After: answer.text = text->textAfterOffset(offset, boundary, &answer.start, &answer.end); break;
    }
    return answer;
}

}  // namespace

// Columns and QFETCH carry values through Qt's meta-type system, which has to know both types. The
// macro specialises a Qt template, so it must stand outside any namespace, after the unnamed one
// has closed.
Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

class AccessibleFieldTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once, then init and cleanup around each test, and again for each
    // data row. No row can therefore lean on what an earlier one left in the field.
    void initTestCase();
    void init();
    void cleanup();

    // A slot with the _data suffix fills the table for the slot of the same name. Renaming one
    // without the other leaves the test with no rows to fetch.
    void textAroundAnOffset();
    void textAroundAnOffset_data();
    void everyOffsetIsAnsweredAtOnce();
    void everyOffsetIsAnsweredAtOnce_data();
    void rangesAreReadForwardOnly();
    void rangesAreReadForwardOnly_data();
    void selectionsAreTheFieldsOne();
    void attributesAreOneRunOverTheText();
    void attributesAreOneRunOverTheText_data();
    void charactersHaveTheirPlaceOnScreen();
    void hiddenTextHasNoPlaceOnScreen();
    void statesTellWhatTheFieldAllows();
    void statesTellWhatTheFieldAllows_data();
    void editsGoThroughTheValidator();
    void editsGoThroughTheValidator_data();

private:
    // Asks Qt afresh each time instead of keeping the pointer, since the interface belongs to Qt
    // and goes when its field does. Tests must not delete it.
    QAccessibleInterface* accessible() const { return QAccessible::queryAccessibleInterface(field_); }
    // Dereferences accessible() unchecked; init has already verified that it is there.
    QAccessibleTextInterface* text() const { return accessible()->textInterface(); }

    // Owns both fields as their Qt parent. The two raw pointers below dangle from cleanup until
    // the next init sets them again.
    std::unique_ptr<QWidget> window_;
    QLineEdit* field_ = nullptr;
    QLineEdit* other_ = nullptr;
};

// Must run before the first interface is asked for: Qt keeps the interface it has made for an
// object, so a field queried earlier would stay with Qt's own. Factories are asked last installed
// first, so this one comes before the built-in ones.
void AccessibleFieldTest::initTestCase() {
    // As the program does where it starts.
    QAccessible::installFactory(&AccessibleField::create);
}

// A field with room for its text, and another to take the focus.
void AccessibleFieldTest::init() {
    window_ = std::make_unique<QWidget>();
    window_->resize(320, 80);
    field_ = new QLineEdit(window_.get());
    field_->setGeometry(10, 10, 300, 28);
    QFont font("DejaVu Sans");
    // A size in pixels, not points, keeps the text the same height whatever the screen's font DPI,
    // so it goes on fitting the 28-pixel-high field.
    font.setPixelSize(16);
    field_->setFont(font);
    other_ = new QLineEdit(window_.get());
    other_->setGeometry(10, 44, 300, 28);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get(), 60000));  // a loaded machine may take long
    QVERIFY(accessible());
    // Without this, a factory that did not take effect would go unnoticed, and the tests would be
    // questioning Qt's own line edit interface.
    QVERIFY(dynamic_cast<AccessibleField*>(accessible()));
}

// Deletes the fields along with the window, and with them the echo mode, validator, selection and
// text that a row has set.
void AccessibleFieldTest::cleanup() { window_.reset(); }

// Each row gives the field's state (text, echo mode, caret), then the question, then the expected
// text and range. Values must be streamed in the order of the columns. A start and end of -1 mean
// that there is no answer.
void AccessibleFieldTest::textAroundAnOffset_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("password");
    QTest::addColumn<int>("caret");
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // Nine characters, the leading blank at 0 and the digits at 1 to 8. With the caret at 4, the
    // shorthand -2 asks about the "0" at 4-5, the character before it is the "3" at 3-4, and the
    // one after is the "5" at 5-6.
    const QString result = " 69305155";  // a result, its caret inside it
    const auto ch = QAccessible::CharBoundary, word = QAccessible::WordBoundary;
    QTest::newRow("character at 0") << result << false << 4 << Ask::At << ch << 0 << " " << 0 << 1;
    // Offset 0 must be taken as a real offset. Were it mistaken for the caret at 4, the answer
    // would be the "5" at 5-6 instead of the "6" at 1-2.
    QTest::newRow("character after 0, not after the caret") << result << false << 4 << Ask::After << ch << 0 << "6" << 1 << 2;
    QTest::newRow("character before 1") << result << false << 4 << Ask::Before << ch << 1 << " " << 0 << 1;
    QTest::newRow("nothing before 0") << result << false << 4 << Ask::Before << ch << 0 << "" << -1 << -1;
    QTest::newRow("character at the caret, -2") << result << false << 4 << Ask::At << ch << -2 << "0" << 4 << 5;
    QTest::newRow("character before the caret") << result << false << 4 << Ask::Before << ch << -2 << "3" << 3 << 4;
    QTest::newRow("character after the caret") << result << false << 4 << Ask::After << ch << -2 << "5" << 5 << 6;
    // Offset 9 is a valid position but holds no character, so a character asked for there is
    // nothing. Words differ: the row "word at the end" below expects the last word at that
    // position.
    QTest::newRow("no character at the end") << result << false << 4 << Ask::At << ch << 9 << "" << -1 << -1;
    QTest::newRow("character before the end, -1") << result << false << 4 << Ask::Before << ch << -1 << "5" << 8 << 9;
    QTest::newRow("nothing past the end") << result << false << 4 << Ask::At << ch << 10 << "" << -1 << -1;
    // Below the two shorthands a negative offset has no meaning; -3 must not be counted back from
    // the end.
    QTest::newRow("nothing before a negative offset") << result << false << 4 << Ask::Before << ch << -3 << "" << -1 << -1;

    // Splits into " " at 0-1, "69" at 1-3, " " at 3-4 and "30" at 4-6. Blanks count as words of
    // their own, so the word before offset 5, which lies inside "30", is the blank at 3-4, while
    // before offset 6 it is "30" itself.
    const QString words = " 69 30";
    QTest::newRow("word at a leading blank") << words << false << 0 << Ask::At << word << 0 << " " << 0 << 1;
    QTest::newRow("word at 2") << words << false << 0 << Ask::At << word << 2 << "69" << 1 << 3;
    QTest::newRow("word at the end") << words << false << 0 << Ask::At << word << 6 << "30" << 4 << 6;
    QTest::newRow("word at the caret after typing") << words << false << 6 << Ask::At << word << -2 << "30" << 4 << 6;
    QTest::newRow("word before the end") << words << false << 0 << Ask::Before << word << 6 << "30" << 4 << 6;
    QTest::newRow("word before a word") << words << false << 0 << Ask::Before << word << 5 << " " << 3 << 4;
    QTest::newRow("word after a leading blank") << words << false << 0 << Ask::After << word << 0 << "69" << 1 << 3;
    QTest::newRow("nothing after the last word") << words << false << 0 << Ask::After << word << 4 << "" << -1 << -1;
    // A one-line field without sentence marks is one sentence and one line, so these rows expect
    // the whole text, leading blank included, even when asked at its very end.
    QTest::newRow("sentence at the end") << words << false << 0 << Ask::At << QAccessible::SentenceBoundary << 6 << words << 0 << 6;
    QTest::newRow("sentence at the leading blank") << words << false << 0 << Ask::At << QAccessible::SentenceBoundary << 0 << words << 0 << 6;
    QTest::newRow("line at 2") << words << false << 0 << Ask::At << QAccessible::LineBoundary << 2 << words << 0 << 6;
    QTest::newRow("the whole text") << words << false << 0 << Ask::At << QAccessible::NoBoundary << 3 << words << 0 << 6;

    // A hidden text tells nothing of itself.
    QTest::newRow("password, character") << "secret" << true << 0 << Ask::At << ch << 1 << "" << -1 << -1;
    QTest::newRow("password, word at the end") << "secret" << true << 6 << Ask::At << word << -2 << "" << -1 << -1;
    QTest::newRow("password, line") << "secret" << true << 0 << Ask::Before << QAccessible::LineBoundary << 6 << "" << -1 << -1;
}

void AccessibleFieldTest::textAroundAnOffset() {
    QFETCH(QString, shown);
    QFETCH(bool, password);
    QFETCH(int, caret);
    QFETCH(Ask, ask);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    QFETCH(int, start);
    QFETCH(int, end);
    // Set ahead of the typing, so the text is hidden from the start. The field's own text() still
    // returns what was typed, and the comparison below holds for password rows too.
    if (password) field_->setEchoMode(QLineEdit::Password);
    QTest::keyClicks(field_, shown);
    QCOMPARE(field_->text(), shown);
    // Typing leaves the caret at the end, so it is moved only afterwards.
    field_->setCursorPosition(caret);
    const Answer answer = AskText(text(), ask, boundary, offset);
    QCOMPARE(answer.text, expected);
    QCOMPARE(answer.start, start);
    QCOMPARE(answer.end, end);
}

void AccessibleFieldTest::everyOffsetIsAnsweredAtOnce_data() {
    QTest::addColumn<QString>("shown");
    QTest::newRow("a result") << " 69305155";
    QTest::newRow("a one-digit result") << " 1";
    QTest::newRow("a decimal value") << "3.14159";
    QTest::newRow("an exponent") << "-2.5e-3";
    QTest::newRow("words and sentences") << "One. Two three. ";
    QTest::newRow("nothing") << "";
}

// Each question, at each offset from the shorthands to past the end: an
// answer, taken from the text it tells of. A question that loops for ever
// fails the run by its time limit.
void AccessibleFieldTest::everyOffsetIsAnsweredAtOnce() {
    QFETCH(QString, shown);
    QTest::keyClicks(field_, shown);
    const int count = text()->characterCount();
    QCOMPARE(count, shown.size());
    // Both ends, because the shorthand -2 resolves through the caret: to 0 in one pass and to the
    // end in the other. For the empty text the two passes are the same.
    for (const int caret : {0, count}) {
        field_->setCursorPosition(caret);
        for (const QAccessible::TextBoundaryType boundary : kBoundaries) {
            for (const Ask ask : {Ask::Before, Ask::At, Ask::After}) {
                for (int offset = -2; offset <= count + 1; ++offset) {
                    const Answer answer = AskText(text(), ask, boundary, offset);
                    const QString where = QString("boundary %1, ask %2, offset %3, caret %4: \"%5\" %6-%7")
                                              .arg(int(boundary)).arg(int(ask)).arg(offset).arg(caret)
                                              .arg(answer.text).arg(answer.start).arg(answer.end);
                    // No answer is allowed at any offset here, but it must be consistent: empty
                    // text and both ends -1. The checks below suppose a real range, so it skips
                    // them.
                    if (answer.start == -1) {
                        QVERIFY2(answer.text.isEmpty() && answer.end == -1, qPrintable(where));
                        continue;
                    }
                    // An answer is never an empty range, and the strict comparison also catches a
                    // start still at -9. In an empty field no range can pass, so nothing but "no
                    // answer" is accepted there.
                    QVERIFY2(0 <= answer.start && answer.start < answer.end && answer.end <= count, qPrintable(where));
                    QVERIFY2(answer.text == shown.mid(answer.start, answer.end - answer.start), qPrintable(where));
                    // Resolves the shorthands as the interface should. For " 69305155" with the
                    // caret at 0, -2 becomes 0 and -1 becomes 9; other offsets stand for
                    // themselves.
                    const int at = offset == -2 ? caret : offset == -1 ? count : offset;
                    // The answer must hold the offset, except at the end of the text, where the
                    // last unit may be given although it stops just short. In a nine-character
                    // text, a range ending at 9 is accepted for offset 9.
                    if (ask == Ask::At) QVERIFY2(answer.start <= at && (at < answer.end || at == count), qPrintable(where));
                    // The unit before may end exactly at the offset, as the end is exclusive. The
                    // one after, checked next, must start strictly beyond it.
                    if (ask == Ask::Before) QVERIFY2(answer.end <= at, qPrintable(where));
                    if (ask == Ask::After) QVERIFY2(answer.start > at, qPrintable(where));
                }
            }
        }
    }
}

// Ranges are half-open, so 1 to 3 gives "69". A reversed range gives nothing rather than being
// swapped, and a hidden text gives nothing even for a range that is in order.
void AccessibleFieldTest::rangesAreReadForwardOnly_data() {
    QTest::addColumn<bool>("password");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected");
    QTest::newRow("forward") << false << 1 << 3 << "69";
    QTest::newRow("the whole text") << false << 0 << 9 << " 69305155";
    QTest::newRow("empty") << false << 3 << 3 << "";
    QTest::newRow("reversed") << false << 3 << 1 << "";
    QTest::newRow("password") << true << 1 << 3 << "";
}

void AccessibleFieldTest::rangesAreReadForwardOnly() {
    QFETCH(bool, password);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, expected);
    if (password) field_->setEchoMode(QLineEdit::Password);
    QTest::keyClicks(field_, " 69305155");
    QCOMPARE(text()->text(start, end), expected);
}

// A field has one selection at most: the one its user sees.
void AccessibleFieldTest::selectionsAreTheFieldsOne() {
    QTest::keyClicks(field_, " 69305155");
    int start = -9, end = -9;
    QCOMPARE(text()->selectionCount(), 0);
    text()->selection(0, &start, &end);
    // With no selection the call must still write both values, as 0 and 0, and not leave the -9 in
    // place.
    QCOMPARE(std::pair(start, end), std::pair(0, 0));

    text()->setSelection(0, 1, 3);
    QCOMPARE(field_->selectedText(), QString("69"));
    QCOMPARE(text()->selectionCount(), 1);
    text()->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(1, 3));
    // None past the count, and none to change or remove there.
    text()->selection(1, &start, &end);
    // The variables held 1 and 3 from the call before, so 0 and 0 show that they were overwritten.
    QCOMPARE(std::pair(start, end), std::pair(0, 0));
    text()->setSelection(1, 4, 6);
    text()->removeSelection(1);
    // Still "69": setting or removing selection 1 must not fall through to selection 0.
    QCOMPARE(field_->selectedText(), QString("69"));

    text()->removeSelection(0);
    QVERIFY(!field_->hasSelectedText());
    QCOMPARE(text()->selectionCount(), 0);

    // An added selection is the field's one.
    text()->addSelection(4, 6);
    QCOMPARE(field_->selectedText(), QString("05"));
    text()->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(4, 6));

    // What the user selects, a screen reader is told.
    QTest::keyClick(field_, Qt::Key_End);
    // End drops the selection and puts the caret at 9; Shift+Left then takes in the last
    // character. The selection is 8-9 with the caret at its start, so the caret cannot be assumed
    // to stand at the selection's end.
    QTest::keyClick(field_, Qt::Key_Left, Qt::ShiftModifier);
    text()->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(8, 9));
    QCOMPARE(text()->cursorPosition(), 8);
}

void AccessibleFieldTest::attributesAreOneRunOverTheText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const QString result = " 69305155";
    QTest::newRow("at the first character") << result << 0 << 0 << 9;
    QTest::newRow("inside") << result << 4 << 0 << 9;
    // Where the caret stands after typing, and a reader asks first.
    QTest::newRow("at the end") << result << 9 << 0 << 9;
    QTest::newRow("past the end") << result << 10 << -1 << -1;
    QTest::newRow("before the start") << result << -3 << -1 << -1;
    // An empty field still has a run at offset 0, of no length. That differs from -1 and -1, which
    // mean an offset outside the text.
    QTest::newRow("an empty field, at its end") << QString() << 0 << 0 << 0;
}

// Plain text: one run of no attributes from the first character to the
// end, asked for at any offset up to the end, and none beyond.
void AccessibleFieldTest::attributesAreOneRunOverTheText() {
    QFETCH(QString, typed);
    QFETCH(int, offset);
    QTest::keyClicks(field_, typed);
    // Makes sure that the row "at the end" really asks where the caret stands.
    QCOMPARE(field_->cursorPosition(), typed.size());
    int run_start = -9, run_end = -9;
    QCOMPARE(text()->attributes(offset, &run_start, &run_end), QString());
    QFETCH(int, start);
    QFETCH(int, end);
    QCOMPARE(std::pair(run_start, run_end), std::pair(start, end));
}

// Each character's box, where a magnifier looks and a screen reader's mouse
// review finds it: left to right, as wide as the character, around its ink
// in the field, and found there again.
void AccessibleFieldTest::charactersHaveTheirPlaceOnScreen() {
    const QString shown = " 69305155";
    QTest::keyClicks(field_, shown);
    // A blinking caret could be in one of the two pictures below and not in the other, and would
    // then count as ink.
    other_->setFocus();  // no caret among the digits
    QTRY_VERIFY_WITH_TIMEOUT(!field_->hasFocus(), 60000);
    const QFontMetricsF metrics(field_->font(), field_);
    // characterRect answers in screen coordinates. The field's corner on screen serves to check
    // the boxes against the field, and later to bring them back into it.
    const QPoint origin = field_->mapToGlobal(QPoint(0, 0));
    QRect boxes;
    for (int offset = 0; offset < shown.size(); ++offset) {
        const QRect box = text()->characterRect(offset);
        const QString where = QString("offset %1: %2x%3+%4+%5").arg(offset).arg(box.width()).arg(box.height()).arg(box.x()).arg(box.y());
        QVERIFY2(!box.isEmpty(), qPrintable(where));
        QVERIFY2(QRect(origin, field_->size()).contains(box), qPrintable(where));
        // From the pixel the character begins in to the one it ends in.
        QVERIFY2(qAbs(box.width() - metrics.horizontalAdvance(shown[offset])) < 2, qPrintable(where));
        // QRect::right() is the last pixel inside the box, so the next character should begin one
        // further on. A box spanning 20 to 29 is followed by one starting at 30, give or take a
        // pixel for rounding fractional widths.
        if (offset > 0) QVERIFY2(qAbs(box.left() - (text()->characterRect(offset - 1).right() + 1)) <= 1, qPrintable(where));
        // The way back: the middle of a character's box must lead to that same character.
        QCOMPARE(text()->offsetAtPoint(box.center()), offset);
        boxes |= box;
    }
    // No box where no character is: at the end, where the caret stands after
    // typing, and outside the text.
    for (const int offset : {-1, int(shown.size()), int(shown.size()) + 1}) {
        // Here -1 is no shorthand for the end; it is outside the text like the others.
        QVERIFY2(text()->characterRect(offset).isEmpty(), qPrintable(QString("offset %1").arg(offset)));
    }
    // The digits' ink, where the field differs from itself with no text,
    // lies within the boxes.
    const QImage picture = field_->grab().toImage();
    // Clearing takes away the characters, so the boxes and the first picture have to be collected
    // before this.
    field_->clear();
    const QImage empty = field_->grab().toImage();
    // Starting from the opposite extremes makes left greater than right as long as no ink is
    // found, so the check after the loops fails on a blank picture instead of passing it.
    int ink_left = INT_MAX, ink_right = INT_MIN;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Pixels that barely differ from the empty field, such as the faint edges of smoothed
            // glyphs, are not counted.
            if (ContrastRatio(picture.pixelColor(x, y), empty.pixelColor(x, y)) < 1.5) continue;
            ink_left = std::min(ink_left, x);
            ink_right = std::max(ink_right, x);
        }
    }
    QVERIFY(ink_left <= ink_right);
    // The picture is in device pixels, the boxes in logical ones. At a ratio of 2, boxes from 12
    // to 91 cover device pixels 24 to 183, which is why the right edge takes its + 1 before the
    // multiplication.
    const qreal ratio = picture.devicePixelRatio();
    const QRect in_field = boxes.translated(-origin);
    QVERIFY2(in_field.left() * ratio <= ink_left && ink_right < (in_field.right() + 1) * ratio,
             qPrintable(QString("ink %1-%2, boxes %3-%4").arg(ink_left).arg(ink_right).arg(in_field.left()).arg(in_field.right())));
}

// A password's characters are not told, nor where they stand.
void AccessibleFieldTest::hiddenTextHasNoPlaceOnScreen() {
    field_->setEchoMode(QLineEdit::Password);
    QTest::keyClicks(field_, "secret");
    // Runs from before the first of the six characters to past the last, so neither the ends nor
    // the inside give a place away.
    for (int offset = -1; offset <= 7; ++offset) {
        QVERIFY2(text()->characterRect(offset).isEmpty(), qPrintable(QString("offset %1").arg(offset)));
    }
    // The value gives one mask character for each one typed: the length is told, the text is not.
    QCOMPARE(accessible()->text(QAccessible::Value), QString("******"));
}

void AccessibleFieldTest::statesTellWhatTheFieldAllows_data() {
    QTest::addColumn<bool>("read_only");
    QTest::addColumn<QLineEdit::EchoMode>("echo");
    QTest::newRow("editable") << false << QLineEdit::Normal;
    QTest::newRow("read-only") << true << QLineEdit::Normal;
    QTest::newRow("password") << false << QLineEdit::Password;
    QTest::newRow("no echo") << false << QLineEdit::NoEcho;
}

void AccessibleFieldTest::statesTellWhatTheFieldAllows() {
    QFETCH(bool, read_only);
    QFETCH(QLineEdit::EchoMode, echo);
    field_->setReadOnly(read_only);
    field_->setEchoMode(echo);
    const QAccessible::State state = accessible()->state();
    // Expected in the read-only row as well: editable tells the kind of field, and readOnly
    // separately whether it takes changes now.
    QVERIFY(state.editable);
    QVERIFY(state.selectableText);
    QVERIFY(state.focusable);
    QCOMPARE(bool(state.readOnly), read_only);
    // A field that echoes nothing counts as a password field too, though its mode is not Password.
    QCOMPARE(bool(state.passwordEdit), echo != QLineEdit::Normal);
    QCOMPARE(accessible()->role(), QAccessible::EditableText);
}

// The field starts as "7", and validated rows allow whole numbers from 0 to 99. Setting the value
// to an empty text is refused, as that is not yet a valid number, while deleting down to the same
// empty text is let through.
void AccessibleFieldTest::editsGoThroughTheValidator_data() {
    QTest::addColumn<bool>("validated");
    QTest::addColumn<QString>("edit");  // "value", "insert", "replace" or "delete"
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("expected");
    QTest::newRow("value, no validator") << false << "value" << "x" << "x";
    QTest::newRow("value, valid") << true << "value" << "42" << "42";
    QTest::newRow("value, invalid") << true << "value" << "x" << "7";
    QTest::newRow("value, not yet valid") << true << "value" << "" << "7";
    QTest::newRow("insert, valid") << true << "insert" << "2" << "72";
    QTest::newRow("insert, invalid") << true << "insert" << "x" << "7";
    QTest::newRow("insert, no validator") << false << "insert" << "x" << "7x";
    QTest::newRow("replace, invalid") << true << "replace" << "x" << "7";
    QTest::newRow("replace, valid") << true << "replace" << "5" << "5";
    // Typing may empty the field on the way to another number.
    QTest::newRow("delete, not yet valid") << true << "delete" << "" << "";
}

void AccessibleFieldTest::editsGoThroughTheValidator() {
    QFETCH(bool, validated);
    QFETCH(QString, edit);
    QFETCH(QString, with);
    QFETCH(QString, expected);
    // Parented to the field, so it is deleted with it in cleanup.
    if (validated) field_->setValidator(new QIntValidator(0, 99, field_));
    QTest::keyClicks(field_, "7");
    QAccessibleEditableTextInterface* editable = accessible()->editableTextInterface();
    QVERIFY(editable);
    // One of the four branches matches the row's word. Inserting "2" at 1 makes "72", which is in
    // range; replacing 0 to 1 with "5" swaps out the whole "7". A misspelt word would edit nothing
    // and leave "7", which rows expecting a refusal would accept.
    if (edit == "value") accessible()->setText(QAccessible::Value, with);
    if (edit == "insert") editable->insertText(1, with);
    if (edit == "replace") editable->replaceText(0, 1, with);
    if (edit == "delete") editable->deleteText(0, 1);
    QCOMPARE(field_->text(), expected);
    // The interface must report what the field now holds, after a refused edit as after an
    // accepted one.
    QCOMPARE(accessible()->text(QAccessible::Value), expected);
}

// Supplies main, with the application object that widgets need. The moc output is included after
// it because a class with Q_OBJECT declared in a .cpp file has its generated code compiled in that
// same file.
QTEST_MAIN(AccessibleFieldTest)
#include "accessible_field_test.moc"
