// The field without a mask: an ordinary single-line text box in insert mode
// with no length limit, as Qt's own line edit is one.
//
// Every key, click, input-method event and menu command is handled here as the
// line edit handles it (its keyPressEvent, mouse events and context menu, step
// for step), on the whole text kept in TPlainText. The line edit underneath
// only shows the result: the whole text when it is short, and beyond
// kShownWhole characters the stretch of text around the caret, so that laying
// out, painting and blinking over it cost the same for a text of a thousand
// characters or ten million. When the stretch moves, the view is carried over
// to the same pixel, so nothing on screen jumps. A screen reader reads the
// whole text (PlainAccessible.cpp) and hears each change as the line edit
// announces it.
//
// The line edit's own private parts are used for two things only: where the
// view is scrolled to (carried over when the stretch moves) and which way the
// stretch is laid out (the whole text's way, which a stretch alone could not
// tell).
#include "MaskEdit.h"

#include "platform/Clipboard.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qinputcontrol_p.h>
#include <QtGui/qpa/qplatformtheme.h>
#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>

#include <algorithm>
#include <limits>

namespace {

// A stretch is this long, and moves once the caret comes within the margin of
// one of its ends (unless that end is the text's): far wider than any field.
constexpr qsizetype kStretch = TMaskEdit::kShownWhole;
constexpr qsizetype kMargin = kStretch / 4;

// The line edit's keyboard scheme: which way Left and Right leave a highlight,
// and whether Ctrl+Shift+Insert pastes the window system's selection.
int KeyboardScheme()
{
    static const int scheme = [] {
        int s = QPlatformTheme::WindowsKeyboardScheme;
        if (const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme())
            s = theme->themeHint(QPlatformTheme::KeyboardScheme).toInt();
        if (s == QPlatformTheme::KdeKeyboardScheme || s == QPlatformTheme::GnomeKeyboardScheme ||
            s == QPlatformTheme::CdeKeyboardScheme)
            s = QPlatformTheme::X11KeyboardScheme;
        return s;
    }();
    return scheme;
}

// Which typed characters the line edit takes: asked of the toolkit's own rule.
bool AcceptableInput(const QKeyEvent* event)
{
    static const QInputControl* const rule = new QInputControl(QInputControl::LineEdit);
    return rule->isAcceptableInput(event);
}

QClipboard* Clipboard()
{
    return QGuiApplication::clipboard();
}

bool SupportsSelection()
{
    const QClipboard* clipboard = Clipboard();
    return clipboard && clipboard->supportsSelection();
}

void SetActionIcon(QAction* action, const QString& name)
{
    const QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull())
        action->setIcon(icon);
}

// While the field brings the line edit underneath up to date, what the line
// edit would tell a screen reader about it is not told: the field has told
// it already, in terms of the whole text.
class QuietLineEdit {
public:
    explicit QuietLineEdit(bool& updating) : m_guard(updating, true)
    {
        m_previous = QAccessible::installUpdateHandler(&Drop);
    }
    ~QuietLineEdit() { QAccessible::installUpdateHandler(m_previous); }
    QuietLineEdit(const QuietLineEdit&) = delete;
    QuietLineEdit& operator=(const QuietLineEdit&) = delete;

private:
    static void Drop(QAccessibleEvent*) {}
    QScopedValueRollback<bool> m_guard;
    QAccessible::UpdateHandler m_previous = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------
// Showing the text

void TMaskEdit::ShowPlain(bool painting)
{
    if (m_mask.IsMasked())
        return;
    const QString& all = m_plain.Text();
    const qsizetype n = all.size();
    const qsizetype caret = m_plain.Caret();
    const bool rtl = m_plain.RightToLeft();
    QLineEditPrivate* d = QLineEditPrivate::get(this);
    QuietLineEdit quiet(m_updating);
    // A plain field has no length limit but its own (MaxLength); the line
    // edit, which holds at most a stretch, is told it has none.
    if (maxLength() != std::numeric_limits<int>::max())
        setMaxLength(std::numeric_limits<int>::max());

    // The stretch shown last, in the text as it is now: grown or shrunk by
    // what was typed or removed in it. The line edit scrolls by pixels from
    // the left end of its whole text, and a stretch's pixels stand off from
    // those by the width of the text left of it (before it left to right,
    // after it right to left): kept while the text there is unchanged.
    const TPlainText::Unchanged unchanged = m_plain.TakeChanges();
    const bool shown = m_shownStart >= 0 && m_shownLength > 0;
    const qsizetype oldTail = m_shownTextLength - (m_shownStart + m_shownLength);
    const qsizetype delta = n - m_shownTextLength;
    const bool kept = shown && (rtl ? unchanged.tail >= oldTail : unchanged.head >= m_shownStart);
    // (Its end left to right, and its start right to left, matter only for
    // what is shown: the text beyond them fills it up to a whole stretch, so
    // that the view, which stays where it was till the next painting, still
    // has text under it after a part was removed.)
    const qsizetype oldLength = std::max(m_shownLength + delta, std::min(m_shownLength, kStretch));
    qsizetype oldFrom = rtl ? n - oldTail - oldLength : m_shownStart;
    qsizetype oldTo = rtl ? n - oldTail : m_shownStart + oldLength;
    oldFrom = std::clamp<qsizetype>(oldFrom, 0, n);
    oldTo = std::clamp<qsizetype>(oldTo, oldFrom, n);

    // A short text is shown whole; a long one keeps its stretch while the
    // caret is well inside it, else gets one around the caret. The line edit
    // scrolls to its caret only when it is painted: till then (a click and
    // the double click that follows, say) the old stretch stays, and the
    // new one is taken when the field is painted.
    qsizetype start = 0;
    qsizetype end = n;
    m_stretchDue = false;
    if (n > kShownWhole) {
        const qsizetype length = oldTo - oldFrom;
        const bool usable = kept && length >= kStretch / 2 && length <= 2 * kStretch;
        const bool inside = (oldFrom == 0 || caret >= oldFrom + kMargin) && (oldTo == n || caret <= oldTo - kMargin);
        if (usable && (inside || !painting)) {
            start = oldFrom;
            end = oldTo;
            m_stretchDue = !inside;
        } else {
            start = std::clamp<qsizetype>(caret - kStretch / 2, 0, n - kStretch);
            end = start + kStretch;
        }
        // Never inside a character made of two code units.
        if (start > 0 && all.at(start).isLowSurrogate())
            --start;
        if (end < n && all.at(end).isLowSurrogate())
            ++end;
    }

    // The stretch is laid out the way the whole text is; a text shown whole
    // finds its way itself, as in any line edit.
    const int direction = n > kShownWhole ? (rtl ? Qt::RightToLeft : Qt::LeftToRight) : Qt::LayoutDirectionAuto;
    if (direction != m_shownDirection) {
        d->control->setLayoutDirection(Qt::LayoutDirection(direction));
        m_shownDirection = direction;
    }

    const bool changed = m_plain.Revision() != m_shownRevision;
    const bool moved = shown && (start != oldFrom || end != oldTo || !kept);
    if (moved) {
        const int hscroll = d->hscroll;
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
        // The line edit's text stands 2 pixels in from each side.
        const int width = r.width() - 2 * 2;
        // A place well inside the new stretch (away from where it is cut,
        // where the layout of a text that runs both ways could differ), the
        // old stretch reaching to it where its cut end does not matter, and
        // the place in the old stretch nearest to it; how far apart those two
        // are in the whole text is laid out between them when they differ.
        const qsizetype margin = kMargin / 2;
        const qsizetype there = std::clamp(caret, std::min(start + margin, end), std::max(end - margin, start));
        if (rtl)
            oldFrom = std::max<qsizetype>(0, std::min(oldFrom, there - margin));
        else
            oldTo = std::min(n, std::max(oldTo, there + margin));
        const qsizetype nearest = std::clamp(there, oldFrom, oldTo);
        const qsizetype span = std::abs(there - nearest);
        if (kept && oldFrom < oldTo && oldTo - oldFrom <= 4 * kStretch && span <= 4 * kStretch) {
            setText(all.mid(oldFrom, oldTo - oldFrom));
            const qreal before = d->control->cursorToX(int(nearest - oldFrom));
            setText(all.mid(start, end - start));
            const qreal after = d->control->cursorToX(int(there - start));
            qreal between = 0;
            if (span > 0) {
                const qsizetype from = std::min(nearest, there);
                QTextLayout layout(m_plain.DisplayText(from, span), font());
                QTextOption option = layout.textOption();
                option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
                option.setFlags(QTextOption::IncludeTrailingSpaces);
                layout.setTextOption(option);
                layout.beginLayout();
                const QTextLine line = layout.createLine();
                layout.endLayout();
                between = line.cursorToX(int(nearest - from)) - line.cursorToX(int(there - from));
            }
            const qreal shift = after - before + between + m_scrollRemainder;
            int h = hscroll + qRound(shift);
            m_scrollRemainder = shift - qRound(shift);
            // The line edit's painting then makes the view follow the caret,
            // over the whole text. Over the stretch it does the same, except
            // where the view has gone past the stretch's right end and the
            // text goes on beyond it (the last character left to right, the
            // first right to left): the view follows the caret there as it
            // does inside a text that goes on.
            const bool rightEnd = rtl ? start == 0 : end == n;
            const int widthUsed = qRound(d->control->naturalTextWidth()) + 1;
            if (!rightEnd && h >= widthUsed) {
                const int cix = qRound(d->control->cursorToX(int(caret - start)));
                if (cix - h >= width)
                    h = cix - width + 1;
                else if (cix - h < 0)
                    h = cix;
            }
            d->hscroll = h;
        } else {
            // Far away, or the text left of the view changed: the caret
            // stands at the edge of the field it went out by, as when the
            // whole text scrolls.
            setText(all.mid(start, end - start));
            const int cix = qRound(d->control->cursorToX(int(caret - start)));
            const bool forward = caret >= oldTo;
            const bool rightwards = forward != rtl;
            d->hscroll = rightwards ? cix - width + 1 : cix;
            m_scrollRemainder = 0;
        }
    } else if (changed || start != m_shownStart || end - start != m_shownLength) {
        setText(start == 0 && end == n ? all : all.mid(start, end - start));
    }
    m_shownStart = start;
    m_shownLength = end - start;
    m_shownTextLength = n;
    m_shownRevision = m_plain.Revision();

    // The caret is shown inside the stretch (until a stretch that holds it is
    // due); the highlight as far as the stretch reaches.
    const int caretIn = int(std::clamp(caret, start, end) - start);
    if (m_plain.HasSelection()) {
        const qsizetype from = std::clamp(m_plain.SelStart(), start, end) - start;
        const qsizetype to = std::clamp(m_plain.SelEnd(), start, end) - start;
        // (After some redos the line edit keeps a highlight that the caret is
        // not at either end of; the caret is what is shown then.)
        if (from == to || (caretIn != from && caretIn != to))
            setCursorPosition(caretIn);
        else if (caretIn <= from)
            setSelection(int(to), int(from - to));
        else
            setSelection(int(from), int(to - from));
    } else {
        setCursorPosition(caretIn);
    }
}

void TMaskEdit::paintEvent(QPaintEvent* event)
{
    if (m_stretchDue && !m_mask.IsMasked())
        ShowPlain(true);
    QLineEdit::paintEvent(event);
}

void TMaskEdit::PlainOutsideChange(const QString& shown)
{
    // Something called the line edit's own functions: the stretch shown now
    // holds the text it was given, and the field takes that as the text set.
    QString all = m_plain.Text();
    const qsizetype from = ShownFrom();
    all.replace(from, std::min(m_shownLength, all.size() - from), shown);
    const qsizetype caret = from + cursorPosition();
    m_plain.SetText(all);
    m_plain.SetCursorPosition(caret);
    m_shownRevision = ~quint64(0);
    ShowPlain();
}

// ---------------------------------------------------------------------------
// What a screen reader is told, as the line edit tells it

void TMaskEdit::Inserted(qsizetype pos, const QString& text)
{
    QAccessibleTextInsertEvent event(this, int(pos), text);
    QAccessible::updateAccessibility(&event);
}

void TMaskEdit::Removed(qsizetype pos, const QString& text)
{
    QAccessibleTextRemoveEvent event(this, int(pos), text);
    QAccessible::updateAccessibility(&event);
}

void TMaskEdit::Replaced(const QString& before, const QString& after)
{
    const int caret = int(m_plain.Caret());
    if (before.isEmpty()) {
        QAccessibleTextInsertEvent event(this, 0, after);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    } else if (after.isEmpty()) {
        QAccessibleTextRemoveEvent event(this, 0, before);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, 0, before, after);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    }
}

void TMaskEdit::CaretMoved()
{
    // With a highlight the caret's place goes with the highlight's news.
    if (m_plain.HasSelection())
        return;
    QAccessibleTextCursorEvent event(this, int(m_plain.Caret()));
    QAccessible::updateAccessibility(&event);
}

void TMaskEdit::SelectionChanged()
{
    QAccessibleTextSelectionEvent event(this, int(m_plain.SelectionStart()), int(m_plain.SelectionEnd()));
    event.setCursorPosition(int(m_plain.Caret()));
    QAccessible::updateAccessibility(&event);
}

void TMaskEdit::CommitComposition()
{
    // The input method is asked to commit; what it commits arrives as an
    // input-method event of its own. The composition shown goes either way.
    QGuiApplication::inputMethod()->commit();
    QuietLineEdit quiet(m_updating);
    QLineEditPrivate::get(this)->control->commitPreedit();
}

// ---------------------------------------------------------------------------
// Keyboard

void TMaskEdit::PlainKey(QKeyEvent* event)
{
    TPlainText& t = m_plain;
    const QString text = event->text();
    // Alt or Meta with a character is the window's (a button's access key),
    // never typing.
    if ((event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !text.isEmpty() && text.at(0).isPrint()) {
        event->ignore();
        return;
    }

    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        QInputMethod* inputMethod = QGuiApplication::inputMethod();
        inputMethod->commit();
        if (!(inputMethodHints() & Qt::ImhMultiLine))
            inputMethod->hide();
        emit returnPressed();
        emit editingFinished();
        event->ignore();
        return;
    }

    const bool ltr = !t.RightToLeft() || t.Length() == 0;
    const bool windows = KeyboardScheme() == QPlatformTheme::WindowsKeyboardScheme;
    bool unknown = false;
    if (event == QKeySequence::Undo) {
        t.Undo();
    } else if (event == QKeySequence::Redo) {
        t.Redo();
    } else if (event == QKeySequence::SelectAll) {
        t.SelectAll();
    } else if (event == QKeySequence::Copy) {
        PlainCopy(QClipboard::Clipboard);
    } else if (event == QKeySequence::Paste) {
        QClipboard::Mode mode = QClipboard::Clipboard;
        if (KeyboardScheme() == QPlatformTheme::X11KeyboardScheme &&
            event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_Insert)
            mode = QClipboard::Selection;
        PlainPaste(mode);
    } else if (event == QKeySequence::Cut) {
        PlainCut();
    } else if (event == QKeySequence::DeleteEndOfLine) {
        t.SetSelection(t.Caret(), t.Length());
        PlainCopy(QClipboard::Clipboard);
        t.Del();
    } else if (event == QKeySequence::MoveToStartOfLine || event == QKeySequence::MoveToStartOfBlock) {
        t.Home(false);
    } else if (event == QKeySequence::MoveToEndOfLine || event == QKeySequence::MoveToEndOfBlock) {
        t.End(false);
    } else if (event == QKeySequence::SelectStartOfLine || event == QKeySequence::SelectStartOfBlock) {
        t.Home(true);
    } else if (event == QKeySequence::SelectEndOfLine || event == QKeySequence::SelectEndOfBlock) {
        t.End(true);
    } else if (event == QKeySequence::MoveToNextChar) {
        // Outside Windows a highlight is left at its end.
        if (t.HasSelection() && !windows)
            t.MoveCursor(t.SelectionEnd(), false);
        else
            t.CursorForward(false, ltr ? 1 : -1);
    } else if (event == QKeySequence::SelectNextChar) {
        t.CursorForward(true, ltr ? 1 : -1);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        if (t.HasSelection() && !windows)
            t.MoveCursor(t.SelectionStart(), false);
        else
            t.CursorForward(false, ltr ? -1 : 1);
    } else if (event == QKeySequence::SelectPreviousChar) {
        t.CursorForward(true, ltr ? -1 : 1);
    } else if (event == QKeySequence::MoveToNextWord) {
        ltr ? t.CursorWordForward(false) : t.CursorWordBackward(false);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        ltr ? t.CursorWordBackward(false) : t.CursorWordForward(false);
    } else if (event == QKeySequence::SelectNextWord) {
        ltr ? t.CursorWordForward(true) : t.CursorWordBackward(true);
    } else if (event == QKeySequence::SelectPreviousWord) {
        ltr ? t.CursorWordBackward(true) : t.CursorWordForward(true);
    } else if (event == QKeySequence::Delete) {
        t.Del();
    } else if (event == QKeySequence::DeleteEndOfWord) {
        // The highlight, stretched to the end of the word, goes (or the
        // character after the caret, when that stretches it to nothing).
        t.CursorWordForward(true);
        t.Del();
    } else if (event == QKeySequence::DeleteStartOfWord) {
        t.CursorWordBackward(true);
        if (t.HasSelection())
            t.Del();
    } else if (event == QKeySequence::DeleteCompleteLine) {
        t.SetSelection(0, t.Length());
        PlainCopy(QClipboard::Clipboard);
        t.Del();
    } else if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Backspace:
            t.CursorWordBackward(true);
            t.Del();
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // The line edit offers completions here; the field has none.
            break;
        default:
            unknown = true;
        }
    } else if (event->key() == Qt::Key_Backspace) {
        t.Backspace();
    } else {
        unknown = true;
    }

    if (unknown && AcceptableInput(event)) {
        t.Insert(text);
        event->accept();
    } else if (unknown) {
        event->ignore();
        return;
    } else {
        // Whatever is highlighted now is the window system's selection.
        if (SupportsSelection())
            PlainCopy(QClipboard::Selection);
        event->accept();
    }
    ShowPlain();
    QLineEditPrivate::get(this)->control->updateCursorBlinking();
}

// ---------------------------------------------------------------------------
// Input methods

void TMaskEdit::PlainInputMethod(QInputMethodEvent* event)
{
    if (isReadOnly()) {
        event->ignore();
        return;
    }
    // The change to the text is the field's; the composition in progress is
    // shown by the line edit, over the text it shows.
    TPlainText::InputMethodChange change;
    change.commit = event->commitString();
    change.preedit = event->preeditString();
    change.replacementStart = event->replacementStart();
    change.replacementLength = event->replacementLength();
    const qsizetype from = ShownFrom();
    QList<QInputMethodEvent::Attribute> shownAttributes;
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Selection) {
            change.hasSelection = true;
            change.selectionStart = from + a.start;
            change.selectionLength = a.length;
        } else {
            shownAttributes << a;
        }
    }
    m_plain.ApplyInputMethod(change);
    ShowPlain();
    {
        QuietLineEdit quiet(m_updating);
        QInputMethodEvent shown(event->preeditString(), shownAttributes);
        QLineEdit::inputMethodEvent(&shown);
    }
    event->accept();
}

// ---------------------------------------------------------------------------
// Clipboard

void TMaskEdit::PlainCopy(QClipboard::Mode mode) const
{
    const QString selected = m_plain.SelectedText();
    if (!selected.isEmpty())
        if (QClipboard* clipboard = Clipboard())
            clipboard->setText(selected, mode);
}

// Ctrl+V, Shift+Insert, the menu's paste and the middle button's. The
// clipboard is read through Platform::ClipboardText(), which waits for an
// owner that does not answer at most once, for a bounded time.
void TMaskEdit::PlainPaste(QClipboard::Mode mode)
{
    m_plain.Paste(Platform::ClipboardText(mode));
}

void TMaskEdit::PlainCut()
{
    if (!m_plain.HasSelection())
        return;
    PlainCopy(QClipboard::Clipboard);
    m_plain.Del();
}

QMenu* TMaskEdit::PlainContextMenu()
{
    // The line edit's own menu: its items, texts, keys and icons, each
    // command done on the whole text.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("qt_edit_menu"));
    QAction* action = popup->addAction(EditMenuText("&Undo", QKeySequence::Undo));
    action->setEnabled(m_plain.IsUndoAvailable());
    SetActionIcon(action, QStringLiteral("edit-undo"));
    connect(action, &QAction::triggered, this, [this] {
        if (hasFocus())
            QGuiApplication::inputMethod()->reset();
        m_plain.Undo();
        ShowPlain();
    });
    action = popup->addAction(EditMenuText("&Redo", QKeySequence::Redo));
    action->setEnabled(m_plain.IsRedoAvailable());
    SetActionIcon(action, QStringLiteral("edit-redo"));
    connect(action, &QAction::triggered, this, [this] {
        if (hasFocus())
            QGuiApplication::inputMethod()->reset();
        m_plain.Redo();
        ShowPlain();
    });
    popup->addSeparator();

    action = popup->addAction(EditMenuText("Cu&t", QKeySequence::Cut));
    action->setEnabled(m_plain.HasSelection());
    SetActionIcon(action, QStringLiteral("edit-cut"));
    connect(action, &QAction::triggered, this, [this] {
        PlainCut();
        ShowPlain();
    });
    action = popup->addAction(EditMenuText("&Copy", QKeySequence::Copy));
    action->setEnabled(m_plain.HasSelection());
    SetActionIcon(action, QStringLiteral("edit-copy"));
    connect(action, &QAction::triggered, this, [this] { PlainCopy(QClipboard::Clipboard); });
    action = popup->addAction(EditMenuText("&Paste", QKeySequence::Paste));
    // Only whether text is offered, not the text itself.
    action->setEnabled(Platform::ClipboardOffersText());
    SetActionIcon(action, QStringLiteral("edit-paste"));
    connect(action, &QAction::triggered, this, [this] {
        PlainPaste(QClipboard::Clipboard);
        ShowPlain();
    });
    action = popup->addAction(EditMenuText("Delete"));
    action->setEnabled(m_plain.Length() > 0 && m_plain.HasSelection());
    SetActionIcon(action, QStringLiteral("edit-delete"));
    connect(action, &QAction::triggered, this, [this] {
        m_plain.DeleteSelected();
        ShowPlain();
    });
    popup->addSeparator();

    action = popup->addAction(EditMenuText("Select All", QKeySequence::SelectAll));
    action->setEnabled(m_plain.Length() > 0 && !m_plain.AllSelected());
    SetActionIcon(action, QStringLiteral("edit-select-all"));
    connect(action, &QAction::triggered, this, [this] {
        m_plain.SelectAll();
        ShowPlain();
    });
    return popup;
}

// ---------------------------------------------------------------------------
// Focus

void TMaskEdit::PlainFocusIn(QFocusEvent* event)
{
    {
        // The line edit starts its caret blinking and takes note of a click.
        QuietLineEdit quiet(m_updating);
        QLineEdit::focusInEvent(event);
    }
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        if (!m_plain.HasSelection())
            m_plain.SelectAll();
        break;
    default:
        break;
    }
    ShowPlain();
}

void TMaskEdit::PlainFocusOut(QFocusEvent* event)
{
    // The highlight goes, except when the window or a menu only takes the
    // focus for a while.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        m_plain.Deselect();
    QuietLineEdit quiet(m_updating);
    ShowPlain();
    QLineEdit::focusOutEvent(event);
}

// ---------------------------------------------------------------------------
// Mouse

qsizetype TMaskEdit::PlainPositionAt(const QPoint& pos) const
{
    // The line edit knows where its characters are drawn; the stretch it shows
    // starts at ShownFrom() in the whole text.
    return ShownFrom() + std::clamp(const_cast<TMaskEdit*>(this)->cursorPositionAt(pos), 0, int(m_shownLength));
}

bool TMaskEdit::PlainMouseToInputMethod(QMouseEvent* event)
{
    // A click inside a composition in progress is the input method's.
    if (!m_plain.Composing())
        return false;
    const int at = cursorPositionAt(event->position().toPoint()) - cursorPosition();
    if (at < 0 || at > m_plain.Composition().size())
        return false;
    if (event->type() == QEvent::MouseButtonRelease)
        QGuiApplication::inputMethod()->invokeAction(QInputMethod::Click, at);
    return true;
}

void TMaskEdit::PlainMousePress(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_mousePressPos = p;
    if (PlainMouseToInputMethod(event))
        return;
    if (event->button() == Qt::RightButton)
        return;
    if (m_tripleClick.isActive() && (p - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance()) {
        m_plain.SelectAll();
        ShowPlain();
        return;
    }
    m_plain.MoveCursor(PlainPositionAt(p), event->modifiers() & Qt::ShiftModifier);
    ShowPlain();
}

void TMaskEdit::PlainMouseMove(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        // Dragging far enough down takes the highlight to the end, up to the
        // start.
        const int threshold = QGuiApplication::styleHints()->mouseQuickSelectionThreshold();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        if (threshold > 0 && p.y() > m_mousePressPos.y() + threshold) {
            rtl ? m_plain.Home(true) : m_plain.End(true);
        } else if (threshold > 0 && p.y() + threshold < m_mousePressPos.y()) {
            rtl ? m_plain.End(true) : m_plain.Home(true);
        } else if (m_plain.Composing()) {
            const qsizetype from = PlainPositionAt(m_mousePressPos);
            const qsizetype to = PlainPositionAt(p);
            if (from != to)
                m_plain.SetSelection(from, to - from);
        } else {
            m_plain.MoveCursor(PlainPositionAt(p), true);
        }
        ShowPlain();
    }
    PlainMouseToInputMethod(event);
}

void TMaskEdit::PlainMouseRelease(QMouseEvent* event)
{
    if (PlainMouseToInputMethod(event))
        return;
    // Where the window system has a selection of its own (X11), highlighted
    // text becomes it, and the middle button pastes it.
    if (SupportsSelection()) {
        if (event->button() == Qt::LeftButton) {
            PlainCopy(QClipboard::Selection);
        } else if (event->button() == Qt::MiddleButton) {
            m_plain.Deselect();
            PlainPaste(QClipboard::Selection);
            ShowPlain();
        }
    }
    // A click asks for the input method's panel (on a touch screen), unless
    // the click only brought the focus and the style asks for a second one.
    QLineEditPrivate* d = QLineEditPrivate::get(this);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        qApp->autoSipEnabled()) {
        const auto behaviour = QStyle::RequestSoftwareInputPanel(style()->styleHint(QStyle::SH_RequestSoftwareInputPanel));
        if (!d->clickCausedFocus || behaviour == QStyle::RSIP_OnMouseClick)
            QGuiApplication::inputMethod()->show();
    }
    d->clickCausedFocus = 0;
}

void TMaskEdit::PlainMouseDoubleClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        PlainMouseToInputMethod(event);
        return;
    }
    qsizetype position = PlainPositionAt(event->position().toPoint());
    if (m_plain.Composing()) {
        // The composition is committed first; the word is looked for in the
        // text as it then is.
        const qsizetype preeditPos = m_plain.Caret();
        const qsizetype inPreedit = position - preeditPos;
        const qsizetype preeditLength = m_plain.Composition().size();
        const qsizetype length = m_plain.Length();
        m_plain.MoveCursor(m_plain.Caret());
        const qsizetype sizeChange = m_plain.Length() - length;
        if (inPreedit >= 0 && inPreedit <= preeditLength)
            position = sizeChange == 0 ? -1 : std::clamp(position, preeditPos, preeditPos + sizeChange);
        else if (position > preeditPos)
            position += sizeChange - preeditLength;
    }
    if (position >= 0)
        m_plain.SelectWordAtPos(position);
    m_tripleClick.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    m_tripleClickPoint = event->position().toPoint();
    ShowPlain();
}

void TMaskEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_tripleClick.timerId())
        m_tripleClick.stop();
    else
        QLineEdit::timerEvent(event);
}

// ---------------------------------------------------------------------------
// What a screen reader may do

void TMaskEdit::PlainSetCursorPosition(qsizetype pos)
{
    m_plain.SetCursorPosition(pos);
    ShowPlain();
}

void TMaskEdit::PlainSetSelection(qsizetype start, qsizetype length)
{
    m_plain.SetSelection(start, length);
    ShowPlain();
}

void TMaskEdit::PlainDeselect()
{
    m_plain.Deselect();
    ShowPlain();
}

QRect TMaskEdit::PlainCharacterRect(qsizetype pos) const
{
    const qsizetype from = ShownFrom();
    if (pos < from || pos >= from + m_shownLength || pos >= m_plain.Length())
        return {};
    // From where the line edit draws its caret and how far the character is
    // from it in the text laid out.
    const QWidgetLineControl* control = QLineEditPrivate::get(const_cast<TMaskEdit*>(this))->control;
    const int caretX = cursorRect().x() + 5;
    const int x = caretX + qRound(control->cursorToX(int(pos - from))) - qRound(control->cursorToX(cursorPosition()));
    const int next = caretX + qRound(control->cursorToX(int(pos - from + 1))) - qRound(control->cursorToX(cursorPosition()));
    const QFontMetrics metrics(font());
    QRect r(std::min(x, next), cursorRect().y(), std::max(1, std::abs(next - x)), metrics.height());
    r.moveTopLeft(mapToGlobal(r.topLeft()));
    return r;
}
