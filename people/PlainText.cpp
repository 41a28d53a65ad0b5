/*
 * Keeps the text of an edit field with its caret, highlight and undo history, and works out where
 * the caret may stand. An edit such as Insert() starts an operation, takes out the highlighted
 * text, changes m_text and lets FinishChange() tell the observer. Each change of m_text is
 * followed by Changed(), which notes the untouched head and tail for TakeChanges() and the point
 * from which RightToLeft() has to look again. AddRecord() gathers edits into runs in m_history,
 * where m_undoState is the border between what can be undone and what can be redone. Positions
 * count UTF-16 code units, not characters.
 */
#include "PlainText.h"

#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype kNoLimit = std::numeric_limits<qsizetype>::max();

// Characters the line edit shows as spaces (so that no box is drawn for them);
// its caret and word moves see them as spaces too.
bool ShownAsSpace(char16_t c)
{
    // A tab is left out, so DisplayText() keeps it as it is; word moves still take it for a space,
    // through QChar::isSpace() in DisplaySpace().
    return (c < 0x20 && c != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
           c == QChar::ObjectReplacementCharacter;
}

// The characters at which a word move stops as well as at spaces.
bool IsWordSeparator(char16_t c)
{
    // The underscore is not among them, so a word move passes over "foo_bar" as one word.
    switch (c) {
    case '.': case ',': case '?': case '!': case '@': case '#': case '$': case ':': case ';':
    case '-': case '<': case '>': case '[': case ']': case '(': case ')': case '{': case '}':
    case '=': case '/': case '+': case '%': case '&': case '^': case '*': case '\'': case '"':
    case '`': case '~': case '|': case '\\':
        return true;
    default:
        return false;
    }
}

// A character after which the clusters of the text do not depend on anything
// before it: not part of a pair of regional indicators, an emoji sequence, a
// Hangul syllable or a mark, and no character that joins the next one to it.
bool StartsAfresh(char16_t c)
{
    // Half a pair says nothing about its character's category. A stretch made up of pairs
    // therefore offers no fresh start, and StretchStart() runs back to its floor.
    if (QChar::isSurrogate(c))
        return false;
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF))
        return false;
    // These three count as letters by category, so the switch below would let them through
    // although they join a neighbour.
    if (c == 0x0D4E || c == 0x0E33 || c == 0x0EB3)
        return false;
    switch (QChar::category(char32_t(c))) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Separator_Space:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
        return true;
    default:
        return false;
    }
}

// How QString::mid() counts a stretch that may start before 0.
qsizetype MidLength(qsizetype size, qsizetype pos, qsizetype length)
{
    // The part before 0 is cut off the length: size 10, pos -2 and length 5 give length 3 from
    // position 0, so 3.
    if (pos < 0) {
        length += pos;
        pos = 0;
    }
    if (pos >= size || length <= 0)
        return 0;
    return std::min(length, size - pos);
}

} // namespace

TPlainText::TPlainText()
{
    m_cursor = 0;
}

// ---------------------------------------------------------------------------
// Reading

QString TPlainText::SelectedText() const
{
    return HasSelection() ? m_text.mid(m_selstart, m_selend - m_selstart) : QString();
}

qsizetype TPlainText::SelectedLength() const
{
    // Gives the size SelectedText() would have without building the string, which matters when
    // millions of characters are highlighted.
    return HasSelection() ? MidLength(m_text.size(), m_selstart, m_selend - m_selstart) : 0;
}

void TPlainText::SetMaxLength(qsizetype length)
{
    m_maxLength = length > 0 ? length : 0;
    // Cutting goes through SetText(), so it also drops the undo history and the composition and
    // puts the caret at the end. A text that already fits keeps all of these.
    if (m_maxLength > 0 && m_text.size() > m_maxLength)
        SetText(m_text.left(m_maxLength));
}

void TPlainText::Changed(qsizetype pos, qsizetype inserted)
{
    // Must run after m_text has changed, as the tail is counted from the new size. Two characters
    // put into "abcdef" at 3 make the size 8, so head is 3 and tail 8 - 3 - 2 = 3. Taking the
    // minimum folds several changes into one span that covers them all.
    m_unchangedHead = std::min(m_unchangedHead, pos);
    m_unchangedTail = std::min(m_unchangedTail, m_text.size() - pos - inserted);
    m_directionChangedFrom = std::min(m_directionChangedFrom, pos);
}

TPlainText::Unchanged TPlainText::TakeChanges()
{
    // Each value is capped by itself, so head and tail may overlap: an unchanged text of 5
    // characters gives 5 and 5. A caller must not add them up as if they were separate parts.
    const Unchanged unchanged{std::min(m_unchangedHead, m_text.size()), std::min(m_unchangedTail, m_text.size())};
    m_unchangedHead = m_unchangedTail = std::numeric_limits<qsizetype>::max();
    return unchanged;
}

bool TPlainText::RightToLeft() const
{
    // As QString::isRightToLeft() finds it, looked for once per change of the
    // text, and only from where it changed: a text without letters would
    // otherwise be read to its end on every key.
    if (m_directionRevision == m_revision)
        return m_rightToLeft;
    // The revision and the change mark are taken over before the early return below, so that path
    // too leaves the answer valid for this revision.
    m_directionRevision = m_revision;
    const qsizetype changed = m_directionChangedFrom;
    m_directionChangedFrom = std::numeric_limits<qsizetype>::max();
    // With the settling character at 2 and one unit long, a change at 3 or later cannot matter.
    // After an isolate the answer hangs on text further on, so it has to be looked for again.
    if (m_settledLength > 0 && !m_settledByIsolate && changed >= m_settledAt + m_settledLength)
        return m_rightToLeft;
    // Nothing before here settles the direction, nor opens an isolate. (A
    // change just after half a character of two code units changes that
    // character.)
    qsizetype from = std::min(changed, m_settledAt);
    if (from > 0 && from <= m_text.size() && m_text.at(from - 1).isHighSurrogate())
        --from;
    // m_settledAt may be the size of an earlier, longer text, so it can lie past the present end.
    from = std::clamp<qsizetype>(from, 0, m_text.size());
    m_rightToLeft = false;
    m_settledByIsolate = false;
    // Stands if the loop finds nothing. In a text of ten digits the next key then starts looking
    // at 10, not at 0.
    m_settledAt = m_text.size();
    m_settledLength = 0;
    const qsizetype n = m_text.size();
    const char16_t* units = QStringView(m_text).utf16();
    for (qsizetype at = from; at < n;) {
        // (The common case read quickly: of ASCII only the letters are
        // strong, left to right.)
        if (units[at] < 0x80 && ((units[at] | 0x20) < 'a' || (units[at] | 0x20) > 'z')) {
            // Or-ing 0x20 folds capitals onto small letters: 'A' (0x41) becomes 0x61 and counts as
            // a letter, while '@' becomes 0x60 and '[' becomes 0x7B, just outside 'a' to 'z'.
            ++at;
            continue;
        }
        // (Half a character of two code units alone counts as a replacement
        // character, as QString reads it.)
        char32_t c = units[at];
        qsizetype length = 1;
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && at + 1 < n && QChar::isLowSurrogate(units[at + 1])) {
                c = QChar::surrogateToUcs4(char16_t(c), units[at + 1]);
                length = 2;
            } else {
                c = QChar::ReplacementCharacter;
            }
        }
        switch (QChar::direction(c)) {
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
            m_settledByIsolate = true;
            // Qt reads the rest from the isolate on, since what is inside an isolate must not
            // count. Nothing strong stands before it, so leaving out the start changes nothing.
            m_rightToLeft = QStringView(m_text).sliced(at).isRightToLeft();
            break;
        case QChar::DirL:
            break;
        case QChar::DirR:
        case QChar::DirAL:
            m_rightToLeft = true;
            break;
        default:
            // The continue goes on with the loop. The strong and isolate cases break out of the
            // switch instead and reach the lines below it, which note the place and stop the
            // search.
            at += length;
            continue;
        }
        m_settledAt = at;
        m_settledLength = length;
        break;
    }
    return m_rightToLeft;
}

QString TPlainText::DisplayText(qsizetype from, qsizetype length) const
{
    // Characters are swapped one for one, so an index into the result plus `from` is still an
    // index into m_text. The cursor searches below rely on this.
    QString s = m_text.mid(from, length);
    for (QChar& c : s)
        if (ShownAsSpace(c.unicode()))
            c = QChar(u' ');
    return s;
}

bool TPlainText::DisplaySpace(qsizetype pos) const
{
    // `pos` must be inside the text, so callers test the bounds before they call this.
    const char16_t c = m_text.at(pos).unicode();
    return ShownAsSpace(c) || QChar::isSpace(char32_t(c));
}

// ---------------------------------------------------------------------------
// Where the caret can stand

// Where a stretch reaching `reach` characters back from `pos` starts: at a
// character after which nothing earlier matters, looked for at most four
// reaches further back, else there.
qsizetype TPlainText::StretchStart(qsizetype pos, qsizetype reach) const
{
    // For pos 1000 and reach 64 the search begins at 936 and goes back no further than 936 - 256 =
    // 680, which bounds the cost however long the text is.
    qsizetype from = std::max<qsizetype>(0, pos - reach);
    const qsizetype floor = std::max<qsizetype>(0, from - 4 * reach);
    while (from > floor && !StartsAfresh(m_text.at(from).unicode()))
        --from;
    if (from > 0 && !StartsAfresh(m_text.at(from).unicode()))
        from = floor;
    return from;
}

// The text's clusters are found by the same text layout the line edit uses,
// over a stretch around the position: from a character after which nothing
// earlier matters, to far enough on that the answer lies inside the stretch.
qsizetype TPlainText::NextCursorPosition(qsizetype pos) const
{
    const qsizetype n = m_text.size();
    // At the end the position comes back unchanged, which Del() sees as zero characters to remove.
    if (pos < 0 || pos >= n)
        return pos;
    for (qsizetype reach = 64;; reach *= 2) {
        const qsizetype from = StretchStart(pos, reach);
        const qsizetype to = std::min(n, pos + reach);
        QTextLayout layout(DisplayText(from, to - from));
        // The layout counts from the start of the stretch, hence the subtraction going in and the
        // addition coming out.
        const qsizetype next = from + layout.nextCursorPosition(int(pos - from));
        // A result equal to `to` may be only the place where the stretch was cut, in the middle of
        // a cluster. It is believed only at the real end of the text; otherwise the reach is
        // doubled and the layout made again.
        if (next < to || to == n)
            return next;
    }
}

qsizetype TPlainText::PreviousCursorPosition(qsizetype pos) const
{
    const qsizetype n = m_text.size();
    if (pos <= 0 || pos > n)
        return pos;
    for (qsizetype reach = 64;; reach *= 2) {
        const qsizetype from = StretchStart(pos, reach);
        // Two units past `pos` are enough to hold a whole surrogate pair that begins there.
        const qsizetype to = std::min(n, pos + 2);
        QTextLayout layout(DisplayText(from, to - from));
        const qsizetype previous = from + layout.previousCursorPosition(int(pos - from));
        // The start of the stretch is always a cursor place for the layout, whether or not it is
        // one in the text. So it is accepted only when it is the start of the text.
        if (previous > from || from == 0)
            return previous;
    }
}

qsizetype TPlainText::NextWord(qsizetype pos) const
{
    const qsizetype n = m_text.size();
    if (pos < 0 || pos >= n)
        return pos;
    // Skips one run, of separators or of word characters, then the spaces after it. In "foo, bar"
    // the stops from 0 are 3 and then 5. Starting on a space, only the spaces are skipped.
    if (IsWordSeparator(m_text.at(pos).unicode())) {
        ++pos;
        while (pos < n && IsWordSeparator(m_text.at(pos).unicode()))
            ++pos;
    } else {
        while (pos < n && !DisplaySpace(pos) && !IsWordSeparator(m_text.at(pos).unicode()))
            ++pos;
    }
    while (pos < n && DisplaySpace(pos))
        ++pos;
    return pos;
}

qsizetype TPlainText::PreviousWord(qsizetype pos) const
{
    if (pos <= 0 || pos > m_text.size())
        return pos;
    // The spaces go first here, so the move ends at the start of a run: in "foo, bar" from 8 the
    // stops are 5, 3 and 0.
    while (pos > 0 && DisplaySpace(pos - 1))
        --pos;
    if (pos > 0 && IsWordSeparator(m_text.at(pos - 1).unicode())) {
        --pos;
        while (pos > 0 && IsWordSeparator(m_text.at(pos - 1).unicode()))
            --pos;
    } else {
        while (pos > 0 && !DisplaySpace(pos - 1) && !IsWordSeparator(m_text.at(pos - 1).unicode()))
            --pos;
    }
    return pos;
}

// ---------------------------------------------------------------------------
// Telling the field

void TPlainText::EmitCursorPositionChanged()
{
    if (m_cursor == m_lastCursorPos)
        return;
    // Stored before the call, so an observer that calls back in does not hear of the same place
    // twice. The starting value of -1 makes the first call tell even for a caret at 0.
    m_lastCursorPos = m_cursor;
    if (m_observer)
        m_observer->CaretMoved();
}

void TPlainText::FinishChange()
{
    m_textDirty = false;
    if (m_selDirty) {
        // The flag is cleared before the observer is called, so a change it makes in answer is
        // noted afresh. The highlight is told before the caret.
        m_selDirty = false;
        if (m_observer)
            m_observer->SelectionChanged();
    }
    EmitCursorPositionChanged();
}

void TPlainText::CommitPreedit()
{
    if (!Composing())
        return;
    // The composition is still in m_preedit while the observer commits it, and is cleared only
    // afterwards. With no observer it is simply dropped.
    if (m_observer)
        m_observer->CommitComposition();
    m_preedit.clear();
}

void TPlainText::InternalDeselect()
{
    // Keeps a mark already set: an operation may deselect twice, and the second time there is no
    // highlight left to see.
    m_selDirty = m_selDirty || m_selend > m_selstart;
    m_selstart = m_selend = 0;
}

// ---------------------------------------------------------------------------
// The history

void TPlainText::AddRecord(Kind kind, qsizetype pos, int step, const QString& chars, qsizetype selStart,
                           qsizetype selEnd)
{
    // Whatever could be redone is gone.
    while (m_history.size() > m_undoState) {
        m_historySize -= m_history.back().chars.size();
        m_history.pop_back();
    }
    // A separator is held back until a record follows it, so several Separate() calls in a row
    // leave one, and none stands at the start of the history.
    if (m_separator && m_undoState && m_history.back().kind != Kind::Separator) {
        // The line edit records the caret as it is when its record is added:
        // for typing, already after the first character.
        Run separator;
        separator.kind = Kind::Separator;
        separator.pos = kind == Kind::Insert ? pos + 1 : m_cursor;
        separator.selStart = m_selstart;
        separator.selEnd = m_selend;
        separator.operation = separator.lastOperation = m_operation;
        m_history.push_back(separator);
    }
    m_separator = false;

    // A step bigger than the whole history may hold is not kept, nor anything
    // before it (whose positions it would have moved).
    if (m_operation == m_droppedOperation)
        return;
    if (chars.size() > kHistoryLimit) {
        DropHistory();
        m_droppedOperation = m_operation;
        return;
    }

    if (!m_history.empty()) {
        Run& last = m_history.back();
        const qsizetype count = last.Count();
        // Inserts and removals pass the same fixed selection values each time, so these do not
        // keep a run of typing apart.
        const bool sameKind = last.kind == kind && kind != Kind::Separator && kind != Kind::SetSelection && !chars.isEmpty() &&
                              last.selStart == selStart && last.selEnd == selEnd;
        // A run of one character has no direction yet, so any step may follow it; a longer one
        // must go on the same way.
        if (sameKind && (count == 1 || last.step == step)) {
            // Typing "a" at 0 and "b" at 1 fits as 1 == 0 + 1, and the run becomes "ab" at 0.
            if (step > 0 && pos == last.pos + count) {
                last.chars += chars;
                last.step = 1;
                last.lastOperation = m_operation;
                m_historySize += chars.size();
                Trim();
                return;
            }
            // Backspacing at 3 and then at 2 fits as 2 == 3 - 1. `pos` stays 3, the highest place,
            // and the new character goes in front so that `chars` keeps the text's order.
            if (step < 0 && pos == last.pos - count) {
                last.chars.prepend(chars);
                last.step = -1;
                last.lastOperation = m_operation;
                m_historySize += chars.size();
                Trim();
                return;
            }
            // Del leaves the caret in place while later characters move up to it, so each one
            // removed belongs behind the last.
            if (step == 0 && pos == last.pos) {
                last.chars += chars;
                last.step = 0;
                last.lastOperation = m_operation;
                m_historySize += chars.size();
                Trim();
                return;
            }
        }
    }
    Run run;
    run.kind = kind;
    run.pos = pos;
    run.step = step;
    run.chars = chars;
    run.selStart = selStart;
    run.selEnd = selEnd;
    run.operation = run.lastOperation = m_operation;
    m_history.push_back(std::move(run));
    m_historySize += chars.size();
    m_undoState = m_history.size();
    Trim();
}

void TPlainText::Trim()
{
    m_undoState = m_history.size();
    if (m_historySize <= kHistoryLimit && m_history.size() <= kHistoryRuns)
        return;
    // The oldest steps go first, each whole.
    quint64 forgotten = 0;
    // Dropping one run can leave half a step behind. If a dropped run ended in operation 7, a
    // following run that began in 7 goes too, since undoing it alone would work on positions that
    // no longer fit.
    while (!m_history.empty() && (m_historySize > kHistoryLimit || m_history.size() > kHistoryRuns ||
                                  m_history.front().operation <= forgotten)) {
        // A run of typing counts as the present step if its latest character does, however old its
        // first one is. AddRecord() then keeps nothing more of this operation.
        if (m_history.front().lastOperation == m_operation) {
            // Only the step being made is left, and it is too big.
            DropHistory();
            m_droppedOperation = m_operation;
            return;
        }
        forgotten = std::max(forgotten, m_history.front().lastOperation);
        m_historySize -= m_history.front().chars.size();
        m_history.pop_front();
    }
    m_undoState = m_history.size();
}

void TPlainText::DropHistory()
{
    // Swapping with an empty deque gives the memory back, which clear() need not do.
    std::deque<Run>().swap(m_history);
    m_undoState = 0;
    m_historySize = 0;
}

void TPlainText::InternalUndo()
{
    if (!IsUndoAvailable())
        return;
    InternalDeselect();
    while (m_undoState > 0) {
        // m_undoState counts the records in effect, so it is lowered first and then points at the
        // one to take back.
        const Run& run = m_history[--m_undoState];
        const qsizetype k = run.Count();
        switch (run.kind) {
        case Kind::Insert:
            m_text.remove(run.pos, k);
            Changed(run.pos, 0);
            m_cursor = run.pos;
            break;
        case Kind::SetSelection:
            m_selstart = run.selStart;
            m_selend = run.selEnd;
            m_cursor = run.pos;
            break;
        case Kind::Remove:
        case Kind::RemoveSelection:
            // `pos` is the place of the last character, so the text goes in k - 1 earlier. Undoing
            // "cd" backspaced from "abcd" has pos 3 and k 2: it is inserted at 2 and the caret
            // goes to 4.
            m_text.insert(run.pos - (k - 1), run.chars);
            Changed(run.pos - (k - 1), k);
            m_cursor = run.pos + 1;
            break;
        case Kind::Delete:
        case Kind::DeleteSelection: {
            // Del has step 0 and its text starts at `pos`; a removed highlight has step -1 and
            // starts k - 1 earlier. Either way the caret goes to `pos`, not behind the text.
            const qsizetype at = run.step < 0 ? run.pos - (k - 1) : run.pos;
            m_text.insert(at, run.chars);
            Changed(at, k);
            m_cursor = run.pos;
            break;
        }
        case Kind::Separator:
            // Skips the test below, so a separator does not use up an undo of its own: the step
            // before it is taken back in the same call.
            continue;
        }
        if (m_undoState > 0) {
            // Text typed over a highlight is recorded as SetSelection, a selection removal and
            // Insert. Kinds from RemoveSelection up do not end the step, so one undo takes back
            // all three and stops at the separator before them.
            const Kind next = m_history[m_undoState - 1].kind;
            if (next != run.kind && next < Kind::RemoveSelection && (run.kind < Kind::RemoveSelection || next == Kind::Separator))
                break;
        }
    }
    TextChanged();
    EmitCursorPositionChanged();
}

void TPlainText::InternalRedo()
{
    if (!IsRedoAvailable())
        return;
    InternalDeselect();
    while (m_undoState < m_history.size()) {
        const Run& run = m_history[m_undoState++];
        const qsizetype k = run.Count();
        switch (run.kind) {
        case Kind::Insert:
            m_text.insert(run.pos, run.chars);
            Changed(run.pos, k);
            m_cursor = run.pos + k;
            break;
        case Kind::SetSelection:
        case Kind::Separator:
            m_selstart = run.selStart;
            m_selend = run.selEnd;
            // The line edit can put its caret one past the end here (a
            // record made while typing holds the caret after the first
            // character), and the next character typed after a space it
            // never had; the caret stays inside the text.
            m_cursor = std::min(run.pos, m_text.size());
            break;
        case Kind::Remove:
        case Kind::Delete:
        case Kind::RemoveSelection:
        case Kind::DeleteSelection: {
            const qsizetype at = run.step < 0 ? run.pos - (k - 1) : run.pos;
            m_text.remove(at, k);
            Changed(at, 0);
            // These records hold no highlight (the line edit takes their
            // placeholders for one, and goes on to read and remove text
            // before the start of its own).
            m_selstart = m_selend = 0;
            m_cursor = at;
            break;
        }
        }
        if (m_undoState < m_history.size()) {
            // A separator is redone together with the step before it and ends that step. With
            // "ab", a separator and "x" all undone, the first redo brings "ab" back and passes the
            // separator, and the second brings "x".
            const Kind next = m_history[m_undoState].kind;
            if (next != run.kind && run.kind < Kind::RemoveSelection && next != Kind::Separator &&
                (next < Kind::RemoveSelection || run.kind == Kind::Separator))
                break;
        }
    }
    TextChanged();
    EmitCursorPositionChanged();
}

// ---------------------------------------------------------------------------
// Changing the text

void TPlainText::InternalInsert(const QString& s)
{
    if (HasSelection())
        AddRecord(Kind::SetSelection, m_cursor, 0, QString(), m_selstart, m_selend);
    const qsizetype limit = m_maxLength > 0 ? m_maxLength : kNoLimit;
    // With a limit of 5 and 4 characters present, 1 remains and "xyz" goes in as "x". With nothing
    // remaining the method returns before the observer hears of it.
    const qsizetype remaining = limit - m_text.size();
    if (remaining == 0)
        return;
    if (m_observer)
        m_observer->Inserted(m_cursor, s);
    const QString part = remaining < 0 || remaining >= s.size() ? s : s.left(remaining);
    // (Into an empty field, the text itself is taken: a paste of 50 MB is
    // then not copied.)
    if (m_text.isEmpty())
        m_text = part;
    else
        m_text.insert(m_cursor, part);
    Changed(m_cursor, part.size());
    if (!part.isEmpty())
        AddRecord(Kind::Insert, m_cursor, 1, part, -1, -1);
    m_cursor += part.size();
    TextChanged();
}

void TPlainText::InternalDelete(bool wasBackspace)
{
    if (m_cursor >= m_text.size())
        return;
    if (HasSelection())
        AddRecord(Kind::SetSelection, m_cursor, 0, QString(), m_selstart, m_selend);
    // Takes one code unit at the caret, so callers call it once for each unit. The copy is made
    // first because both the record and the observer need it after or apart from the removal.
    const QString removed(m_text.at(m_cursor));
    // Remove puts the caret behind the character on undo and Delete puts it in front, which is
    // where each key found it.
    AddRecord(wasBackspace ? Kind::Remove : Kind::Delete, m_cursor, wasBackspace ? -1 : 0, removed, -1, -1);
    if (m_observer)
        m_observer->Removed(m_cursor, removed);
    m_text.remove(m_cursor, 1);
    Changed(m_cursor, 0);
    TextChanged();
}

void TPlainText::RemoveSelectedText()
{
    if (!(m_selstart < m_selend && m_selend <= m_text.size()))
        return;
    // Starts a new undo step. The highlight is recorded first, so undo reaches it last, when the
    // text it covers is back.
    Separate();
    AddRecord(Kind::SetSelection, m_cursor, 0, QString(), m_selstart, m_selend);
    if (m_selstart <= m_cursor && m_cursor < m_selend) {
        // The caret inside the highlight: recorded in two parts, so that undo
        // puts the caret back where it was.
        AddRecord(Kind::DeleteSelection, m_cursor, -1, m_text.mid(m_selstart, m_cursor - m_selstart + 1), -1, 1);
        // With "abcdef", highlight [1, 5) and caret 2, the first part is "bc" at 2 and the second
        // "de" at 5 - 2 + 1 - 2 = 2. Undo puts "de" in at 1, then "bc" at 1, and the caret ends at
        // 2.
        if (m_selend - 1 > m_cursor)
            AddRecord(Kind::DeleteSelection, m_selend - m_cursor + m_selstart - 2, -1,
                      m_text.mid(m_cursor + 1, m_selend - m_cursor - 1), -1, -1);
    } else {
        AddRecord(Kind::RemoveSelection, m_selend - 1, -1, m_text.mid(m_selstart, m_selend - m_selstart), -1, -1);
    }
    if (m_observer)
        m_observer->Removed(m_selstart, m_text.mid(m_selstart, m_selend - m_selstart));
    m_text.remove(m_selstart, m_selend - m_selstart);
    Changed(m_selstart, 0);
    // Only what was removed before the caret counts. With [2, 6) removed, a caret at 9 moves to 5
    // and one at 4 moves to 2.
    if (m_cursor > m_selstart)
        m_cursor -= std::min(m_cursor, m_selend) - m_selstart;
    InternalDeselect();
    TextChanged();
}

void TPlainText::InternalSetText(const QString& text)
{
    InternalDeselect();
    const QString before = m_text;
    m_text = text.isEmpty() || m_maxLength <= 0 ? text : text.left(m_maxLength);
    // What changed: all but the start and the end that stayed the same.
    const qsizetype shorter = std::min(before.size(), m_text.size());
    qsizetype head = 0;
    while (head < shorter && before.at(head) == m_text.at(head))
        ++head;
    qsizetype tail = 0;
    // The tail may not run into the head: from "aa" to "aaa" the head takes 2, the tail gets 0,
    // and one character at 2 counts as changed.
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == m_text.at(m_text.size() - 1 - tail))
        ++tail;
    Changed(head, m_text.size() - head - tail);
    // The records hold positions in the old text, so none can be undone on the new one.
    DropHistory();
    m_separator = false;
    m_cursor = m_text.size();
    ++m_revision;
    FinishChange();
    if (m_observer)
        m_observer->Replaced(before, text);
}

void TPlainText::SetText(const QString& text)
{
    BeginOperation();
    m_preedit.clear();
    InternalSetText(text);
}

void TPlainText::Insert(const QString& text)
{
    BeginOperation();
    RemoveSelectedText();
    InternalInsert(text);
    FinishChange();
}

void TPlainText::Paste(const QString& clip)
{
    // An empty clip still replaces a highlight, that is, removes it.
    if (clip.isEmpty() && !HasSelection())
        return;
    // A separator on each side keeps the pasted text from joining the typing before or after it,
    // so one undo takes back just the paste.
    Separate();
    Insert(clip);
    Separate();
}

void TPlainText::Backspace()
{
    BeginOperation();
    if (HasSelection()) {
        RemoveSelectedText();
    } else if (m_cursor) {
        --m_cursor;
        // Removes one code point, both halves if it is a pair, and not the whole cluster as Del()
        // does: a combining accent goes and its letter stays. The low half goes first, so the two
        // records follow each other backwards and join in one run.
        if (m_cursor > 0 && m_text.at(m_cursor).isLowSurrogate() && m_text.at(m_cursor - 1).isHighSurrogate()) {
            InternalDelete(true);
            --m_cursor;
        }
        InternalDelete(true);
    }
    FinishChange();
}

void TPlainText::Del()
{
    BeginOperation();
    if (HasSelection()) {
        RemoveSelectedText();
    } else {
        // The count is taken once, before the first removal. The caret does not move, so the units
        // of the cluster are removed one after another at the same place.
        for (qsizetype n = NextCursorPosition(m_cursor) - m_cursor; n > 0; --n)
            InternalDelete(false);
    }
    FinishChange();
}

void TPlainText::DeleteSelected()
{
    if (!HasSelection())
        return;
    BeginOperation();
    RemoveSelectedText();
    Separate();
    FinishChange();
}

void TPlainText::Undo()
{
    BeginOperation();
    InternalUndo();
    FinishChange();
}

void TPlainText::Redo()
{
    BeginOperation();
    InternalRedo();
    FinishChange();
}

// ---------------------------------------------------------------------------
// The caret and the highlight

void TPlainText::MoveCursor(qsizetype pos, bool mark)
{
    CommitPreedit();
    // A caret that moves ends the run, so text typed before and after the move is undone
    // separately.
    if (pos != m_cursor)
        Separate();
    if (mark) {
        // The end of the highlight away from the caret stays put. With [2, 5) and the caret at 5,
        // moving to 1 keeps 2 and gives [1, 2).
        qsizetype anchor;
        if (m_selend > m_selstart && m_cursor == m_selstart)
            anchor = m_selend;
        else if (m_selend > m_selstart && m_cursor == m_selend)
            anchor = m_selstart;
        else
            anchor = m_cursor;
        m_selstart = std::min(anchor, pos);
        m_selend = std::max(anchor, pos);
    } else {
        InternalDeselect();
    }
    m_cursor = pos;
    if (mark || m_selDirty) {
        m_selDirty = false;
        if (m_observer)
            m_observer->SelectionChanged();
    }
    EmitCursorPositionChanged();
}

void TPlainText::SetCursorPosition(qsizetype pos)
{
    // A place past the end is ignored, while a negative one becomes 0. MoveCursor() itself does no
    // such check.
    if (pos <= m_text.size())
        MoveCursor(std::max<qsizetype>(0, pos));
}

void TPlainText::SetSelection(qsizetype start, qsizetype length)
{
    CommitPreedit();
    if (start < 0 || start > m_text.size())
        return;
    // The sign of the length decides where the caret goes: start 5 and length -3 highlight [2, 5)
    // with the caret at 2. Asking again for what is already there tells the observer nothing.
    if (length > 0) {
        if (start == m_selstart && start + length == m_selend && m_cursor == m_selend)
            return;
        m_selstart = start;
        m_selend = std::min(start + length, m_text.size());
        m_cursor = m_selend;
    } else if (length < 0) {
        if (start == m_selend && start + length == m_selstart && m_cursor == m_selstart)
            return;
        m_selstart = std::max<qsizetype>(start + length, 0);
        m_selend = start;
        m_cursor = m_selstart;
    } else if (m_selstart != m_selend) {
        m_selstart = 0;
        m_selend = 0;
        m_cursor = start;
    } else {
        m_cursor = start;
        EmitCursorPositionChanged();
        return;
    }
    if (m_observer)
        m_observer->SelectionChanged();
    EmitCursorPositionChanged();
}

void TPlainText::Deselect()
{
    InternalDeselect();
    FinishChange();
}

void TPlainText::SelectAll()
{
    // Clearing the highlight first makes MoveCursor() take 0 as the fixed end, whatever was
    // highlighted before.
    m_selstart = m_selend = m_cursor = 0;
    MoveCursor(m_text.size(), true);
}

void TPlainText::SelectWordAtPos(qsizetype cursor)
{
    qsizetype next = cursor + 1;
    if (next > m_text.size())
        --next;
    // Starting one past `cursor` makes the character there part of the word looked for, even if it
    // is the word's first.
    const qsizetype c = PreviousWord(next);
    MoveCursor(c, false);
    qsizetype end = NextWord(c);
    // NextWord() also passes the spaces after the word, which are given back here: in "foo bar" at
    // 0 the end goes from 4 to 3.
    while (end > cursor && m_text.at(end - 1).isSpace())
        --end;
    MoveCursor(end, true);
}

void TPlainText::CursorForward(bool mark, int steps)
{
    qsizetype c = m_cursor;
    if (steps > 0) {
        // Steps past the end of the text leave the place as it is. The caret itself is moved once,
        // after the loop, so the observer hears of one move.
        while (steps--)
            c = NextCursorPosition(c);
    } else if (steps < 0) {
        while (steps++)
            c = PreviousCursorPosition(c);
    }
    MoveCursor(c, mark);
}

// ---------------------------------------------------------------------------
// Input methods

void TPlainText::ApplyInputMethod(const InputMethodChange& change)
{
    BeginOperation();
    // Compared with the old composition, so m_preedit must not be set before this.
    const bool gettingInput =
        !change.commit.isEmpty() || change.preedit != m_preedit || change.replacementLength > 0;
    if (gettingInput)
        RemoveSelectedText();

    qsizetype c = m_cursor;
    // Used only when nothing is committed: the caret moves back by the part replaced before it.
    // Caret 5, start -2 and length 2 give 5 - 2 = 3.
    if (change.replacementStart <= 0)
        c += change.commit.size() - std::min(-change.replacementStart, change.replacementLength);
    m_cursor = std::max<qsizetype>(0, m_cursor + change.replacementStart);
    m_cursor = std::min(m_cursor, m_text.size());

    if (change.replacementLength) {
        // The replaced text is made the highlight so that RemoveSelectedText() records it for undo
        // like any other removal.
        m_selstart = m_cursor;
        m_selend = std::min(m_selstart + change.replacementLength, m_text.size());
        RemoveSelectedText();
    }
    bool caretMoved = false;
    if (!change.commit.isEmpty()) {
        InternalInsert(change.commit);
        caretMoved = true;
    } else {
        m_cursor = std::clamp<qsizetype>(c, 0, m_text.size());
    }
    bool selectionChange = false;
    if (change.hasSelection) {
        m_cursor = std::clamp<qsizetype>(change.selectionStart + change.selectionLength, 0, m_text.size());
        if (change.selectionLength) {
            m_selstart = std::clamp<qsizetype>(change.selectionStart, 0, m_text.size());
            m_selend = m_cursor;
            // A negative length puts the caret at the lower end: start 6 and length -2 give caret
            // 4 and highlight [4, 6).
            if (m_selend < m_selstart)
                std::swap(m_selstart, m_selend);
            selectionChange = true;
        } else {
            selectionChange = m_selstart != m_selend;
            m_selstart = m_selend = 0;
        }
        caretMoved = true;
    }
    m_preedit = change.preedit;
    if (caretMoved)
        EmitCursorPositionChanged();
    // A caret already told above is not told again here, as EmitCursorPositionChanged() remembers
    // the last place.
    if (gettingInput)
        FinishChange();
    if (selectionChange && m_observer)
        m_observer->SelectionChanged();
}
