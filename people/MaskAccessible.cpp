#include "MaskAccessible.h"

#include "MaskEdit.h"
#include "PlainAccessible.h"

#include <QtGui/private/qaccessiblecache_p.h>

#include <QApplication>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

QAccessible::UpdateHandler g_nextHandler = nullptr;
// True while this interface sends an event of its own.
bool g_telling = false;

bool IsTextEvent(QAccessible::Event type)
{
    switch (type) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        return true;
    default:
        return false;
    }
}

TMaskEdit* MaskedField(QObject* object)
{
    auto* field = qobject_cast<TMaskEdit*>(object);
    return field && field->IsMasked() ? field : nullptr;
}

// The line edit under a masked field reports its display ("_" blanks) and its
// one-character highlight; those events are dropped. Everything else goes on
// as it would have gone.
void FilterEvent(QAccessibleEvent* event)
{
    if (!g_telling && IsTextEvent(event->type()) && MaskedField(event->object()))
        return;
    if (g_nextHandler) {
        g_nextHandler(event);
        return;
    }
    // No handler was there before: the event goes to the platform, as
    // QAccessible does without any handler. Whatever handler stands first now
    // (this one, or one installed after it) is put back afterwards.
    const QAccessible::UpdateHandler first = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(first);
}

// A field is read through the interface of its kind: a masked one through
// this one, a plain one as a line edit (PlainAccessible.cpp). Which one is
// settled when a screen reader is first told of the field (KindChanged()
// drops it when the mask comes or goes).
QAccessibleInterface* Factory(const QString& key, QObject* object)
{
    if (key != QLatin1String("TMaskEdit"))
        return nullptr;
    auto* field = qobject_cast<TMaskEdit*>(object);
    if (!field)
        return nullptr;
    if (field->IsMasked())
        return new TMaskAccessible(field);
    return new TPlainEditAccessible(field);
}

void Send(QAccessibleEvent& event)
{
    QScopedValueRollback guard(g_telling, true);
    QAccessible::updateAccessibility(&event);
}

} // namespace

TMaskAccessible::TMaskAccessible(TMaskEdit* field) : QAccessibleWidget(field, QAccessible::EditableText)
{
    m_told = Now();
}

void TMaskAccessible::Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QAccessible::installFactory(Factory);
    g_nextHandler = QAccessible::installUpdateHandler(FilterEvent);
    // A field that the focus leaves shows no caret or highlight any more; what
    // the screen reader was told is brought up to that at once, so that coming
    // back is an entry again (told by the focus event, not before it).
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QApplication::focusChanged, app, [](QWidget* old, QWidget*) {
            TMaskEdit* field = MaskedField(old);
            if (!field)
                return;
            if (const QAccessible::Id id = QAccessibleCache::instance()->idForObject(field))
                if (auto* mine = dynamic_cast<TMaskAccessible*>(QAccessible::accessibleInterface(id)))
                    mine->m_told = mine->Now();
        });
}

void TMaskAccessible::KindChanged(TMaskEdit* field)
{
    QAccessibleCache* cache = QAccessibleCache::instance();
    if (const QAccessible::Id id = cache->idForObject(field))
        QAccessible::deleteAccessibleInterface(id);
}

void TMaskAccessible::Changed(TMaskEdit* field)
{
    if (!QAccessible::isActive() || !field->IsMasked())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
    if (auto* mine = dynamic_cast<TMaskAccessible*>(iface))
        mine->Tell();
}

QString TMaskAccessible::FormatDescription(const TMaskRules& mask)
{
    // The groups of digit positions, in order, and whether the pattern holds
    // the date separator or starts with an area code in parentheses.
    const QString& pattern = mask.Parts().pattern;
    QList<int> groups;
    int digits = 0;
    bool inGroup = false;
    for (int i = 0; i < mask.Length(); ++i) {
        if (mask.IsDigitPosition(i)) {
            ++digits;
            if (!inGroup)
                groups << 0;
            ++groups.last();
            inGroup = true;
        } else {
            inGroup = false;
        }
    }
    if (digits == 0)
        return {};
    if (pattern.contains(TMaskRules::kDateSeparator) && groups.size() == 3 && groups[0] == 2 && groups[1] == 2)
        return QStringLiteral("dia, mês, ano");
    const QString count = digits == 1 ? QStringLiteral("1 dígito") : QStringLiteral("%1 dígitos").arg(digits);
    if (pattern.startsWith(QLatin1Char('(')) && groups.size() > 1)
        return QStringLiteral("DDD e número, ") + count;
    return count;
}

TMaskEdit* TMaskAccessible::Field() const
{
    return static_cast<TMaskEdit*>(object());
}

TMaskAccessible::Told TMaskAccessible::Now() const
{
    Told now;
    const TMaskEdit* field = Field();
    const TMaskRules& mask = field->Mask();
    const QChar blank = mask.Parts().blank;
    now.text = mask.Display();
    for (QChar& c : now.text)
        if (c == blank)
            c = QLatin1Char(' ');
    // Only the field with the keyboard focus has a caret and a highlight; the
    // line edit shows none elsewhere.
    now.focused = field->hasFocus();
    if (!now.focused)
        return now;
    const int start = mask.SelStart();
    const int length = mask.SelLength();
    if (length <= 1) {
        // Overwrite mode: the one highlighted character is the caret's.
        now.caret = mask.Caret();
        return now;
    }
    const int end = start + length;
    now.caret = mask.Caret() >= mask.Anchor() ? end : start;
    bool typed = false;
    for (int i = start; i < end && !typed; ++i)
        typed = mask.IsDigitPosition(i) && mask.Display().at(i) != blank;
    if (typed) {
        now.selStart = start;
        now.selEnd = end;
    }
    return now;
}

void TMaskAccessible::Tell()
{
    const Told before = m_told;
    const Told now = Now();
    m_told = now;
    TMaskEdit* field = Field();

    if (now.text != before.text) {
        // The one stretch that changed, between what both texts share at
        // their start and at their end.
        const qsizetype oldLength = before.text.size();
        const qsizetype newLength = now.text.size();
        qsizetype head = 0;
        while (head < oldLength && head < newLength && before.text.at(head) == now.text.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < oldLength - head && tail < newLength - head &&
               before.text.at(oldLength - 1 - tail) == now.text.at(newLength - 1 - tail))
            ++tail;
        const QString removed = before.text.mid(head, oldLength - head - tail);
        const QString inserted = now.text.mid(head, newLength - head - tail);
        const int at = static_cast<int>(head);
        if (removed.isEmpty()) {
            QAccessibleTextInsertEvent event(field, at, inserted);
            event.setCursorPosition(now.caret);
            Send(event);
        } else if (inserted.isEmpty()) {
            QAccessibleTextRemoveEvent event(field, at, removed);
            event.setCursorPosition(now.caret);
            Send(event);
        } else {
            QAccessibleTextUpdateEvent event(field, at, removed, inserted);
            event.setCursorPosition(now.caret);
            Send(event);
        }
    }
    // Entering or leaving the field is told by the focus event, which comes
    // after this; the caret and highlight it finds are told with it.
    if (!now.focused || !before.focused)
        return;
    if (now.selStart != before.selStart || now.selEnd != before.selEnd) {
        // A selection that went is told as an empty one at the caret.
        const bool selected = now.selEnd > now.selStart;
        QAccessibleTextSelectionEvent event(field, selected ? now.selStart : now.caret,
                                            selected ? now.selEnd : now.caret);
        event.setCursorPosition(now.caret);
        Send(event);
    }
    if (now.caret != before.caret) {
        QAccessibleTextCursorEvent event(field, now.caret);
        Send(event);
    }
}

void TMaskAccessible::Highlight(int start, int end)
{
    TMaskEdit* field = Field();
    TMaskRules& mask = field->m_mask;
    const int n = mask.Length();
    start = std::clamp(start, 0, n);
    end = std::clamp(end, 0, n);
    if (end - start <= 1) {
        mask.HighlightAt(start);
    } else {
        mask.HighlightAt(start);
        mask.ExtendTo(end - 1);
    }
    field->ShowState();
}

// ---------------------------------------------------------------------------
// QAccessibleInterface

void* TMaskAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TMaskAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.selectableText = true;
    return s;
}

QString TMaskAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Value:
        return Now().text;
    case QAccessible::Description: {
        const QString own = Field()->accessibleDescription();
        return own.isEmpty() ? FormatDescription(Field()->Mask()) : own;
    }
    default:
        return QAccessibleWidget::text(t);
    }
}

// ---------------------------------------------------------------------------
// QAccessibleTextInterface

void TMaskAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const Told now = Now();
    if (selectionIndex == 0 && now.selEnd > now.selStart) {
        *startOffset = now.selStart;
        *endOffset = now.selEnd;
    } else {
        *startOffset = *endOffset = 0;
    }
}

int TMaskAccessible::selectionCount() const
{
    const Told now = Now();
    return now.selEnd > now.selStart ? 1 : 0;
}

void TMaskAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void TMaskAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        Highlight(Now().caret, Now().caret);
}

void TMaskAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        Highlight(std::min(startOffset, endOffset), std::max(startOffset, endOffset));
}

int TMaskAccessible::cursorPosition() const
{
    return Now().caret;
}

void TMaskAccessible::setCursorPosition(int position)
{
    Highlight(position, position);
}

QString TMaskAccessible::text(int startOffset, int endOffset) const
{
    const QString all = Now().text;
    if (endOffset < 0 || endOffset > all.size())
        endOffset = static_cast<int>(all.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int TMaskAccessible::characterCount() const
{
    return Field()->Mask().Length();
}

QRect TMaskAccessible::characterRect(int offset) const
{
    TMaskEdit* field = Field();
    const QString& display = field->Mask().Display();
    if (offset < 0 || offset >= display.size())
        return {};
    // From the line edit's caret (the middle of the rectangle it gives),
    // wherever its text stands in the field.
    const QRectF caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    const QFontMetrics fm = field->fontMetrics();
    const int caretAt = std::clamp(field->cursorPosition(), 0, static_cast<int>(display.size()));
    const int x = qRound(caret.center().x()) + fm.horizontalAdvance(display.left(offset)) -
                  fm.horizontalAdvance(display.left(caretAt));
    const QRect local(x, qRound(caret.top()), fm.horizontalAdvance(display.at(offset)), qRound(caret.height()));
    return QRect(field->mapToGlobal(local.topLeft()), local.size());
}

int TMaskAccessible::offsetAtPoint(const QPoint& point) const
{
    TMaskEdit* field = Field();
    const QPoint local = field->mapFromGlobal(point);
    if (!field->rect().contains(local))
        return -1;
    return std::clamp(field->cursorPositionAt(local), 0, field->Mask().Length());
}

void TMaskAccessible::scrollToSubstring(int, int)
{
    // The pattern always fits the field.
}

QString TMaskAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

// ---------------------------------------------------------------------------
// QAccessibleEditableTextInterface

void TMaskAccessible::deleteText(int startOffset, int endOffset)
{
    if (endOffset <= startOffset)
        return;
    MarkForEdit(startOffset, endOffset).Press(TMaskRules::Key::Delete);
    Field()->ShowState();
}

void TMaskAccessible::insertText(int offset, const QString& text)
{
    TMaskEdit* field = Field();
    TMaskRules& mask = field->m_mask;
    mask.HighlightAt(std::clamp(offset, 0, mask.Length()));
    mask.Paste(text);
    field->ShowState();
}

void TMaskAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    MarkForEdit(startOffset, endOffset).Paste(text);
    Field()->ShowState();
}

TMaskRules& TMaskAccessible::MarkForEdit(int startOffset, int endOffset)
{
    TMaskRules& mask = Field()->m_mask;
    mask.HighlightAt(std::clamp(startOffset, 0, mask.Length()));
    if (endOffset - startOffset > 1)
        mask.ExtendTo(std::clamp(endOffset - 1, 0, mask.Length()));
    return mask;
}
