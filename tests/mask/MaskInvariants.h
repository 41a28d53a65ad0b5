// What must hold of a mask after any input whatever.
#pragma once

#include "MaskRules.h"

#include <QString>

// Returns an empty string when every invariant holds, else what is broken.
// `literals` is the display the field had when built: its literal positions.
inline QString CheckMaskInvariants(const TMaskRules& m, const QString& literals)
{
    const QString& d = m.Display();
    const int n = m.Length();
    if (d.size() != n)
        return QStringLiteral("display length %1, pattern length %2").arg(d.size()).arg(n);
    const QChar blank = m.Parts().blank;
    QString expectedValue;
    for (int i = 0; i < n; ++i) {
        const QChar c = d.at(i);
        if (m.IsDigitPosition(i)) {
            if (c != blank && !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                return QStringLiteral("position %1 holds %2").arg(i).arg(c);
            expectedValue += c == blank ? QLatin1Char(' ') : c;
        } else {
            if (c != literals.at(i))
                return QStringLiteral("literal at %1 is %2, not %3").arg(i).arg(c).arg(literals.at(i));
            if (m.Parts().saveLiterals)
                expectedValue += c;
        }
    }
    if (m.Value() != expectedValue)
        return QStringLiteral("value \"%1\" for display \"%2\"").arg(m.Value(), d);
    if (m.Caret() < 0 || m.Caret() > n || m.Anchor() < 0 || m.Anchor() > n)
        return QStringLiteral("caret %1 anchor %2 outside 0..%3").arg(m.Caret()).arg(m.Anchor()).arg(n);
    if (m.SelStart() < 0 || m.SelLength() < 0 || m.SelStart() + m.SelLength() > n)
        return QStringLiteral("highlight %1+%2 outside the text").arg(m.SelStart()).arg(m.SelLength());
    // Overwrite mode: something is highlighted unless the caret is at the end.
    if (m.SelLength() == 0 && m.Caret() != n)
        return QStringLiteral("caret %1 with nothing highlighted").arg(m.Caret());
    if (m.RestoreText().size() != n)
        return QStringLiteral("Escape would restore \"%1\"").arg(m.RestoreText());
    if (!m.Complete())
        return QStringLiteral("completeness check failed");
    return {};
}
