#include "PlainText.h"

#include <algorithm>

namespace {

// The characters at which a word move stops as well as at spaces: the same
// set a line edit uses.
bool IsWordSeparator(QChar c)
{
    switch (c.unicode()) {
    case '.': case ',': case '?': case '!': case '@': case '#': case '$': case ':': case ';':
    case '-': case '<': case '>': case '[': case ']': case '(': case ')': case '{': case '}':
    case '=': case '/': case '+': case '%': case '&': case '^': case '*': case '\'': case '"':
    case '`': case '~': case '|': case '\\':
        return true;
    default:
        return false;
    }
}

bool IsMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// The code point that starts at `pos`, and its length in code units.
char32_t CodePointAt(const QString& s, qsizetype pos, int* units = nullptr)
{
    const char16_t c = s.at(pos).unicode();
    if (QChar::isHighSurrogate(c) && pos + 1 < s.size() && QChar::isLowSurrogate(s.at(pos + 1).unicode())) {
        if (units)
            *units = 2;
        return QChar::surrogateToUcs4(c, s.at(pos + 1).unicode());
    }
    if (units)
        *units = 1;
    return c;
}

} // namespace

// ---------------------------------------------------------------------------
// Positions

qsizetype TPlainText::Snap(qsizetype pos) const
{
    pos = std::clamp<qsizetype>(pos, 0, m_text.size());
    if (pos > 0 && pos < m_text.size() && m_text.at(pos).isLowSurrogate() && m_text.at(pos - 1).isHighSurrogate())
        --pos;
    return pos;
}

qsizetype TPlainText::NextPosition(qsizetype pos) const
{
    const qsizetype n = m_text.size();
    if (pos >= n)
        return n;
    int units = 1;
    CodePointAt(m_text, pos, &units);
    pos += units;
    // Combining marks belong to the character before them.
    while (pos < n) {
        const char32_t c = CodePointAt(m_text, pos, &units);
        if (!IsMark(c))
            break;
        pos += units;
    }
    return pos;
}

qsizetype TPlainText::PreviousPosition(qsizetype pos) const
{
    pos = std::min(pos, m_text.size());
    while (pos > 0) {
        --pos;
        if (pos > 0 && m_text.at(pos).isLowSurrogate() && m_text.at(pos - 1).isHighSurrogate())
            --pos;
        if (!IsMark(CodePointAt(m_text, pos)))
            break;
    }
    return pos;
}

qsizetype TPlainText::NextWord(qsizetype pos) const
{
    const qsizetype n = m_text.size();
    pos = std::clamp<qsizetype>(pos, 0, n);
    if (pos < n && IsWordSeparator(m_text.at(pos))) {
        while (pos < n && IsWordSeparator(m_text.at(pos)))
            ++pos;
    } else {
        while (pos < n && !m_text.at(pos).isSpace() && !IsWordSeparator(m_text.at(pos)))
            ++pos;
    }
    while (pos < n && m_text.at(pos).isSpace())
        ++pos;
    return Snap(pos);
}

qsizetype TPlainText::PreviousWord(qsizetype pos) const
{
    pos = std::clamp<qsizetype>(pos, 0, m_text.size());
    while (pos > 0 && m_text.at(pos - 1).isSpace())
        --pos;
    if (pos > 0 && IsWordSeparator(m_text.at(pos - 1))) {
        while (pos > 0 && IsWordSeparator(m_text.at(pos - 1)))
            --pos;
    } else {
        while (pos > 0 && !m_text.at(pos - 1).isSpace() && !IsWordSeparator(m_text.at(pos - 1)))
            --pos;
    }
    return Snap(pos);
}

// ---------------------------------------------------------------------------
// Text and highlight

void TPlainText::SetMaxLength(qsizetype length)
{
    m_maxLength = std::max<qsizetype>(length, 0);
}

void TPlainText::SetText(const QString& text)
{
    m_text = m_maxLength > 0 && text.size() > m_maxLength ? text.left(m_maxLength) : text;
    m_caret = m_anchor = Snap(m_text.size());
    ++m_revision;
    DropHistory();
}

void TPlainText::Select(qsizetype anchor, qsizetype caret)
{
    m_anchor = Snap(anchor);
    m_caret = Snap(caret);
}

void TPlainText::SelectWordAt(qsizetype pos)
{
    pos = Snap(pos);
    const qsizetype next = std::min(pos + 1, m_text.size());
    const qsizetype start = PreviousWord(next);
    qsizetype end = NextWord(start);
    while (end > pos && end > start && m_text.at(end - 1).isSpace())
        --end;
    Select(start, end);
}

void TPlainText::MoveCaret(Move move, bool extend)
{
    qsizetype to = m_caret;
    switch (move) {
    case Move::Left:
        // From the caret, whether a highlight is dropped or extended.
        to = PreviousPosition(m_caret);
        break;
    case Move::Right:
        to = NextPosition(m_caret);
        break;
    case Move::WordLeft:
        to = PreviousWord(m_caret);
        break;
    case Move::WordRight:
        to = NextWord(m_caret);
        break;
    case Move::Home:
        to = 0;
        break;
    case Move::End:
        to = m_text.size();
        break;
    }
    Select(extend ? m_anchor : to, to);
}

// ---------------------------------------------------------------------------
// Editing

bool TPlainText::Replace(qsizetype pos, qsizetype length, const QString& text, bool typing)
{
    if (length == 0 && text.isEmpty())
        return false;
    Step step;
    step.pos = pos;
    step.inserted = text;
    step.anchorBefore = m_anchor;
    step.caretBefore = m_caret;
    step.typing = typing;
    if (pos == 0 && length == m_text.size()) {
        // The whole text goes: no copy of it is made.
        step.removed = std::move(m_text);
        m_text = text;
    } else {
        step.removed = m_text.mid(pos, length);
        m_text.replace(pos, length, text);
    }
    m_caret = m_anchor = pos + text.size();
    ++m_revision;
    Record(std::move(step));
    return true;
}

bool TPlainText::Insert(const QString& text)
{
    QString fitting = text;
    if (m_maxLength > 0) {
        const qsizetype room = m_maxLength - (m_text.size() - (SelEnd() - SelStart()));
        if (room <= 0)
            return false;
        if (fitting.size() > room) {
            fitting.truncate(room);
            if (fitting.back().isHighSurrogate())
                fitting.chop(1);
        }
    }
    if (fitting.isEmpty() && !HasSelection())
        return false;
    const bool typing = !HasSelection() && fitting.size() <= 2;
    return Replace(SelStart(), SelEnd() - SelStart(), fitting, typing);
}

bool TPlainText::ReplaceRange(qsizetype pos, qsizetype length, const QString& text)
{
    pos = std::clamp<qsizetype>(pos, 0, m_text.size());
    length = std::clamp<qsizetype>(length, 0, m_text.size() - pos);
    return Replace(pos, length, text, false);
}

bool TPlainText::RemoveSelection()
{
    return HasSelection() && Replace(SelStart(), SelEnd() - SelStart(), QString(), false);
}

bool TPlainText::Backspace()
{
    if (HasSelection())
        return RemoveSelection();
    if (m_caret == 0)
        return false;
    // One code point back: a combining mark goes on its own.
    qsizetype from = m_caret - 1;
    if (from > 0 && m_text.at(from).isLowSurrogate() && m_text.at(from - 1).isHighSurrogate())
        --from;
    return Replace(from, m_caret - from, QString(), false);
}

bool TPlainText::Delete()
{
    if (HasSelection())
        return RemoveSelection();
    const qsizetype to = NextPosition(m_caret);
    return to > m_caret && Replace(m_caret, to - m_caret, QString(), false);
}

bool TPlainText::DeleteWordBack()
{
    Select(m_anchor, PreviousWord(m_caret));
    return RemoveSelection();
}

bool TPlainText::DeleteWordForward()
{
    Select(m_anchor, NextWord(m_caret));
    return RemoveSelection();
}

// ---------------------------------------------------------------------------
// History

void TPlainText::Record(Step step)
{
    for (const Step& s : m_redo)
        m_historySize -= s.removed.size() + s.inserted.size();
    m_redo.clear();
    if (step.typing && step.removed.isEmpty() && !m_undo.empty()) {
        Step& last = m_undo.back();
        // Characters typed one after another are undone together.
        if (last.typing && last.removed.isEmpty() && last.pos + last.inserted.size() == step.pos) {
            last.inserted += step.inserted;
            m_historySize += step.inserted.size();
            Trim();
            return;
        }
    }
    m_historySize += step.removed.size() + step.inserted.size();
    m_undo.push_back(std::move(step));
    Trim();
}

void TPlainText::Trim()
{
    // The oldest steps go first; the rest still undo in order.
    while ((m_historySize > kHistoryLimit || m_undo.size() > kHistorySteps) && !m_undo.empty()) {
        m_historySize -= m_undo.front().removed.size() + m_undo.front().inserted.size();
        m_undo.pop_front();
    }
    if (m_undo.empty() && m_redo.empty())
        DropHistory();
}

void TPlainText::DropHistory()
{
    std::deque<Step>().swap(m_undo);
    std::deque<Step>().swap(m_redo);
    m_historySize = 0;
}

bool TPlainText::Undo()
{
    if (m_undo.empty())
        return false;
    Step step = std::move(m_undo.back());
    m_undo.pop_back();
    m_text.replace(step.pos, step.inserted.size(), step.removed);
    Select(step.anchorBefore, step.caretBefore);
    ++m_revision;
    step.typing = false;
    m_redo.push_back(std::move(step));
    return true;
}

bool TPlainText::Redo()
{
    if (m_redo.empty())
        return false;
    Step step = std::move(m_redo.back());
    m_redo.pop_back();
    m_text.replace(step.pos, step.removed.size(), step.inserted);
    m_caret = m_anchor = step.pos + step.inserted.size();
    ++m_revision;
    m_undo.push_back(std::move(step));
    return true;
}
