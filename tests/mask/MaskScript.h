// A small script language for driving TMaskRules in tests: characters are typed
// one by one (a character outside the Basic Multilingual Plane as one key, the
// way a keyboard sends it); braces name keys and actions.
//
//   {Tab}            entering the field from the keyboard (whole text highlighted)
//   {Left} {Right} {Home} {End} {Up} {Down}, with "S-" for Shift: {S-Left}
//   {BS} {Del} {Esc} {Enter}
//   {Click:n}        a click on character n
//   {Drag:n}         the pointer dragged to character n
//   {Paste:text}     pasting text ("}" cannot appear in it)
//   {Cut}            cutting; the copied text is kept as the last clipboard text
//   {Set:text} {Clear}
//   {IM:start,length,commit}  an input method replacing `length` characters
//                    from `start` (relative to the caret) with `commit`
#pragma once

#include "MaskRules.h"

#include <QString>

struct MaskScriptOutcome {
    int beeps = 0;
    QString clipboard;
    QString error;  // a script the runner does not understand
};

inline MaskScriptOutcome RunMaskScript(TMaskRules& mask, const QString& script)
{
    using K = TMaskRules::Key;
    MaskScriptOutcome out;
    auto count = [&out](const TMaskRules::Result& r) {
        if (r.beeped)
            ++out.beeps;
    };
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (c.isHighSurrogate() && i + 1 < script.size() && script.at(i + 1).isLowSurrogate()) {
            count(mask.TypeText(script.mid(i, 2)));
            ++i;
            continue;
        }
        if (c != QLatin1Char('{')) {
            count(mask.Type(c));
            continue;
        }
        const qsizetype close = script.indexOf(QLatin1Char('}'), i);
        if (close < 0) {
            out.error = QStringLiteral("unclosed brace");
            return out;
        }
        const QString token = script.mid(i + 1, close - i - 1);
        i = close;
        const qsizetype colon = token.indexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? token : token.left(colon);
        const QString arg = colon < 0 ? QString() : token.mid(colon + 1);
        const bool shift = name.startsWith(QLatin1String("S-"));
        const QString key = shift ? name.mid(2) : name;
        if (key == QLatin1String("Tab")) {
            mask.Enter();
            mask.SelectAll();
        } else if (key == QLatin1String("Left")) {
            count(mask.Press(K::Left, shift));
        } else if (key == QLatin1String("Right")) {
            count(mask.Press(K::Right, shift));
        } else if (key == QLatin1String("Home")) {
            count(mask.Press(K::Home, shift));
        } else if (key == QLatin1String("End")) {
            count(mask.Press(K::End, shift));
        } else if (key == QLatin1String("Up")) {
            count(mask.Press(K::Up, shift));
        } else if (key == QLatin1String("Down")) {
            count(mask.Press(K::Down, shift));
        } else if (key == QLatin1String("BS")) {
            count(mask.Press(K::Backspace));
        } else if (key == QLatin1String("Del")) {
            count(mask.Press(K::Delete));
        } else if (key == QLatin1String("Esc")) {
            count(mask.Press(K::Escape));
        } else if (key == QLatin1String("Enter")) {
            count(mask.Press(K::Enter));
        } else if (key == QLatin1String("Click")) {
            mask.HighlightAt(arg.toInt());
        } else if (key == QLatin1String("Drag")) {
            mask.ExtendTo(arg.toInt());
        } else if (key == QLatin1String("Paste")) {
            count(mask.Paste(arg));
        } else if (key == QLatin1String("Cut")) {
            count(mask.Cut(&out.clipboard));
        } else if (key == QLatin1String("Set")) {
            count(mask.SetText(arg));
        } else if (key == QLatin1String("Clear")) {
            count(mask.Clear());
        } else if (key == QLatin1String("IM")) {
            const QStringList parts = arg.split(QLatin1Char(','));
            if (parts.size() < 2) {
                out.error = QStringLiteral("{IM:start,length,commit} needs a start and a length");
                return out;
            }
            const QString commit = arg.section(QLatin1Char(','), 2);
            count(mask.InputMethod(commit, parts[0].toInt(), parts[1].toInt()));
        } else {
            out.error = QStringLiteral("unknown token {%1}").arg(token);
            return out;
        }
    }
    return out;
}
