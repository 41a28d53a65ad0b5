// What a screen reader learns of a masked field, and when.
//
// A masked field shows its blanks as "_" and, in overwrite mode, highlights the
// character at its caret. A screen reader is told the field as a sighted user
// reads it instead:
//   - the text is the field's value: typed digits and the pattern's literals,
//     each unfilled position a space (never the blank character);
//   - the caret is a caret: the one-character highlight of overwrite mode is
//     not a selection; a highlight of several characters is one when it holds
//     a typed digit (a highlight over nothing typed removes nothing);
//   - each change is told as what changed: a typed digit replaces the space of
//     its position, Backspace and Delete replace a digit with a space;
//   - the pattern is told in words, as the field's description ("dia, mês,
//     ano").
// The line edit underneath would report its own display and highlight; its
// accessibility events for a masked field are dropped, and this interface
// sends its own after each change (TMaskEdit::ShowState).
//
// The interface answers only for masked fields; a field without a mask is
// another interface's.
#pragma once

#include <QAccessibleWidget>
#include <QString>

class TMaskEdit;
class TMaskRules;

class TMaskAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit TMaskAccessible(TMaskEdit* field);

    // Installs the fields' factory (this interface for a masked field, a plain
    // field's for one without a mask) and the filter of the line edit's own
    // events; once, from the first field's construction.
    static void Register();
    // The field showed a new state: sends the events for what changed.
    static void Changed(TMaskEdit* field);
    // The field gained or lost its mask: an interface made for it before is
    // dropped, so that the next question gets the right kind.
    static void KindChanged(TMaskEdit* field);
    // The pattern told in words: "dia, mês, ano", "7 dígitos", "DDD e número,
    // 10 dígitos".
    static QString FormatDescription(const TMaskRules& mask);

    // QAccessibleInterface
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: edits go through the mask's rules.
    // Deleting blanks the digit positions; inserting and replacing fit the
    // text to the pattern as a paste does.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    // What the screen reader was last told.
    struct Told {
        QString text;
        int caret = 0;
        int selStart = 0;  // both 0 when nothing is selected
        int selEnd = 0;
        bool focused = false;
    };
    TMaskEdit* Field() const;
    Told Now() const;
    void Tell();
    // Puts the mask's highlight on [start, end) (a caret when empty) and shows it.
    void Highlight(int start, int end);
    // Highlights [startOffset, endOffset) as an editing call finds it, for the
    // key or paste that follows; the field is not shown yet.
    TMaskRules& MarkForEdit(int startOffset, int endOffset);

    Told m_told;
};
