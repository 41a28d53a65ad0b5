#include "PlainAccessible.h"

#include "MaskEdit.h"

#include <QAccessible>

namespace {

// A text this long is looked through whole for a character, word or sentence,
// as the toolkit does; in a longer one only around the offset asked about.
constexpr int kWholeSearch = 64 * 1024;

// Part of a long text, for the toolkit's own search of characters, words and
// sentences.
class TextPart : public QAccessibleTextInterface {
public:
    explicit TextPart(QString text) : m_text(std::move(text)) {}
    QString text(int startOffset, int endOffset) const override
    {
        return startOffset > endOffset ? QString() : m_text.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(m_text.size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    QString m_text;
};

enum class Search { Before, At, After };

// The toolkit's answer for a text of any length: in a long text it is looked
// for in a stretch around the offset, widened until the item found lies well
// inside it.
QString Find(const QAccessibleTextInterface& whole, const QString& all, Search search, int offset,
             QAccessible::TextBoundaryType boundary, int* startOffset, int* endOffset)
{
    const auto ask = [search, boundary](const QAccessibleTextInterface& in, int at, int* s, int* e) {
        switch (search) {
        case Search::Before:
            return in.QAccessibleTextInterface::textBeforeOffset(at, boundary, s, e);
        case Search::At:
            return in.QAccessibleTextInterface::textAtOffset(at, boundary, s, e);
        case Search::After:
            break;
        }
        return in.QAccessibleTextInterface::textAfterOffset(at, boundary, s, e);
    };
    const int n = int(all.size());
    const bool local = boundary == QAccessible::CharBoundary || boundary == QAccessible::WordBoundary ||
                       boundary == QAccessible::SentenceBoundary;
    if (n <= kWholeSearch || !local || offset < 0 || offset > n)
        return ask(whole, offset, startOffset, endOffset);
    for (int reach = 4096;; reach *= 4) {
        const int from = std::max(0, offset - reach);
        const int to = std::min(n, offset + reach);
        TextPart part(all.mid(from, to - from));
        int s = -1;
        int e = -1;
        const QString found = ask(part, offset - from, &s, &e);
        const bool clear = (from == 0 || s > 0) && (to == n || (e >= 0 && e < to - from));
        if (clear || (from == 0 && to == n)) {
            *startOffset = s < 0 ? s : s + from;
            *endOffset = e < 0 ? e : e + from;
            return found;
        }
    }
}

} // namespace

TPlainEditAccessible::TPlainEditAccessible(TMaskEdit* field) : QAccessibleWidget(field, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

TMaskEdit* TPlainEditAccessible::Field() const
{
    return static_cast<TMaskEdit*>(object());
}

QString TPlainEditAccessible::text(QAccessible::Text t) const
{
    QString str;
    if (t == QAccessible::Value)
        str = Field()->Text();
    if (str.isEmpty())
        str = QAccessibleWidget::text(t);
    return str;
}

void TPlainEditAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    Field()->SetText(text);
}

QAccessible::State TPlainEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (Field()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

void* TPlainEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void TPlainEditAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

QString TPlainEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // A line edit's text has no attributes.
    *startOffset = *endOffset = offset;
    return QString();
}

int TPlainEditAccessible::cursorPosition() const
{
    return int(Field()->Plain().Caret());
}

QRect TPlainEditAccessible::characterRect(int offset) const
{
    return Field()->PlainCharacterRect(offset);
}

int TPlainEditAccessible::selectionCount() const
{
    return Field()->Plain().HasSelection() ? 1 : 0;
}

int TPlainEditAccessible::offsetAtPoint(const QPoint& point) const
{
    return int(Field()->PlainPositionAt(Field()->mapFromGlobal(point)));
}

void TPlainEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0)
        return;
    const TPlainText& plain = Field()->Plain();
    *startOffset = int(plain.SelectionStart());
    *endOffset = *startOffset + int(plain.SelectedLength());
}

QString TPlainEditAccessible::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset)
        return QString();
    return Field()->Text().mid(startOffset, endOffset - startOffset);
}

QString TPlainEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                               int* startOffset, int* endOffset) const
{
    if (offset == -2)
        offset = cursorPosition();
    return Find(*this, Field()->Text(), Search::Before, offset, boundaryType, startOffset, endOffset);
}

QString TPlainEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const
{
    if (offset == -2)
        offset = cursorPosition();
    return Find(*this, Field()->Text(), Search::After, offset, boundaryType, startOffset, endOffset);
}

QString TPlainEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const
{
    if (offset == -2)
        offset = cursorPosition();
    return Find(*this, Field()->Text(), Search::At, offset, boundaryType, startOffset, endOffset);
}

void TPlainEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Field()->PlainDeselect();
}

void TPlainEditAccessible::setCursorPosition(int position)
{
    Field()->PlainSetCursorPosition(position);
}

void TPlainEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        Field()->PlainSetSelection(startOffset, endOffset - startOffset);
}

int TPlainEditAccessible::characterCount() const
{
    return int(Field()->Text().size());
}

void TPlainEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    Field()->PlainSetCursorPosition(endIndex);
    Field()->PlainSetCursorPosition(startIndex);
}

// Editing calls set the whole text anew, as the line edit's do.
void TPlainEditAccessible::deleteText(int startOffset, int endOffset)
{
    Field()->SetText(QString(Field()->Text()).remove(startOffset, endOffset - startOffset));
}

void TPlainEditAccessible::insertText(int offset, const QString& text)
{
    Field()->SetText(QString(Field()->Text()).insert(offset, text));
}

void TPlainEditAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    Field()->SetText(QString(Field()->Text()).replace(startOffset, endOffset - startOffset, text));
}
