// The editing state of a field without a mask: the whole text, the caret and
// the highlight, and a bounded undo history. No widget in it.
//
// The field's line edit shows only a stretch of the text around the caret
// (TMaskEdit::ShowPlain), so a text of many megabytes costs no more to show,
// blink a caret over or type into than a short one; every key, click and
// clipboard action works here on the whole text. The editing keys are those of
// an ordinary single-line text box in insert mode.
#pragma once

#include <QString>

#include <deque>

class TPlainText {
public:
    // What the caret can move by; the word moves stop where a line edit's do.
    enum class Move { Left, Right, WordLeft, WordRight, Home, End };

    const QString& Text() const { return m_text; }
    qsizetype Length() const { return m_text.size(); }
    // Grows by one with every change of the text.
    quint64 Revision() const { return m_revision; }

    qsizetype Caret() const { return m_caret; }
    qsizetype Anchor() const { return m_anchor; }
    qsizetype SelStart() const { return std::min(m_caret, m_anchor); }
    qsizetype SelEnd() const { return std::max(m_caret, m_anchor); }
    bool HasSelection() const { return m_caret != m_anchor; }
    QString SelectedText() const { return m_text.mid(SelStart(), SelEnd() - SelStart()); }

    // 0 means no limit.
    void SetMaxLength(qsizetype length);

    // Replaces the whole text: caret at the end, nothing highlighted, nothing
    // to undo (the history's memory is given back).
    void SetText(const QString& text);
    // Anchor and caret, each kept inside the text and off the middle of a
    // character made of two code units.
    void Select(qsizetype anchor, qsizetype caret);
    void SelectAll() { Select(0, m_text.size()); }
    // The word under a position, as a double click takes it.
    void SelectWordAt(qsizetype pos);
    void MoveCaret(Move move, bool extend);

    // Each returns whether the text changed.
    bool Insert(const QString& text);  // over the highlight, cut to the maximum length
    bool Backspace();
    bool Delete();
    bool DeleteWordBack();
    bool DeleteWordForward();
    bool RemoveSelection();
    // Any stretch of the text replaced, caret after the new text.
    bool ReplaceRange(qsizetype pos, qsizetype length, const QString& text);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    bool Undo();
    bool Redo();

    // Positions a caret can stand at: not between the two halves of a
    // surrogate pair, nor before a combining mark.
    qsizetype NextPosition(qsizetype pos) const;
    qsizetype PreviousPosition(qsizetype pos) const;
    qsizetype NextWord(qsizetype pos) const;
    qsizetype PreviousWord(qsizetype pos) const;

    // The most characters the history keeps, removed and inserted texts
    // together; older steps are forgotten first, and a step bigger than this
    // is not kept at all.
    static constexpr qsizetype kHistoryLimit = 4 * 1024 * 1024;
    // The most steps it keeps (each key that deletes is a step of its own).
    static constexpr size_t kHistorySteps = 1000;
    qsizetype HistorySize() const { return m_historySize; }

private:
    struct Step {
        qsizetype pos = 0;
        QString removed;
        QString inserted;
        qsizetype anchorBefore = 0;
        qsizetype caretBefore = 0;
        bool typing = false;
    };

    // Replaces `length` characters at `pos` with `text`, caret after it.
    bool Replace(qsizetype pos, qsizetype length, const QString& text, bool typing);
    void Record(Step step);
    void Trim();
    void DropHistory();
    qsizetype Snap(qsizetype pos) const;

    QString m_text;
    qsizetype m_caret = 0;
    qsizetype m_anchor = 0;
    qsizetype m_maxLength = 0;
    quint64 m_revision = 0;
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    qsizetype m_historySize = 0;
};
