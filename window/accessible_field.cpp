#include "accessible_field.h"

#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <utility>
#include <vector>
#include <QValidator>

#include "line_edit_layout.h"

namespace {

// The pieces a text falls into at a boundary, each from one break to the
// next: characters, words and the blanks between them, sentences, or the
// whole line. Qt's own answer, for words and sentences, loops for ever on
// Qt 6.4 at an offset that no piece starts at (the end of the text, a
// leading blank), so the pieces are found here.
using Pieces = std::vector<std::pair<int, int>>;

Pieces PiecesOf(const QString& text, QAccessible::TextBoundaryType boundary) {
    Pieces pieces;
    if (text.isEmpty()) return pieces;
    QTextBoundaryFinder::BoundaryType type;
    switch (boundary) {
    case QAccessible::CharBoundary: type = QTextBoundaryFinder::Grapheme; break;
    case QAccessible::WordBoundary: type = QTextBoundaryFinder::Word; break;
    case QAccessible::SentenceBoundary: type = QTextBoundaryFinder::Sentence; break;
    default:  // a field has one line, one paragraph
        pieces.emplace_back(0, int(text.size()));
        return pieces;
    }
    QTextBoundaryFinder finder(type, text);
    for (int start = 0, end = int(finder.toNextBoundary()); end > start; start = end, end = int(finder.toNextBoundary())) {
        pieces.emplace_back(start, end);
    }
    return pieces;
}

// Which piece holds the character at an offset: the number of pieces where
// there is no character, at the end of the text or outside it.
std::size_t PieceHolding(const Pieces& pieces, int offset) {
    if (offset < 0) return pieces.size();
    std::size_t index = 0;
    while (index < pieces.size() && pieces[index].second <= offset) ++index;
    return index;
}

// A piece's text and its range; none, with the range -1 to -1, for an index
// past the last piece.
QString PieceText(const QString& text, const Pieces& pieces, std::size_t index, int* start, int* end) {
    if (index >= pieces.size()) {
        *start = *end = -1;
        return QString();
    }
    *start = pieces[index].first;
    *end = pieces[index].second;
    return text.mid(*start, *end - *start);
}

}  // namespace

AccessibleField::AccessibleField(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

QAccessibleInterface* AccessibleField::create(const QString& class_name, QObject* object) {
    // Asked for each class from the object's own up; QLineEdit covers them all.
    if (class_name != QLatin1String("QLineEdit")) return nullptr;
    return new AccessibleField(static_cast<QLineEdit*>(object));
}

QLineEdit* AccessibleField::field() const { return static_cast<QLineEdit*>(widget()); }

QString AccessibleField::text(QAccessible::Text which) const {
    if (which == QAccessible::Description) {
        // Not the tooltip, as for other widgets: a field's shows its text,
        // which the value says already.
        const QString description = field()->accessibleDescription();
        return description.isEmpty() ? field()->placeholderText() : description;
    }
    QString text;
    if (which == QAccessible::Value) {
        if (field()->echoMode() == QLineEdit::Normal) {
            text = field()->text();
        } else if (field()->echoMode() != QLineEdit::NoEcho) {
            text = QString(field()->text().size(), QLatin1Char('*'));
        }
    }
    return text.isEmpty() ? QAccessibleWidget::text(which) : text;
}

// A new value must be one the field's validator accepts, as Qt has it.
void AccessibleField::setText(QAccessible::Text which, const QString& text) {
    if (which == QAccessible::Value) {
        setTextIf(text, QValidator::Acceptable);
    } else {
        QAccessibleWidget::setText(which, text);
    }
}

// Sets the text where the field's validator finds it at least that good.
void AccessibleField::setTextIf(const QString& text, QValidator::State least) {
    QString value = text;
    int position = 0;
    if (field()->validator() && field()->validator()->validate(value, position) < least) return;
    field()->setText(value);
}

QAccessible::State AccessibleField::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = field()->isReadOnly();
    state.passwordEdit = field()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void* AccessibleField::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

void AccessibleField::selection(int index, int* start, int* end) const {
    *start = *end = 0;
    if (index != 0 || !field()->hasSelectedText()) return;
    *start = field()->selectionStart();
    *end = field()->selectionEnd();
}

int AccessibleField::selectionCount() const { return field()->hasSelectedText() ? 1 : 0; }

void AccessibleField::addSelection(int start, int end) { setSelection(0, start, end); }

void AccessibleField::removeSelection(int index) {
    if (index == 0) field()->deselect();
}

void AccessibleField::setSelection(int index, int start, int end) {
    if (index == 0) field()->setSelection(start, end - start);
}

int AccessibleField::cursorPosition() const { return field()->cursorPosition(); }

void AccessibleField::setCursorPosition(int position) { field()->setCursorPosition(position); }

QString AccessibleField::text(int start, int end) const {
    if (start > end || hidesText()) return QString();
    return field()->text().mid(start, end - start);
}

bool AccessibleField::hidesText() const { return field()->echoMode() != QLineEdit::Normal; }

// The text a hidden field tells: none, so it has no characters, words or
// lines to tell either.
QString AccessibleField::toldText() const { return hidesText() ? QString() : field()->text(); }

// Offsets as IAccessible2 and AT-SPI clients give them: -2 for the caret,
// -1 for the end of the text.
int AccessibleField::offsetFrom(int offset) const {
    if (offset == -2) return cursorPosition();
    if (offset == -1) return characterCount();
    return offset;
}

QString AccessibleField::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                          int* end) const {
    const QString text = toldText();
    const Pieces pieces = PiecesOf(text, boundary);
    offset = offsetFrom(offset);
    // From the end of the text, the last piece is the one before.
    const std::size_t at = offset >= 0 && offset <= characterCount() ? PieceHolding(pieces, offset) : 0;
    return PieceText(text, pieces, at > 0 ? at - 1 : pieces.size(), start, end);
}

QString AccessibleField::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                         int* end) const {
    const QString text = toldText();
    const Pieces pieces = PiecesOf(text, boundary);
    const std::size_t at = PieceHolding(pieces, offsetFrom(offset));
    return PieceText(text, pieces, at < pieces.size() ? at + 1 : at, start, end);
}

// At the end of the text, where the caret stands after typing, the word, the
// sentence or the line that ends there; no character.
QString AccessibleField::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                      int* end) const {
    const QString text = toldText();
    const Pieces pieces = PiecesOf(text, boundary);
    offset = offsetFrom(offset);
    std::size_t at = PieceHolding(pieces, offset);
    if (offset == characterCount() && boundary != QAccessible::CharBoundary && !pieces.empty()) {
        at = pieces.size() - 1;
    }
    return PieceText(text, pieces, at, start, end);
}

int AccessibleField::characterCount() const { return int(field()->text().size()); }

// A hidden text shows no characters of its own, so they have no place either.
QRect AccessibleField::characterRect(int offset) const {
    if (hidesText() || offset < 0 || offset >= characterCount()) return QRect();
    const LineEditLayout layout(field());
    const QRect line = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect box(QPoint(qFloor(layout.x(offset)), line.top()), QPoint(qCeil(layout.x(offset + 1)) - 1, line.bottom()));
    return box.translated(field()->mapToGlobal(QPoint(0, 0)));
}

int AccessibleField::offsetAtPoint(const QPoint& point) const {
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
}

void AccessibleField::scrollToSubstring(int start, int end) {
    field()->setCursorPosition(end);
    field()->setCursorPosition(start);
}

// A field's text has no attributes of its own: one run, from the first
// character to the last.
QString AccessibleField::attributes(int offset, int* start, int* end) const {
    const int count = characterCount();
    if (offset < 0 || offset > count) {
        *start = *end = -1;
        return QString();
    }
    *start = 0;
    *end = count;
    return QString();
}

void AccessibleField::deleteText(int start, int end) { replaceText(start, end, QString()); }

void AccessibleField::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

// An edit goes as far as typing could: to a text the validator may accept
// once it is complete.
void AccessibleField::replaceText(int start, int end, const QString& text) {
    if (start < 0 || start > end || end > characterCount()) return;
    setTextIf(field()->text().replace(start, end - start, text), QValidator::Intermediate);
}
