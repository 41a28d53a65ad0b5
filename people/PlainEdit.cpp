// The field without a mask: an ordinary single-line text box in insert mode
// with no length limit. Its text, caret, highlight and undo are kept whole in
// TPlainText; the line edit is given only the stretch of text around the
// caret, so that laying out, painting and blinking over it cost the same for
// a text of ten characters or ten million. Every key, click and clipboard
// action is done on the whole text and the stretch shown again.
#include "MaskEdit.h"

#include "platform/Clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyleHints>

#include <algorithm>

namespace {

// A text up to this length is shown whole; a longer one as a stretch of this
// length around the caret, moved once the caret comes within the margin of
// one of its ends. Both are far wider than any field.
constexpr qsizetype kShownLength = 1024;
constexpr qsizetype kShownMargin = 256;

} // namespace

void TMaskEdit::ShowPlain()
{
    const QString& all = m_plain.Text();
    const qsizetype n = all.size();
    const qsizetype caret = m_plain.Caret();
    qsizetype start = 0;
    qsizetype end = n;
    if (n > kShownLength) {
        start = std::max<qsizetype>(m_shownStart, 0);
        const bool nearStart = start > 0 && caret < start + kShownMargin;
        const bool nearEnd = start + kShownLength < n && caret > start + kShownLength - kShownMargin;
        if (nearStart || nearEnd || start + kShownLength > n)
            start = std::clamp<qsizetype>(caret - kShownLength / 2, 0, n - kShownLength);
        end = start + kShownLength;
        // Never between the two halves of a surrogate pair.
        if (start > 0 && all.at(start).isLowSurrogate())
            --start;
        if (end < n && all.at(end).isLowSurrogate())
            ++end;
    }

    QScopedValueRollback guard(m_updating, true);
    if (start != m_shownStart || end - start != m_shownLength || m_plain.Revision() != m_shownRevision) {
        m_shownStart = start;
        m_shownLength = end - start;
        m_shownRevision = m_plain.Revision();
        setText(start == 0 && end == n ? all : all.mid(start, end - start));
    }
    const int caretIn = int(caret - start);
    const int anchorIn = int(std::clamp<qsizetype>(m_plain.Anchor() - start, 0, end - start));
    if (anchorIn == caretIn)
        setCursorPosition(caretIn);
    else
        setSelection(anchorIn, caretIn - anchorIn);
}

// ---------------------------------------------------------------------------
// Keyboard

bool TMaskEdit::PlainKey(QKeyEvent* e)
{
    using M = TPlainText::Move;
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Alt with a key is the window's (a button's mnemonic), never typing.
    if (mods & (Qt::AltModifier | Qt::MetaModifier))
        return false;

    if (e == QKeySequence::Undo) {
        PlainUndo();
        return true;
    }
    if (e == QKeySequence::Redo) {
        m_plain.Redo();
    } else if (e == QKeySequence::SelectAll) {
        m_plain.SelectAll();
    } else if (e == QKeySequence::Copy) {
        PlainCopy();
    } else if (e == QKeySequence::Paste) {
        PlainPaste();
        return true;
    } else if (e == QKeySequence::Cut) {
        PlainCut();
        return true;
    } else if (e == QKeySequence::DeleteEndOfLine) {
        m_plain.Select(m_plain.Caret(), m_plain.Length());
        PlainCut();
        return true;
    } else if (e == QKeySequence::DeleteCompleteLine) {
        m_plain.SelectAll();
        PlainCut();
        return true;
    } else if (e == QKeySequence::MoveToStartOfLine || e == QKeySequence::MoveToStartOfBlock ||
               e == QKeySequence::MoveToStartOfDocument) {
        m_plain.MoveCaret(M::Home, false);
    } else if (e == QKeySequence::MoveToEndOfLine || e == QKeySequence::MoveToEndOfBlock ||
               e == QKeySequence::MoveToEndOfDocument) {
        m_plain.MoveCaret(M::End, false);
    } else if (e == QKeySequence::SelectStartOfLine || e == QKeySequence::SelectStartOfBlock ||
               e == QKeySequence::SelectStartOfDocument) {
        m_plain.MoveCaret(M::Home, true);
    } else if (e == QKeySequence::SelectEndOfLine || e == QKeySequence::SelectEndOfBlock ||
               e == QKeySequence::SelectEndOfDocument) {
        m_plain.MoveCaret(M::End, true);
    } else if (e == QKeySequence::MoveToNextChar) {
        m_plain.MoveCaret(M::Right, false);
    } else if (e == QKeySequence::MoveToPreviousChar) {
        m_plain.MoveCaret(M::Left, false);
    } else if (e == QKeySequence::SelectNextChar) {
        m_plain.MoveCaret(M::Right, true);
    } else if (e == QKeySequence::SelectPreviousChar) {
        m_plain.MoveCaret(M::Left, true);
    } else if (e == QKeySequence::MoveToNextWord) {
        m_plain.MoveCaret(M::WordRight, false);
    } else if (e == QKeySequence::MoveToPreviousWord) {
        m_plain.MoveCaret(M::WordLeft, false);
    } else if (e == QKeySequence::SelectNextWord) {
        m_plain.MoveCaret(M::WordRight, true);
    } else if (e == QKeySequence::SelectPreviousWord) {
        m_plain.MoveCaret(M::WordLeft, true);
    } else if (e == QKeySequence::Delete) {
        m_plain.Delete();
    } else if (e == QKeySequence::DeleteStartOfWord) {
        m_plain.DeleteWordBack();
    } else if (e == QKeySequence::DeleteEndOfWord) {
        m_plain.DeleteWordForward();
    } else if (e->key() == Qt::Key_Backspace && !(mods & Qt::ControlModifier)) {
        m_plain.Backspace();
    } else {
        // Anything else printable is typed; the rest (Enter, Escape, Up,
        // Down, function keys, other Ctrl keys) belongs to the window.
        const QString text = e->text();
        if ((mods & Qt::ControlModifier) || text.isEmpty() || !text.at(0).isPrint())
            return false;
        m_plain.Insert(text);
    }
    ShowPlain();
    return true;
}

void TMaskEdit::PlainInputMethod(QInputMethodEvent* event)
{
    // Committed text is typed; a composition in progress is not shown.
    if (!event->commitString().isEmpty()) {
        m_plain.Insert(event->commitString());
        ShowPlain();
    }
    event->accept();
}

// ---------------------------------------------------------------------------
// Clipboard and the context menu's commands

// Ctrl+V, Shift+Insert and the menu's paste. The clipboard is read through
// Platform::ClipboardText(), which waits for an owner that does not answer at
// most once, for a bounded time.
void TMaskEdit::PlainPaste()
{
    const QString text = Platform::ClipboardText();
    // An empty clipboard still replaces a highlight, as in any text box.
    if (!text.isEmpty() || m_plain.HasSelection())
        m_plain.Insert(text);
    ShowPlain();
}

void TMaskEdit::PlainCopy()
{
    if (!m_plain.HasSelection())
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_plain.SelectedText());
}

void TMaskEdit::PlainCut()
{
    if (!m_plain.HasSelection())
        return;
    PlainCopy();
    m_plain.RemoveSelection();
    ShowPlain();
}

void TMaskEdit::PlainUndo()
{
    m_plain.Undo();
    ShowPlain();
}

void TMaskEdit::PlainDelete()
{
    m_plain.RemoveSelection();
    ShowPlain();
}

void TMaskEdit::PlainSelectAll()
{
    m_plain.SelectAll();
    ShowPlain();
}

// ---------------------------------------------------------------------------
// Mouse

qsizetype TMaskEdit::PlainPositionAt(const QPoint& pos)
{
    // The line edit knows where its characters are drawn; the stretch it shows
    // starts at m_shownStart in the whole text.
    const int at = std::clamp(cursorPositionAt(pos), 0, int(m_shownLength));
    return std::max<qsizetype>(m_shownStart, 0) + at;
}

void TMaskEdit::PlainMousePress(QMouseEvent* event)
{
    event->accept();
    const QPoint p = event->position().toPoint();
    const qsizetype at = PlainPositionAt(p);
    // The middle button puts the caret where the window system's selection
    // is pasted on release; the right button keeps caret and highlight for
    // the context menu.
    if (event->button() == Qt::MiddleButton) {
        m_plain.Select(at, at);
        ShowPlain();
    }
    if (event->button() != Qt::LeftButton)
        return;
    const bool triple = m_tripleClick.isValid() &&
                        m_tripleClick.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
                        (p - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance();
    m_tripleClick.invalidate();
    if (triple) {
        // A third click highlights everything.
        m_plain.SelectAll();
        m_selecting = false;
    } else {
        m_plain.Select(event->modifiers() & Qt::ShiftModifier ? m_plain.Anchor() : at, at);
        m_selecting = true;
    }
    ShowPlain();
}

void TMaskEdit::PlainMouseMove(QMouseEvent* event)
{
    event->accept();
    if (!m_selecting)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        m_selecting = false;
        return;
    }
    // Dragging highlights from the press to the pointer; past the field's
    // edge the line edit scrolls on with it.
    m_plain.Select(m_plain.Anchor(), PlainPositionAt(event->position().toPoint()));
    ShowPlain();
}

void TMaskEdit::PlainMouseRelease(QMouseEvent* event)
{
    // Where the window system has a selection of its own (X11), text
    // highlighted by the mouse becomes it, and the middle button pastes it.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !clipboard->supportsSelection())
        return;
    if (event->button() == Qt::LeftButton && m_plain.HasSelection()) {
        clipboard->setText(m_plain.SelectedText(), QClipboard::Selection);
    } else if (event->button() == Qt::MiddleButton) {
        const QString text = Platform::ClipboardText(QClipboard::Selection);
        if (text.isEmpty())
            return;
        m_plain.Insert(text);
        ShowPlain();
    }
}

void TMaskEdit::PlainMouseDoubleClick(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The word under the pointer.
    m_plain.SelectWordAt(PlainPositionAt(event->position().toPoint()));
    m_selecting = false;
    m_tripleClick.start();
    m_tripleClickPoint = event->position().toPoint();
    ShowPlain();
}
