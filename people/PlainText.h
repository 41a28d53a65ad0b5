// The editing state of a field without a mask: the whole text, the caret, the
// highlight and the undo history, kept the way Qt's own line edit keeps them,
// step for step, so that every key, click and undo gives what the standard text
// box gives. No widget in it: the field (PlainEdit.cpp) turns keys and clicks
// into these operations and shows the result.
//
// What differs from the line edit's own keeping, and why:
//   - the whole text is kept however long it is (no 32,767 limit), and the
//     positions a caret can stand at are found in a stretch of text around the
//     caret, never in the whole text, so a key costs the same in ten characters
//     or ten million;
//   - the undo history keeps a run of characters typed or removed together as
//     one record instead of one record a character, and is bounded in memory
//     (kHistoryLimit characters, kHistoryRuns records): older steps are
//     forgotten first, and a step bigger than the bound is not kept at all.
#pragma once

#include <QString>

#include <deque>
#include <limits>

class TPlainText {
public:
    // What the field hears of each change, at the moment and in the order the
    // line edit announces it to a screen reader.
    class Observer {
    public:
        virtual ~Observer() = default;
        // Text put in at `pos`, or taken out from `pos`.
        virtual void Inserted(qsizetype pos, const QString& text) = 0;
        virtual void Removed(qsizetype pos, const QString& text) = 0;
        // The whole text set anew (by the program or a screen reader).
        virtual void Replaced(const QString& before, const QString& after) = 0;
        // The caret moved (told once per change, after the text is updated).
        virtual void CaretMoved() = 0;
        virtual void SelectionChanged() = 0;
        // An input method's composition is to be committed now.
        virtual void CommitComposition() = 0;
    };

    TPlainText();
    void SetObserver(Observer* observer) { m_observer = observer; }

    const QString& Text() const { return m_text; }
    qsizetype Length() const { return m_text.size(); }
    // Grows with every change of the text.
    quint64 Revision() const { return m_revision; }
    // Where the text has changed since the last call: how much of its start
    // and of its end is as it was (all of it when nothing changed).
    struct Unchanged {
        qsizetype head;
        qsizetype tail;
    };
    Unchanged TakeChanges();

    qsizetype Caret() const { return m_cursor; }
    // The highlight as kept: [SelStart, SelEnd), meaningful when HasSelection().
    qsizetype SelStart() const { return m_selstart; }
    qsizetype SelEnd() const { return m_selend; }
    bool HasSelection() const { return !m_text.isEmpty() && m_selend > m_selstart; }
    // As the line edit answers them: -1 when nothing is highlighted.
    qsizetype SelectionStart() const { return HasSelection() ? m_selstart : -1; }
    qsizetype SelectionEnd() const { return HasSelection() ? m_selend : -1; }
    QString SelectedText() const;
    qsizetype SelectedLength() const;
    bool AllSelected() const { return !m_text.isEmpty() && m_selstart == 0 && m_selend == m_text.size(); }

    // 0 means no limit. A text longer than the new limit is cut to it.
    void SetMaxLength(qsizetype length);

    // Left to right or right to left, as the line edit lays the text out: by
    // its first strong character.
    bool RightToLeft() const;

    // An input method's composition in progress (shown by the field).
    bool Composing() const { return !m_preedit.isEmpty(); }
    const QString& Composition() const { return m_preedit; }
    void SetComposition(const QString& text) { m_preedit = text; }

    // The operations of the line edit, by the same names.
    void SetText(const QString& text);
    void Insert(const QString& text);
    void Paste(const QString& clip);
    void Backspace();
    void Del();
    void DeleteSelected();
    void Undo();
    void Redo();
    bool IsUndoAvailable() const { return m_undoState > 0; }
    bool IsRedoAvailable() const { return m_undoState < m_history.size(); }

    void MoveCursor(qsizetype pos, bool mark = false);
    void SetCursorPosition(qsizetype pos);
    void SetSelection(qsizetype start, qsizetype length);
    void Deselect();
    void SelectAll();
    void SelectWordAtPos(qsizetype pos);
    void Home(bool mark) { MoveCursor(0, mark); }
    void End(bool mark) { MoveCursor(m_text.size(), mark); }
    // Characters (whole clusters) forward (steps > 0) or back, in the text's order.
    void CursorForward(bool mark, int steps);
    void CursorWordForward(bool mark) { MoveCursor(NextWord(m_cursor), mark); }
    void CursorWordBackward(bool mark) { MoveCursor(PreviousWord(m_cursor), mark); }

    // What an input method's event does to the text: the replacement around
    // the caret, the committed text and a selection it asks for.
    struct InputMethodChange {
        QString commit;
        QString preedit;
        qsizetype replacementStart = 0;
        qsizetype replacementLength = 0;
        bool hasSelection = false;
        qsizetype selectionStart = 0;
        qsizetype selectionLength = 0;
    };
    void ApplyInputMethod(const InputMethodChange& change);

    // Where a caret can stand next to `pos`: after or before one whole
    // character as the text is shown (a cluster of code points), or at the
    // next or previous word as Ctrl with an arrow goes.
    qsizetype NextCursorPosition(qsizetype pos) const;
    qsizetype PreviousCursorPosition(qsizetype pos) const;
    qsizetype NextWord(qsizetype pos) const;
    qsizetype PreviousWord(qsizetype pos) const;
    // The text as the line edit lays it out (control characters shown as
    // spaces), from `from` for `length` characters.
    QString DisplayText(qsizetype from, qsizetype length) const;

    // The most characters the history keeps, and the most records.
    static constexpr qsizetype kHistoryLimit = 4 * 1024 * 1024;
    static constexpr size_t kHistoryRuns = 100000;
    qsizetype HistorySize() const { return m_historySize; }
    size_t HistoryRuns() const { return m_history.size(); }

private:
    // Where a stretch of text laid out to find a caret place near `pos` starts.
    qsizetype StretchStart(qsizetype pos, qsizetype reach) const;

    // The line edit's kinds of undo record, in its order (the order matters:
    // undo and redo group records by comparing kinds).
    enum class Kind : quint8 { Separator, Insert, Remove, Delete, RemoveSelection, DeleteSelection, SetSelection };
    // A run of records of one kind whose positions follow each other: `pos`
    // is the first record's, then each next one `step` further (+1 for
    // typing, 0 for Delete at one place, -1 for removing backwards). `chars`
    // holds the run's characters in the text's order.
    struct Run {
        Kind kind = Kind::Separator;
        qsizetype pos = 0;
        int step = 0;
        QString chars;
        qsizetype selStart = 0;
        qsizetype selEnd = 0;
        // The first and the last operation with records in the run.
        quint64 operation = 0;
        quint64 lastOperation = 0;
        qsizetype Count() const { return chars.isEmpty() ? 1 : chars.size(); }
    };

    void InternalSetText(const QString& text);
    void InternalInsert(const QString& text);
    void InternalDelete(bool wasBackspace);
    void RemoveSelectedText();
    void InternalDeselect();
    void InternalUndo();
    void InternalRedo();
    void FinishChange();
    void EmitCursorPositionChanged();
    void CommitPreedit();
    void Separate() { m_separator = true; }
    void TextChanged() { m_textDirty = true; ++m_revision; }
    // Notes that `inserted` characters now stand at `pos` in place of others.
    void Changed(qsizetype pos, qsizetype inserted);

    // Adds records as the line edit's addCommand does, one run at a time.
    void AddRecord(Kind kind, qsizetype pos, int step, const QString& chars, qsizetype selStart, qsizetype selEnd);
    void Trim();
    void DropHistory();
    // Starts a new user-level operation (for forgetting whole steps only).
    void BeginOperation() { ++m_operation; }

    bool DisplaySpace(qsizetype pos) const;

    QString m_text;
    QString m_preedit;
    qsizetype m_cursor = 0;
    qsizetype m_selstart = 0;
    qsizetype m_selend = 0;
    qsizetype m_lastCursorPos = -1;
    qsizetype m_maxLength = 0;
    bool m_separator = false;
    bool m_textDirty = false;
    bool m_selDirty = false;
    quint64 m_revision = 0;
    qsizetype m_unchangedHead = std::numeric_limits<qsizetype>::max();
    qsizetype m_unchangedTail = std::numeric_limits<qsizetype>::max();
    mutable quint64 m_directionRevision = ~quint64(0);
    mutable bool m_rightToLeft = false;
    // The text's direction is settled by its first strong character outside
    // any isolate: where the character that settled it stands (the text's
    // size when none did), its code units (0 when none did), whether it
    // opens an isolate (the character that settles it comes later then), and
    // where the text changed first since it was looked for.
    mutable qsizetype m_settledAt = 0;
    mutable qsizetype m_settledLength = 0;
    mutable bool m_settledByIsolate = false;
    mutable qsizetype m_directionChangedFrom = 0;

    std::deque<Run> m_history;
    size_t m_undoState = 0;
    qsizetype m_historySize = 0;
    quint64 m_operation = 0;
    // An operation whose records could not all be kept keeps none.
    quint64 m_droppedOperation = ~quint64(0);
    Observer* m_observer = nullptr;
};
