// The input mask of a masked field: pattern, literals and the editing rules.
//
// Everything here is plain data and string work; the field widget (MaskEdit.h)
// turns keys, clicks and the clipboard into calls on TMaskRules and shows its
// state. The state is the display (always the pattern's full length) and a
// highlight given by an anchor and a caret: in the ordinary state the two are
// equal and the one character at the caret is highlighted (overwrite mode);
// at the end of the text nothing is highlighted.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <vector>

// A mask string split into its three parts: "99/99/9999;1;_" is the pattern
// "99/99/9999", literals saved in the value, blank character "_". The ";"
// separators count only within the last four characters of the string.
struct TMaskParts {
    QString pattern;
    bool saveLiterals = true;
    QChar blank = QLatin1Char('_');

    static TMaskParts Parse(const QString& mask);
};

class TMaskRules {
public:
    // Pattern character of a digit position, and of the date-separator literal.
    static constexpr QChar kDigit = QLatin1Char('9');
    static constexpr QChar kDateSeparator = QLatin1Char('/');

    // The first visible character of the date separator of a locale's short
    // date format (formatting and direction marks passed over); "/" when it
    // cannot be read (the C locale, or no such character).
    static QChar DateSeparatorOf(const QLocale& locale);
    static QChar DateSeparatorOfFormat(QStringView format);

    enum class Key { Left, Right, Home, End, Up, Down, Backspace, Delete, Escape, Enter };

    // What an operation did: whether it refused something (the field beeps) and
    // whether the display changed.
    struct Result {
        bool beeped = false;
        bool changed = false;
    };

    TMaskRules() = default;
    explicit TMaskRules(const QString& mask, QChar dateSeparator = QLatin1Char('/'));

    // Applies a mask string: the display becomes the empty pattern. An empty
    // pattern means no mask.
    void SetMask(const QString& mask, QChar dateSeparator);
    // The separator that displays built from now on use; what is shown stays.
    void SetDateSeparator(QChar separator);
    QChar DateSeparator() const { return m_separator; }

    bool IsMasked() const { return !m_digit.empty(); }
    const TMaskParts& Parts() const { return m_parts; }
    int Length() const { return static_cast<int>(m_digit.size()); }
    bool IsDigitPosition(int i) const { return i >= 0 && i < Length() && m_digit[static_cast<size_t>(i)]; }
    // The pattern shown with nothing filled in, with the current separator.
    QString EmptyDisplay() const;

    const QString& Display() const { return m_display; }
    // The display with unfilled positions as spaces; without the literals when
    // the mask does not save them.
    QString Value() const;
    int Caret() const { return m_caret; }
    int Anchor() const { return m_anchor; }
    int SelStart() const;
    int SelLength() const;
    // The highlighted characters, as displayed.
    QString SelectedText() const { return m_display.mid(SelStart(), SelLength()); }

    // Escape's memory: the text on entering, clearing or pasting, and whether
    // the field was edited since.
    bool Edited() const { return m_edited; }
    const QString& RestoreText() const { return m_restore; }

    // Replaces the text with `value` fitted to the pattern (a value of the
    // pattern's length maps position by position; any other is fitted as a
    // paste is). When the display would not change, nothing at all is touched.
    // Otherwise the new text is what Escape returns to and the caret goes to
    // the start.
    Result SetText(QStringView value);
    // Setting the empty text.
    Result Clear() { return SetText({}); }

    // Entering the field: remembers the text for Escape.
    void Enter();
    // Checks that every required position is filled. The patterns have only
    // optional digit positions and literals, so this always passes.
    bool Complete() const { return true; }

    void SelectAll();
    // Highlights the character at `pos` (a click); `pos` at or past the end
    // puts the caret at the end.
    void HighlightAt(int pos);
    // Moves the caret end of the highlight to `pos`, the anchor staying (a drag).
    void ExtendTo(int pos);

    // Types one character, given as its code point: a character outside the
    // Basic Multilingual Plane is one character, as everywhere here.
    Result Type(char32_t c);
    Result Type(QChar c) { return Type(char32_t(c.unicode())); }
    // Types each character in turn; stops once nothing more can change.
    Result TypeText(QStringView text);
    Result Press(Key key, bool shift = false);
    Result Paste(QStringView text);
    // An input method's event: the `replacementLength` characters from
    // `replacementStart` (relative to the caret) are replaced with `commit`.
    // Within the mask the characters counted are digit positions (the caret
    // skips literals, and the input method's text went into digit positions):
    // those of the stretch are blanked, then `commit` is typed from the
    // stretch's first one; an empty `commit` leaves the caret there. A
    // highlight of several characters is blanked first, as typing does.
    Result InputMethod(QStringView commit, int replacementStart, int replacementLength);
    // Copies the highlight as displayed and blanks its digit positions.
    Result Cut(QString* copied);

private:
    bool IsLiteral(int i) const { return i >= 0 && i < Length() && !m_digit[static_cast<size_t>(i)]; }
    int NextDigit(int pos) const;        // first digit position after pos, or Length()
    int PrevDigit(int pos) const;        // last digit position before pos, or -1
    int FirstDigitFrom(int pos) const;   // first digit position at or after pos, or Length()
    int FirstLiteralAfter(int pos) const;
    // The single position the next character lands on: the highlighted one, or
    // Length() at the end.
    int Position() const;
    void Place(int caret) { m_anchor = m_caret = caret; Normalize(); }
    void Normalize();
    // Blanks the digit positions of a highlight of several characters and moves
    // to the first digit position at or after its start. Returns true when
    // there was such a highlight.
    bool BlankHighlight(Result& r);
    void Blank(int i, Result& r);
    void Write(int i, QChar c, Result& r);
    // Fits `text` to the pattern from `from` on, a character (code point) per
    // position; returns the position after the last one filled.
    int Fit(QString& display, int from, QStringView text) const;
    static bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

    TMaskParts m_parts;
    QChar m_separator = QLatin1Char('/');
    std::vector<bool> m_digit;  // per position: digit position or literal
    QString m_display;
    int m_anchor = 0;
    int m_caret = 0;
    QString m_restore;
    bool m_edited = false;
};
