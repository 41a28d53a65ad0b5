#include "MaskRules.h"

#include <algorithm>

namespace {

// Reads text character by character, a character being a code point: a
// surrogate pair is one character; a lone surrogate stands for itself.
class TCodePoints {
public:
    explicit TCodePoints(QStringView text) : m_text(text) {}
    bool AtEnd() const { return m_pos >= m_text.size(); }
    char32_t Next()
    {
        const QChar c = m_text.at(m_pos++);
        if (c.isHighSurrogate() && m_pos < m_text.size() && m_text.at(m_pos).isLowSurrogate())
            return QChar::surrogateToUcs4(c, m_text.at(m_pos++));
        return c.unicode();
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

} // namespace

TMaskParts TMaskParts::Parse(const QString& mask)
{
    TMaskParts parts;
    const qsizetype n = mask.size();
    const qsizetype tail = std::max<qsizetype>(0, n - 4);
    const QChar sep = QLatin1Char(';');

    const qsizetype last = mask.lastIndexOf(sep);
    if (last < tail) {
        parts.pattern = mask;
        return parts;
    }
    qsizetype first = -1;
    for (qsizetype i = last - 1; i >= tail; --i) {
        if (mask.at(i) == sep) {
            first = i;
            break;
        }
    }
    QString flag;
    QString blank;
    if (first >= 0) {
        parts.pattern = mask.left(first);
        flag = mask.mid(first + 1, last - first - 1);
        blank = mask.mid(last + 1);
    } else {
        parts.pattern = mask.left(last);
        flag = mask.mid(last + 1);
    }
    parts.saveLiterals = flag != QLatin1String("0");
    if (!blank.isEmpty())
        parts.blank = blank.at(0);
    return parts;
}

QChar TMaskRules::DateSeparatorOf(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QLatin1Char('/');
    return DateSeparatorOfFormat(locale.dateFormat(QLocale::ShortFormat));
}

QChar TMaskRules::DateSeparatorOfFormat(QStringView format)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted || c.isLetterOrNumber() || c.isSpace())
            continue;
        // Formatting and direction marks (U+200E, U+200F, U+061C) show
        // nothing; half a character outside the Basic Multilingual Plane
        // cannot stand alone.
        if (c.category() == QChar::Other_Format || c.isSurrogate())
            continue;
        return c;
    }
    return QLatin1Char('/');
}

TMaskRules::TMaskRules(const QString& mask, QChar dateSeparator)
{
    SetMask(mask, dateSeparator);
}

void TMaskRules::SetMask(const QString& mask, QChar dateSeparator)
{
    m_parts = TMaskParts::Parse(mask);
    m_separator = dateSeparator;
    m_digit.assign(static_cast<size_t>(m_parts.pattern.size()), false);
    for (qsizetype i = 0; i < m_parts.pattern.size(); ++i)
        m_digit[static_cast<size_t>(i)] = m_parts.pattern.at(i) == kDigit;
    m_display = EmptyDisplay();
    m_restore = m_display;
    m_edited = false;
    Place(0);
}

void TMaskRules::SetDateSeparator(QChar separator)
{
    m_separator = separator;
}

QString TMaskRules::EmptyDisplay() const
{
    QString d = m_parts.pattern;
    for (qsizetype i = 0; i < d.size(); ++i) {
        if (m_digit[static_cast<size_t>(i)])
            d[i] = m_parts.blank;
        else if (d.at(i) == kDateSeparator)
            d[i] = m_separator;
    }
    return d;
}

QString TMaskRules::Value() const
{
    QString v;
    v.reserve(m_display.size());
    for (int i = 0; i < Length(); ++i) {
        const QChar c = m_display.at(i);
        if (IsDigitPosition(i))
            v += c == m_parts.blank ? QLatin1Char(' ') : c;
        else if (m_parts.saveLiterals)
            v += c;
    }
    return v;
}

int TMaskRules::SelStart() const
{
    return std::min({m_anchor, m_caret, Length()});
}

int TMaskRules::SelLength() const
{
    const int lo = std::min(m_anchor, m_caret);
    if (lo >= Length())
        return 0;
    const int hi = std::min(std::max(m_anchor, m_caret) + 1, Length());
    return hi - lo;
}

void TMaskRules::Normalize()
{
    const int n = Length();
    m_anchor = std::clamp(m_anchor, 0, n);
    m_caret = std::clamp(m_caret, 0, n);
    const int len = SelLength();
    if (len == 0)
        m_anchor = m_caret = n;
    else if (len == 1)
        m_anchor = m_caret = SelStart();
}

int TMaskRules::Position() const
{
    return m_anchor == m_caret ? m_caret : SelStart();
}

int TMaskRules::NextDigit(int pos) const
{
    for (int i = std::max(pos + 1, 0); i < Length(); ++i)
        if (m_digit[static_cast<size_t>(i)])
            return i;
    return Length();
}

int TMaskRules::PrevDigit(int pos) const
{
    for (int i = std::min(pos, Length()) - 1; i >= 0; --i)
        if (m_digit[static_cast<size_t>(i)])
            return i;
    return -1;
}

int TMaskRules::FirstDigitFrom(int pos) const
{
    return NextDigit(pos - 1);
}

int TMaskRules::FirstLiteralAfter(int pos) const
{
    for (int i = std::max(pos + 1, 0); i < Length(); ++i)
        if (!m_digit[static_cast<size_t>(i)])
            return i;
    return Length();
}

TMaskRules::Result TMaskRules::SetText(QStringView value)
{
    Result r;
    QString d = EmptyDisplay();
    // The value's first characters, one more than the pattern has positions
    // (enough to tell whether it has the pattern's length).
    std::vector<char32_t> chars;
    for (TCodePoints it(value); !it.AtEnd() && chars.size() <= static_cast<size_t>(Length());)
        chars.push_back(it.Next());
    if (!m_parts.saveLiterals) {
        // The value holds only the digit positions, in order.
        size_t j = 0;
        for (int i = 0; i < Length() && j < chars.size(); ++i) {
            if (!IsDigitPosition(i))
                continue;
            const char32_t c = chars[j++];
            d[i] = IsAsciiDigit(c) ? QChar(char16_t(c)) : m_parts.blank;
        }
    } else if (chars.size() == static_cast<size_t>(Length())) {
        // A value as this field gives it: digit positions map one to one and the
        // literals stay the pattern's.
        for (int i = 0; i < Length(); ++i)
            if (IsDigitPosition(i) && IsAsciiDigit(chars[static_cast<size_t>(i)]))
                d[i] = QChar(chars[static_cast<size_t>(i)]);
    } else {
        Fit(d, 0, value);
    }
    if (d == m_display)
        return r;
    m_display = d;
    m_restore = d;
    m_edited = false;
    Place(0);
    r.changed = true;
    return r;
}

void TMaskRules::Enter()
{
    m_restore = m_display;
    m_edited = false;
}

void TMaskRules::SelectAll()
{
    m_anchor = 0;
    m_caret = Length();
    Normalize();
}

void TMaskRules::HighlightAt(int pos)
{
    Place(std::clamp(pos, 0, Length()));
}

void TMaskRules::ExtendTo(int pos)
{
    m_caret = std::clamp(pos, 0, Length());
    Normalize();
}

void TMaskRules::Blank(int i, Result& r)
{
    m_edited = true;
    if (IsDigitPosition(i) && m_display.at(i) != m_parts.blank) {
        m_display[i] = m_parts.blank;
        r.changed = true;
    }
}

void TMaskRules::Write(int i, QChar c, Result& r)
{
    m_edited = true;
    if (m_display.at(i) != c) {
        m_display[i] = c;
        r.changed = true;
    }
}

bool TMaskRules::BlankHighlight(Result& r)
{
    const int len = SelLength();
    if (len <= 1)
        return false;
    const int start = SelStart();
    for (int i = start; i < start + len; ++i)
        Blank(i, r);
    Place(FirstDigitFrom(start));
    return true;
}

TMaskRules::Result TMaskRules::Type(char32_t c)
{
    Result r;
    if (!IsMasked())
        return r;
    BlankHighlight(r);
    const int p = Position();
    if (p >= Length())
        return r;  // at the end: nothing more goes in
    if (IsLiteral(p)) {
        // A highlighted literal is written over with itself; the character is
        // dropped and the caret goes on to the next digit position.
        m_edited = true;
        Place(NextDigit(p));
        return r;
    }
    if (IsAsciiDigit(c)) {
        Write(p, QChar(char16_t(c)), r);
        Place(NextDigit(p));
        return r;
    }
    // The next literal typed at a digit position jumps past that literal.
    const int literal = FirstLiteralAfter(p);
    if (literal < Length() && m_display.at(literal).unicode() == c) {
        Place(literal + 1);
        return r;
    }
    r.beeped = true;
    return r;
}

TMaskRules::Result TMaskRules::TypeText(QStringView text)
{
    Result r;
    for (TCodePoints it(text); !it.AtEnd();) {
        if (SelLength() == 0)
            break;  // at the end every further character is ignored
        const Result one = Type(it.Next());
        r.beeped |= one.beeped;
        r.changed |= one.changed;
    }
    return r;
}

TMaskRules::Result TMaskRules::Press(Key key, bool shift)
{
    Result r;
    if (!IsMasked())
        return r;
    int target = m_caret;
    switch (key) {
    case Key::Left: {
        const int q = PrevDigit(m_caret);
        if (q >= 0)
            target = q;
        break;
    }
    case Key::Right:
        target = NextDigit(m_caret);
        break;
    case Key::Home:
        target = 0;
        break;
    case Key::End:
        target = Length();
        break;
    case Key::Up:
    case Key::Down:
    case Key::Enter:
        // Up and Down do nothing; Enter runs the completeness check, which the
        // patterns always pass.
        return r;
    case Key::Backspace: {
        if (BlankHighlight(r))
            return r;
        const int q = PrevDigit(Position());
        if (q >= 0) {
            Blank(q, r);
            Place(q);
        }
        return r;
    }
    case Key::Delete:
        if (!BlankHighlight(r) && IsDigitPosition(Position()))
            Blank(Position(), r);
        return r;
    case Key::Escape:
        if (m_edited) {
            r.changed = m_display != m_restore;
            m_display = m_restore;
            m_edited = false;
        }
        return r;
    }
    if (shift) {
        m_caret = target;
        Normalize();
    } else {
        Place(target);
    }
    return r;
}

int TMaskRules::Fit(QString& display, int from, QStringView text) const
{
    // Each step fills or passes one position, so only as much of `text` as the
    // pattern can hold is ever looked at.
    int pos = std::max(from, 0);
    TCodePoints it(text);
    char32_t c = 0;
    bool pending = false;  // c read but not yet placed
    while (pos < Length() && (pending || !it.AtEnd())) {
        if (!pending)
            c = it.Next();
        pending = false;
        if (IsLiteral(pos)) {
            // A literal in the text is taken as it stands; a missing one is put in.
            if (c != display.at(pos).unicode())
                pending = true;
        } else {
            display[pos] = IsAsciiDigit(c) ? QChar(char16_t(c)) : m_parts.blank;
        }
        ++pos;
    }
    return pos;
}

TMaskRules::Result TMaskRules::Paste(QStringView text)
{
    Result r;
    if (!IsMasked() || text.isEmpty())
        return r;
    const int from = SelStart();
    if (from >= Length())
        return r;
    const QString before = m_display;
    BlankHighlight(r);
    const int end = Fit(m_display, from, text);
    r.changed = m_display != before;
    Place(FirstDigitFrom(end));
    m_restore = m_display;
    m_edited = false;
    return r;
}

TMaskRules::Result TMaskRules::InputMethod(QStringView commit, int replacementStart, int replacementLength)
{
    Result r;
    if (!IsMasked() || (commit.isEmpty() && replacementLength <= 0 && replacementStart == 0))
        return r;
    BlankHighlight(r);
    // The stretch counts digit positions, the ones the input method's text
    // went into: the caret skips the literals, and so does the count. Its
    // numbers may be anything; the stretch stays within the pattern.
    std::vector<int> digits;
    for (int i = 0; i < Length(); ++i)
        if (IsDigitPosition(i))
            digits.push_back(i);
    const qint64 count = static_cast<qint64>(digits.size());
    const int caret = Position();
    const qint64 atCaret = std::lower_bound(digits.begin(), digits.end(), caret) - digits.begin();
    const qint64 from = std::clamp<qint64>(atCaret + replacementStart, 0, count);
    const qint64 to = std::clamp<qint64>(from + std::max(replacementLength, 0), from, count);
    for (qint64 k = from; k < to; ++k)
        Blank(digits[static_cast<size_t>(k)], r);
    Place(from < count ? digits[static_cast<size_t>(from)] : Length());
    const Result typed = TypeText(commit);
    r.beeped |= typed.beeped;
    r.changed |= typed.changed;
    return r;
}

TMaskRules::Result TMaskRules::Cut(QString* copied)
{
    Result r;
    const QString text = SelectedText();
    if (copied)
        *copied = text;
    if (text.isEmpty())
        return r;
    if (!BlankHighlight(r))
        Blank(Position(), r);
    return r;
}
