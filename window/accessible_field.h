#pragma once

#include <QAccessibleWidget>
#include <QValidator>

class QLineEdit;

// What a screen reader is told of a field, and what it may do to it: as Qt
// has it, but with the text as one run of attributes from the first
// character to the last (Qt reports an empty run at each character, and a
// screen reader that builds the text from the runs reads it a character
// short), words and sentences found without Qt 6.4's endless loop, a hidden
// text hidden from every question, and edits that the field's validator allows.
class AccessibleField : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit AccessibleField(QLineEdit* field);

    // The interface for every field of the program (QAccessible::installFactory).
    static QAccessibleInterface* create(const QString& class_name, QObject* object);

    QString text(QAccessible::Text which) const override;
    void setText(QAccessible::Text which, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start, int end, const QString& text) override;

private:
    QLineEdit* field() const;
    // Whether the field hides its text (password mode).
    bool hidesText() const;
    QString toldText() const;
    void setTextIf(const QString& text, QValidator::State least);
    int offsetFrom(int offset) const;
};
