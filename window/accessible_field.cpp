#include "accessible_field.h"

#include <QLineEdit>
#include <QValidator>

#include "line_edit_layout.h"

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

void AccessibleField::setText(QAccessible::Text which, const QString& text) {
    if (which != QAccessible::Value) {
        QAccessibleWidget::setText(which, text);
        return;
    }
    QString value = text;
    int position = 0;
    if (field()->validator() && field()->validator()->validate(value, position) != QValidator::Acceptable) return;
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
    if (start > end || field()->echoMode() != QLineEdit::Normal) return QString();
    return field()->text().mid(start, end - start);
}

// A hidden text has no words or lines to tell: true, with no range, for one.
bool AccessibleField::hidesText(int* start, int* end) const {
    if (field()->echoMode() == QLineEdit::Normal) return false;
    *start = *end = -1;
    return true;
}

// -2 stands for the cursor.
QString AccessibleField::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                          int* end) const {
    if (hidesText(start, end)) return QString();
    return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, boundary, start, end);
}

QString AccessibleField::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                         int* end) const {
    if (hidesText(start, end)) return QString();
    return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, boundary, start, end);
}

QString AccessibleField::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                                      int* end) const {
    if (hidesText(start, end)) return QString();
    return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset, boundary, start, end);
}

int AccessibleField::characterCount() const { return int(field()->text().size()); }

QRect AccessibleField::characterRect(int offset) const {
    if (offset < 0 || offset >= characterCount()) return QRect();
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

void AccessibleField::replaceText(int start, int end, const QString& text) {
    field()->setText(field()->text().replace(start, end - start, text));
}
