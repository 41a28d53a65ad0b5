// The plain field against Qt's own line edit, side by side: the same keys,
// mouse presses, input-method events, clipboard, context-menu commands and
// screen-reader calls go to a stock QLineEdit and to a TMaskEdit without a
// mask; after each one, everything the user or a screen reader can learn must
// be the same in both (see Compare()). Cases by kind, one table each, then a
// seeded random run over mixed texts short and long.
//
// The same test runs on the offscreen platform (the toolkit's Windows keyboard
// scheme, no selection of the window system) and on an X display (the X11
// scheme, and the primary selection), see CMakeLists.txt.
//
// Deliberate differences, not compared (deliberateDifferences() shows the
// first two):
//   - Alt (or Meta) with a character belongs to the window's buttons: the field
//     never types it; the stock box does.
//   - No length limit: the stock box stops at 32,767 characters; here it is
//     given no limit, as the field has none.
//   - The undo history is bounded in memory (TPlainText::kHistoryLimit): the
//     stock box keeps every step.
//   - The menu's texts are the toolkit's own in Brazilian Portuguese; both
//     boxes show them so here, through the program's translator.
//   - The context menu's "Colar" is offered whenever the clipboard offers text
//     (the field never waits for the text itself to open its menu); the stock
//     box fetches the text and offers it when it is not empty.
//   - No drops are accepted (no control of the program accepts any).
#include "Application.h"
#include "MaskEdit.h"
#include "PlainText.h"

#include <QAccessible>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QtTest>

#include <QtGui/private/qguiapplication_p.h>
#include <QtWidgets/private/qlineedit_p.h>
#include <QtWidgets/private/qwidgetlinecontrol_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <array>
#include <optional>
#include <limits>

namespace {

// What a screen reader was told, one line an event, per box.
QHash<QObject*, QStringList>* g_told = nullptr;

void Record(QAccessibleEvent* event)
{
    if (!g_told || !g_told->contains(event->object()))
        return;
    QString line;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        line = QStringLiteral("insert %1 \"%2\" caret %3").arg(e->changePosition()).arg(e->textInserted()).arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        line = QStringLiteral("remove %1 \"%2\" caret %3").arg(e->changePosition()).arg(e->textRemoved()).arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextUpdated: {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        line = QStringLiteral("update %1 \"%2\" -> \"%3\" caret %4")
                   .arg(e->changePosition())
                   .arg(e->textRemoved(), e->textInserted())
                   .arg(e->cursorPosition());
        break;
    }
    case QAccessible::TextCaretMoved:
        line = QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        line = QStringLiteral("selection %1-%2 caret %3").arg(e->selectionStart()).arg(e->selectionEnd()).arg(e->cursorPosition());
        break;
    }
    default:
        return;
    }
    (*g_told)[event->object()] << line;
}

// A string as it can be read in a report: characters beyond ASCII by their
// code points.
QString Escape(const QString& s)
{
    QString out;
    for (const char32_t c : s.toUcs4())
        out += c >= 0x20 && c < 0x7f ? QString(QChar(c)) : QStringLiteral("\\u{%1}").arg(uint(c), 0, 16);
    return out;
}

// A long string by its length and ends.
QString Shorten(const QString& s)
{
    static const bool whole = qEnvironmentVariableIsSet("LOJA_PLAIN_TRACE");
    if (s.size() <= 80 || whole)
        return Escape(s);
    return QStringLiteral("%1...(%2)...%3").arg(Escape(s.left(30))).arg(s.size()).arg(Escape(s.right(30)));
}

// Pieces of text a person might type or paste: Latin letters and accents (one
// code point and two), emoji alone and joined, flags, Hebrew and Arabic,
// Hangul made of jamo, marks that steer direction or join, a private-use
// character, spaces and punctuation.
const QStringList& Pieces()
{
    static const QStringList pieces{
        QStringLiteral("Maria"), QStringLiteral("da"), QStringLiteral("Silva"), QStringLiteral("rua"),
        QStringLiteral("S\u00e3o"), QStringLiteral("Jo\u00e3o"), QStringLiteral("a\u00e7\u00e3o"),
        QStringLiteral("e\u0301"), QStringLiteral("a\u0308\u0323"), QStringLiteral("\U0001F600"),
        QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), QStringLiteral("\U0001F1E7\U0001F1F7"),
        QStringLiteral("\U0001F1F5\U0001F1F9"), QStringLiteral("\u05e9\u05dc\u05d5\u05dd"),
        QStringLiteral("\u05e2\u05d5\u05dc\u05dd"), QStringLiteral("\u0645\u0631\u062d\u0628\u0627"),
        QStringLiteral("\u0633\u0644\u0627\u0645"), QStringLiteral("\u1100\u1161\u11a8"),
        QStringLiteral("\ud55c"), QStringLiteral("\u200f"), QStringLiteral("\u200d"), QStringLiteral("\ue000"),
        QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("."), QStringLiteral(","), QStringLiteral("-"),
        QStringLiteral("("), QStringLiteral(")"), QStringLiteral(";"), QStringLiteral("123"),
        QStringLiteral("@"), QStringLiteral("\u00a0"), QStringLiteral("\t"),
    };
    return pieces;
}

// The pieces written one way only: left to right (Latin, accents, emoji,
// Hangul) or right to left (Hebrew and Arabic), with spaces, digits and
// punctuation. A long text of one way is laid out alike in any stretch of it.
enum class Way { Both, LeftToRight, RightToLeft };

const QStringList& PiecesOf(Way way)
{
    static const auto select = [](bool rightToLeft) {
        QStringList chosen;
        for (const QString& p : Pieces()) {
            bool rtl = false;
            bool ltr = false;
            for (const char32_t c : p.toUcs4()) {
                const QChar::Direction d = QChar::direction(c);
                rtl = rtl || d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO || d == QChar::DirRLI;
                ltr = ltr || d == QChar::DirL;
            }
            // (A tab reaches to the next tab stop of the whole line, so it
            // too is left to the texts of both ways.)
            if ((rightToLeft ? !ltr : !rtl) && !p.contains(u'\t'))
                chosen << p;
        }
        return chosen;
    };
    static const QStringList leftToRight = select(false);
    static const QStringList rightToLeft = select(true);
    return way == Way::LeftToRight ? leftToRight : way == Way::RightToLeft ? rightToLeft : Pieces();
}

QString Mixed(QRandomGenerator& random, qsizetype length, Way way = Way::Both)
{
    const QStringList& pieces = PiecesOf(way);
    QString s;
    while (s.size() < length) {
        s += pieces.at(random.bounded(int(pieces.size())));
        if (random.bounded(3) == 0)
            s += QLatin1Char(' ');
    }
    return s;
}

// `unit` repeated to `length` characters.
QString Repeated(const QString& unit, qsizetype length)
{
    return unit.repeated(length / unit.size() + 1).left(length);
}

// Names and words, as a text pasted by mistake might be.
QString Words(qsizetype length)
{
    return Repeated(QStringLiteral("Maria da Silva, Rua das Flores 12; "), length);
}

QString Hebrew(qsizetype length)
{
    return Repeated(QStringLiteral("\u05de\u05e8\u05d9\u05d4 \u05db\u05d4\u05df, \u05e8\u05d7\u05d5\u05d1 12; "), length);
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QString text;
};

// A key by name: "Left", "CS-Home" (Ctrl+Shift+Home), "C-z", "A-x".
Key ParseKey(const QString& name)
{
    static const QHash<QString, Qt::Key> named{
        {QStringLiteral("Left"), Qt::Key_Left}, {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Up"), Qt::Key_Up}, {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Home"), Qt::Key_Home}, {QStringLiteral("End"), Qt::Key_End},
        {QStringLiteral("Bksp"), Qt::Key_Backspace}, {QStringLiteral("Del"), Qt::Key_Delete},
        {QStringLiteral("Ins"), Qt::Key_Insert}, {QStringLiteral("Enter"), Qt::Key_Return},
        {QStringLiteral("Esc"), Qt::Key_Escape}, {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("F2"), Qt::Key_F2}};
    Key k{Qt::Key_unknown, {}, {}};
    QString rest = name;
    const qsizetype dash = name.indexOf(u'-');
    if (dash > 0 && dash < name.size() - 1) {
        const QString mods = name.left(dash);
        if (mods.contains(u'C'))
            k.mods |= Qt::ControlModifier;
        if (mods.contains(u'S'))
            k.mods |= Qt::ShiftModifier;
        if (mods.contains(u'A'))
            k.mods |= Qt::AltModifier;
        rest = name.mid(dash + 1);
    }
    if (named.contains(rest)) {
        k.key = named.value(rest);
        if (k.key == Qt::Key_Backspace)
            k.text = QStringLiteral("\b");
        else if (k.key == Qt::Key_Delete)
            k.text = QStringLiteral("\x7f");
        else if (k.key == Qt::Key_Return)
            k.text = QStringLiteral("\r");
        else if (k.key == Qt::Key_Escape)
            k.text = QStringLiteral("\x1b");
        else if (k.key == Qt::Key_Tab)
            k.text = QStringLiteral("\t");
        return k;
    }
    // A letter: its key code, and the text the keyboard gives with the
    // modifiers held (a control character with Ctrl).
    const QChar c = rest.at(0);
    k.key = Qt::Key(c.toUpper().unicode());
    if (k.mods & Qt::ControlModifier)
        k.text = QString(QChar(c.toLower().unicode() - 'a' + 1));
    else
        k.text = (k.mods & Qt::ShiftModifier) ? QString(c.toUpper()) : QString(c);
    return k;
}

// A character typed: its key where it has one, and the character as text.
Key TypedKey(const QString& text)
{
    Key k{Qt::Key_unknown, {}, text};
    const QChar c = text.at(0);
    if (text.size() == 1 && c.unicode() < 0x80 && c.isLetterOrNumber())
        k.key = Qt::Key(c.toUpper().unicode());
    else if (text == QLatin1String(" "))
        k.key = Qt::Key_Space;
    if (text.size() == 1 && c.isUpper())
        k.mods = Qt::ShiftModifier;
    return k;
}

QString DescribeMenu(QMenu* menu)
{
    QStringList items;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator())
            items << QStringLiteral("--");
        else
            items << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)")) +
                         (a->menu() ? QStringLiteral(" >") : QString());
    }
    return items.join(QLatin1String(" | "));
}

QList<QAction*> Commands(QMenu* menu)
{
    QList<QAction*> commands;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->menu())
            commands << a;
    return commands;
}

} // namespace

class TestPlainVersusStock : public QObject {
    Q_OBJECT

private:
    QWidget* stockWindow = nullptr;
    QWidget* fieldWindow = nullptr;
    QLineEdit* stock = nullptr;
    TMaskEdit* field = nullptr;
    QHash<QObject*, QStringList> told;
    // The first difference found, and what led to it.
    QString difference;
    QStringList steps;
    bool longText = false;
    // Where a drag ended in the stock box, for the field's drag.
    QPoint dragSettled;
    // Whether the caret's place on screen is compared.
    bool compareScreen = true;
    // The stock box went into one of its known faults.
    bool stockFault = false;

    void Build()
    {
        delete stockWindow;
        delete fieldWindow;
        stockWindow = new QWidget;
        fieldWindow = new QWidget;
        for (QWidget* w : {stockWindow, fieldWindow}) {
            w->resize(200, 40);
            w->setAttribute(Qt::WA_DontShowOnScreen, false);
        }
        stock = new QLineEdit(stockWindow);
        stock->setMaxLength(std::numeric_limits<int>::max());
        field = new TMaskEdit(fieldWindow);
        for (QLineEdit* e : {stock, static_cast<QLineEdit*>(field)}) {
            e->setGeometry(10, 10, 121, 21);
            e->setFocus();
        }
        stockWindow->show();
        fieldWindow->show();
        told.clear();
        told[stock];
        told[field];
        g_told = &told;
        difference.clear();
        steps.clear();
    }

    void Start(const QString& text)
    {
        Build();
        stock->setText(text);
        field->SetText(text);
        longText = text.size() > TMaskEdit::kShownWhole;
        compareScreen = true;
        stockFault = false;
        Paint();
        told[stock].clear();
        told[field].clear();
    }

    void Paint()
    {
        // Where a line edit is scrolled to is settled when it is painted.
        stock->grab();
        field->grab();
    }

    // ------------------------------------------------------------------
    // What is compared

    struct State {
        QString text;
        int caret = 0;
        int selectionStart = -1;
        int selectionEnd = -1;
        QString selected;
        QString readerText;
        int readerLength = 0;
        int readerCaret = 0;
        int readerSelections = 0;
        int readerSelectionStart = 0;
        int readerSelectionEnd = 0;
        QString menu;
        int caretX = 0;
        QStringList told;
    };

    State StateOf(QLineEdit* e)
    {
        State s;
        if (e == stock) {
            s.text = stock->text();
            s.caret = stock->cursorPosition();
            s.selectionStart = stock->selectionStart();
            s.selectionEnd = stock->selectionEnd();
            s.selected = stock->selectedText();
        } else {
            const TPlainText& p = field->Plain();
            s.text = field->Text();
            s.caret = int(p.Caret());
            s.selectionStart = p.HasSelection() ? int(p.SelStart()) : -1;
            s.selected = p.SelectedText();
        }
        if (QAccessibleTextInterface* t = Reader(e)) {
            s.readerLength = t->characterCount();
            s.readerText = t->text(0, s.readerLength);
            s.readerCaret = t->cursorPosition();
            s.readerSelections = t->selectionCount();
            t->selection(0, &s.readerSelectionStart, &s.readerSelectionEnd);
        }
        s.menu = DescribeMenu(MenuOf(e).get());
        s.caretX = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        s.told = told.value(e);
        told[e].clear();
        return s;
    }

    void Differ(const QString& what, const QString& stockSays, const QString& fieldSays)
    {
        if (difference.isEmpty())
            difference = QStringLiteral("%1: stock %2, field %3; after [%4]")
                             .arg(what, Shorten(stockSays), Shorten(fieldSays),
                                  Escape(steps.mid(std::max<qsizetype>(0, steps.size() - 25)).join(QLatin1String(" | "))));
    }

    void Compare(const State& a, const State& b, const QString& clipA, const QString& clipB, const QString& selA,
                 const QString& selB)
    {
        const auto same = [this](const QString& what, const QString& x, const QString& y) {
            if (x != y)
                Differ(what, x, y);
        };
        same(QStringLiteral("text"), a.text, b.text);
        // The stock box's known faults: after
        // some redos it holds its caret past the end of its text, or a
        // highlight from before the start of it; a click left of right-to-left
        // text ending in spaces highlights past its end (or, double-clicked,
        // puts the caret there for a moment). The field keeps both inside its
        // text; the run goes on from a fresh start.
        static const QRegularExpression caretTold(QStringLiteral("caret (\\d+)"));
        bool toldPastEnd = false;
        for (const QString& line : a.told)
            for (const QRegularExpressionMatch& m : caretTold.globalMatch(line))
                toldPastEnd = toldPastEnd || m.captured(1).toInt() > a.text.size();
        if (a.caret > a.text.size() || a.selectionEnd > a.text.size() || toldPastEnd ||
            (!a.selected.isEmpty() && a.selectionStart < 0)) {
            stockFault = true;
            return;
        }
        same(QStringLiteral("caret"), QString::number(a.caret), QString::number(b.caret));
        same(QStringLiteral("highlight start"), QString::number(a.selectionStart), QString::number(b.selectionStart));
        same(QStringLiteral("highlighted text"), a.selected, b.selected);
        same(QStringLiteral("clipboard"), clipA, clipB);
        same(QStringLiteral("selection of the window system"), selA, selB);
        same(QStringLiteral("reader's text"), a.readerText, b.readerText);
        same(QStringLiteral("reader's length"), QString::number(a.readerLength), QString::number(b.readerLength));
        same(QStringLiteral("reader's caret"), QString::number(a.readerCaret), QString::number(b.readerCaret));
        same(QStringLiteral("reader's highlights"),
             QStringLiteral("%1: %2-%3").arg(a.readerSelections).arg(a.readerSelectionStart).arg(a.readerSelectionEnd),
             QStringLiteral("%1: %2-%3").arg(b.readerSelections).arg(b.readerSelectionStart).arg(b.readerSelectionEnd));
        same(QStringLiteral("what the reader was told"), a.told.join(QLatin1String("; ")), b.told.join(QLatin1String("; ")));
        // (LOJA_PLAIN_NO_MENU=1 leaves the menu out, to count the other
        // differences of a field whose menu differs at every step.)
        static const bool menus = !qEnvironmentVariableIsSet("LOJA_PLAIN_NO_MENU");
        if (menus)
            same(QStringLiteral("context menu"), a.menu, b.menu);
        // On screen: where the caret is drawn. A long text is laid out in a
        // stretch, whose pixels may round apart: the caret's place by one, the
        // view by one more. After a change that
        // removed text beyond the stretch shown the stock box may scroll its
        // caret out of sight; the field keeps it in sight (and the run goes
        // on from a fresh start).
        const auto inSight = [this](int x) { return x + 5 >= 0 && x + 5 <= stock->width(); };
        if (compareScreen && longText && !inSight(a.caretX) && inSight(b.caretX)) {
            stockFault = true;
            return;
        }
        if (compareScreen && std::abs(a.caretX - b.caretX) > (longText ? 2 : 0)) {
            Differ(QStringLiteral("caret on screen"), QString::number(a.caretX), QString::number(b.caretX));
        }
    }

    // ------------------------------------------------------------------
    // Doing the same to both

    // The middle of the stock box's run of pixels that take the caret to the
    // same place as the given point, or of the nearest run wide enough: the
    // two views are less than a pixel apart, so two pixels in from either
    // end of a run both take the caret to the same place.
    QPoint Settled(const QPoint& p) const
    {
        const auto posAt = [this, &p](int x) { return stock->cursorPositionAt(QPoint(x, p.y())); };
        QPoint best = p;
        int bestDistance = std::numeric_limits<int>::max();
        for (int x = 0; x < stock->width();) {
            const int pos = posAt(x);
            int to = x;
            while (to + 1 < stock->width() && posAt(to + 1) == pos)
                ++to;
            const int distance = p.x() < x ? x - p.x() : p.x() > to ? p.x() - to : 0;
            if (to - x >= 4 && distance < bestDistance) {
                bestDistance = distance;
                best = QPoint((x + to) / 2, p.y());
            }
            x = to + 1;
        }
        return best;
    }

    std::optional<QPoint> ClickPoint(int n)
    {
        struct Run {
            int from, to, pos;
        };
        QList<Run> runs;
        const int y = stock->height() / 2;
        for (int x = 0; x < stock->width(); ++x) {
            const int pos = stock->cursorPositionAt(QPoint(x, y));
            if (!runs.isEmpty() && runs.last().pos == pos)
                runs.last().to = x;
            else
                runs << Run{x, x, pos};
        }
        // In a long text the two views may round two pixels apart (and in a
        // cluster of emoji the line edit's own mapping jumps about), so there
        // the place must also be the same one in the field.
        const int least = longText ? 6 : 2;
        QList<Run> wide;
        for (const Run& r : runs) {
            const int x = (r.from + r.to) / 2;
            if (r.to - r.from >= least &&
                (!longText || field->PlainPositionAt(QPoint(x, y)) == qsizetype(r.pos)))
                wide << r;
        }
        if (wide.isEmpty())
            return std::nullopt;
        const Run& r = wide.at(((n % wide.size()) + wide.size()) % wide.size());
        return QPoint((r.from + r.to) / 2, y);
    }

    void Mouse(QLineEdit* e, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint at,
               Qt::KeyboardModifiers mods = {})
    {
        QMouseEvent event(type, QPointF(at), e->mapToGlobal(QPointF(at)), button, buttons, mods);
        QApplication::sendEvent(e, &event);
    }

    void Click(QLineEdit* e, QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        Mouse(e, QEvent::MouseButtonPress, button, button, at, mods);
        Mouse(e, QEvent::MouseButtonRelease, button, Qt::NoButton, at, mods);
    }

    void DoubleClick(QLineEdit* e, QPoint at)
    {
        Click(e, at);
        Mouse(e, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
        Mouse(e, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    }

    static void SendKey(QLineEdit* e, const Key& k)
    {
        QTest::sendKeyEvent(QTest::Press, e, k.key, k.text, k.mods);
        QTest::sendKeyEvent(QTest::Release, e, k.key, k.text, k.mods);
    }

    static void InputMethod(QLineEdit* e, const QString& preedit, const QString& commit, int from = 0, int length = 0)
    {
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit, from, length);
        QApplication::sendEvent(e, &event);
    }

    static QAccessibleTextInterface* Reader(QLineEdit* e)
    {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(e);
        return i ? i->textInterface() : nullptr;
    }

    // The context menu of one of the two boxes, as it would open now.
    std::unique_ptr<QMenu> MenuOf(QLineEdit* e) const
    {
        return std::unique_ptr<QMenu>(e == stock ? stock->createStandardContextMenu() : field->CreateContextMenu());
    }

    static QAccessibleEditableTextInterface* Editor(QLineEdit* e)
    {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(e);
        return i ? i->editableTextInterface() : nullptr;
    }

    // A mouse step names places by the stretches of pixels of the stock box
    // as it is before the step; both boxes get the same points.
    QString Resolve(const QString& step)
    {
        const QStringList parts = step.split(u':');
        static const QStringList mouse{"click", "sclick", "mclick", "dclick", "tclick", "drag", "dcdrag"};
        if (parts.size() < 2 || !mouse.contains(parts.at(0)))
            return step;
        const auto at = [this](const QString& where) {
            if (where == QLatin1String("right") || where == QLatin1String("left") || where == QLatin1String("down"))
                return where;
            const std::optional<QPoint> p = ClickPoint(where.toInt());
            return p ? QStringLiteral("%1,%2").arg(p->x()).arg(p->y()) : QString();
        };
        QStringList resolved{parts.at(0)};
        for (qsizetype i = 1; i < parts.size(); ++i) {
            resolved << at(parts.at(i));
            // No place to click that both would take alike: nothing is done.
            if (resolved.last().isEmpty())
                return QStringLiteral("nothing");
        }
        return resolved.join(u':');
    }

    static QPoint Point(const QString& xy)
    {
        const QStringList v = xy.split(u',');
        return QPoint(v.value(0).toInt(), v.value(1).toInt());
    }

    // One step of a script, to one of the two boxes.
    void Do(QLineEdit* e, const QString& step)
    {
        const qsizetype colon = step.indexOf(u':');
        const QString verb = colon < 0 ? step : step.left(colon);
        const QString arg = colon < 0 ? QString() : step.mid(colon + 1);
        const QStringList args = arg.split(u':');
        if (verb == QLatin1String("nothing")) {
        } else if (verb == QLatin1String("t")) {
            SendKey(e, TypedKey(arg));
        } else if (verb == QLatin1String("type")) {
            for (const char32_t c : arg.toUcs4())
                SendKey(e, TypedKey(QString::fromUcs4(&c, 1)));
        } else if (verb == QLatin1String("im")) {
            InputMethod(e, QString(), arg);
        } else if (verb == QLatin1String("pre")) {
            InputMethod(e, arg, QString());
        } else if (verb == QLatin1String("imr")) {
            InputMethod(e, QString(), args.value(2), args.value(0).toInt(), args.value(1).toInt());
        } else if (verb == QLatin1String("click") || verb == QLatin1String("sclick") || verb == QLatin1String("mclick")) {
            Click(e, Point(arg), verb == QLatin1String("mclick") ? Qt::MiddleButton : Qt::LeftButton,
                  verb == QLatin1String("sclick") ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (verb == QLatin1String("dclick")) {
            DoubleClick(e, Point(arg));
        } else if (verb == QLatin1String("tclick")) {
            DoubleClick(e, Point(arg));
            Click(e, Point(arg));
        } else if (verb == QLatin1String("drag") || verb == QLatin1String("dcdrag")) {
            // Pressed over one place and moved to another (a pixel offset from
            // the field's left edge: far right, left of it, or below it).
            const QPoint from = Point(args.value(0));
            const QPoint to = args.value(1) == QLatin1String("right") ? QPoint(e->width() + 25, from.y())
                              : args.value(1) == QLatin1String("left") ? QPoint(-25, from.y())
                              : args.value(1) == QLatin1String("down") ? QPoint(from.x(), from.y() + 30)
                                                                       : Point(args.value(1));
            if (verb == QLatin1String("dcdrag")) {
                DoubleClick(e, from);
                Mouse(e, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
                Mouse(e, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from);
                Mouse(e, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, from);
            } else {
                Mouse(e, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
            }
            Mouse(e, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
            e->grab();
            // The painting may have scrolled the view under the pointer: in a
            // long text the point then stands anywhere, perhaps on the pixel
            // where the two views round apart, so it moves on to the middle
            // of the stock box's character there, and the field gets the same.
            QPoint settled = to;
            if (longText && args.value(1).contains(u',')) {
                if (e == stock)
                    dragSettled = Settled(to);
                settled = dragSettled;
            }
            Mouse(e, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, settled);
            Mouse(e, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, settled);
        } else if (verb == QLatin1String("menu")) {
            const std::unique_ptr<QMenu> menu = MenuOf(e);
            const QList<QAction*> commands = Commands(menu.get());
            if (QAction* a = commands.value(arg.toInt()); a && a->isEnabled())
                a->trigger();
        } else if (verb == QLatin1String("acur")) {
            Reader(e)->setCursorPosition(arg.toInt());
        } else if (verb == QLatin1String("asel")) {
            Reader(e)->setSelection(0, args.value(0).toInt(), args.value(1).toInt());
        } else if (verb == QLatin1String("aunsel")) {
            Reader(e)->removeSelection(0);
        } else if (verb == QLatin1String("ains")) {
            Editor(e)->insertText(args.value(0).toInt(), args.value(1));
        } else if (verb == QLatin1String("adel")) {
            Editor(e)->deleteText(args.value(0).toInt(), args.value(1).toInt());
        } else if (verb == QLatin1String("arep")) {
            Editor(e)->replaceText(args.value(0).toInt(), args.value(1).toInt(), args.value(2));
        } else if (verb == QLatin1String("set")) {
            if (e == stock)
                stock->setText(arg);
            else
                field->SetText(arg);
        } else if (verb == QLatin1String("fout") || verb == QLatin1String("fin")) {
            const Qt::FocusReason reason = args.value(0) == QLatin1String("popup")    ? Qt::PopupFocusReason
                                           : args.value(0) == QLatin1String("window") ? Qt::ActiveWindowFocusReason
                                                                                      : Qt::TabFocusReason;
            QFocusEvent event(verb == QLatin1String("fin") ? QEvent::FocusIn : QEvent::FocusOut, reason);
            QApplication::sendEvent(e, &event);
        } else {
            SendKey(e, ParseKey(step));
        }
    }

    // Sets the clipboard (and the selection, where there is one) to what a
    // step begins with.
    static void SetClipboards(const QString& clip, const QString& selection)
    {
        // (Only what differs: on an X display each change is a question to
        // the server.)
        QClipboard* c = QGuiApplication::clipboard();
        const auto offers = [c](QClipboard::Mode mode) {
            const QMimeData* data = c->mimeData(mode);
            return data && data->hasText();
        };
        if (c->text() != clip || offers(QClipboard::Clipboard) == clip.isEmpty()) {
            if (clip.isEmpty())
                c->clear();
            else
                c->setText(clip);
        }
        if (c->supportsSelection() &&
            (c->text(QClipboard::Selection) != selection || offers(QClipboard::Selection) == selection.isEmpty())) {
            if (selection.isEmpty())
                c->clear(QClipboard::Selection);
            else
                c->setText(selection, QClipboard::Selection);
        }
    }

    // One step to both boxes, and everything compared after it. Returns
    // whether they still agree.
    bool Step(const QString& given)
    {
        steps << given;
        const QString step = Resolve(given);
        QClipboard* c = QGuiApplication::clipboard();
        if (step.startsWith(QLatin1String("clip:"))) {
            SetClipboards(step.mid(5), c->text(QClipboard::Selection));
            return difference.isEmpty();
        }
        if (step.startsWith(QLatin1String("psel:"))) {
            if (c->supportsSelection())
                c->setText(step.mid(5), QClipboard::Selection);
            return difference.isEmpty();
        }
        const QString clip = c->text();
        const QString selection = c->text(QClipboard::Selection);
        Do(stock, step);
        stock->grab();
        const QString stockClip = c->text();
        const QString stockSelection = c->text(QClipboard::Selection);
        const State a = StateOf(stock);
        if (qEnvironmentVariableIsSet("LOJA_PLAIN_TRACE")) {
            QStringList units;
            for (const QChar u : a.text.left(60))
                units << QString::number(u.unicode(), 16);
            qInfo("%s (%s) -> caret %d sel %d+%d end %d x %d [%s]", qPrintable(Escape(given)), qPrintable(step), a.caret, a.selectionStart,
                  int(a.selected.size()), QLineEditPrivate::get(stock)->control->selectionEnd(), a.caretX, qPrintable(units.join(u' ')));
        }
        SetClipboards(clip, selection);
        Do(field, step);
        field->grab();
        const QString fieldClip = c->text();
        const QString fieldSelection = c->text(QClipboard::Selection);
        const State b = StateOf(field);
        if (qEnvironmentVariableIsSet("LOJA_PLAIN_TRACE"))
            qInfo("   field: caret %d x %d, length %d, shown from %lld rtl %d; hscroll %d/%d", b.caret, b.caretX, int(b.text.size()),
                  qlonglong(field->ShownFrom()), int(b.text.isRightToLeft()), QLineEditPrivate::get(stock)->hscroll, QLineEditPrivate::get(field)->hscroll);
        // Both go on from what the stock box left in the clipboard.
        SetClipboards(stockClip, stockSelection);
        longText = longText || a.text.size() > TMaskEdit::kShownWhole;
        Compare(a, b, stockClip, fieldClip, stockSelection, fieldSelection);
        return difference.isEmpty();
    }

    void Run(const QString& text, const QStringList& script)
    {
        Start(text);
        for (const QString& step : script)
            if (!Step(step))
                break;
    }

private slots:
    void initTestCase()
    {
        // What the stock box tells a screen reader is heard here, as a
        // screen reader's bridge would hear it.
        if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(true);
        QVERIFY(QAccessible::isActive());
        QAccessible::installUpdateHandler(&Record);
        // The menus' icons come from the desktop's icon theme, looked for in
        // its folders each time a menu is made; here in none (an empty list
        // would mean the desktop's).
        QIcon::setThemeSearchPaths({QStringLiteral(":/no-icons")});
        QIcon::setFallbackSearchPaths({QStringLiteral(":/no-icons")});
        qInfo("keyboard scheme: %s, selection of the window system: %s",
              QGuiApplication::platformName() == QLatin1String("xcb") ? "X11" : "the platform's",
              QGuiApplication::clipboard()->supportsSelection() ? "yes" : "no");
    }

    void cleanupTestCase()
    {
        QAccessible::installUpdateHandler(nullptr);
        g_told = nullptr;
        delete stockWindow;
        delete fieldWindow;
    }

    void init()
    {
        SetClipboards(QStringLiteral("colado"), QStringLiteral("selecionado"));
    }

    // Each kind below: the text the boxes start with and what is done.
    void cases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("script");
        const QString words = QStringLiteral("Maria da-Silva,  rua (12)  fim");
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        const QString flags = QStringLiteral("\U0001F1E7\U0001F1F7\U0001F1F5\U0001F1F9");
        const QString jamo = QStringLiteral("\u1100\u1161\u11a8\u1100\u1161");
        const QString hebrew = QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd");
        const QString arabic = QStringLiteral("\u0645\u0631\u062d\u0628\u0627 \u0633\u0644\u0627\u0645");
        const QString longWords = Words(3000);

        // 1. Typed characters are taken, whatever they are.
        QTest::newRow("typed: emoji") << QString() << QStringList{"t:\U0001F600", "t:a", "Left", "Bksp"};
        QTest::newRow("typed: flag, one indicator a key") << QString() << QStringList{"t:\U0001F1E7", "t:\U0001F1F7", "Left"};
        QTest::newRow("typed: joiner and marks") << QStringLiteral("ab") << QStringList{"Left", "t:\u200d", "t:\u200f", "t:\u200c", "Home", "S-End"};
        QTest::newRow("typed: private use") << QString() << QStringList{"t:\ue000", "t:\U000F0001", "Left"};
        QTest::newRow("typed: input method") << QStringLiteral("x") << QStringList{"im:\U0001F468\u200D\U0001F469", "im:\U0001F1E7\U0001F1F7", "Left", "Bksp"};
        QTest::newRow("typed: composition, then commit") << QStringLiteral("ab") << QStringList{"Left", "pre:\u1100", "pre:\u1100\u1161", "im:\ud55c", "Right"};
        QTest::newRow("typed: replacement around the caret") << QStringLiteral("abcdef") << QStringList{"Left", "Left", "imr:-2:3:XY", "imr:0:1:", "imr:-1:1:z", "imr:-9:2:"};
        QTest::newRow("typed: control keys refused") << QStringLiteral("ab") << QStringList{"Esc", "Enter", "F2", "Tab", "C-j", "Up", "Down", "C-Up"};

        // 2. The caret with a highlight.
        QTest::newRow("highlight: Left and Right leave it") << words << QStringList{"Home", "Right", "S-Right", "S-Right", "Left", "S-End", "Right"};
        QTest::newRow("highlight: from the end") << words << QStringList{"End", "S-Left", "S-Left", "S-Left", "Right", "S-Home", "Left"};
        QTest::newRow("highlight: Ctrl+Shift+Home and End") << words << QStringList{"Right", "Right", "CS-End", "CS-Home", "C-Home", "C-End", "Del"};
        QTest::newRow("highlight: words") << words << QStringList{"Home", "CS-Right", "CS-Right", "CS-Left", "C-Right", "CS-Left", "Left"};
        QTest::newRow("highlight: typed over, deleted") << words << QStringList{"Home", "S-End", "t:x", "C-a", "Bksp", "t:y", "S-Home", "Del"};
        QTest::newRow("highlight: caret at its start") << words << QStringList{"End", "S-Left", "S-Left", "Del", "C-z", "Home", "S-Right", "Left", "S-End", "t:x", "C-z", "C-z"};

        // 3. Characters made of several code points.
        QTest::newRow("clusters: joined emoji") << QStringLiteral("a") + family + QStringLiteral("b") << QStringList{"Home", "Right", "Right", "S-Left", "Left", "Del", "End", "Left", "Bksp"};
        QTest::newRow("clusters: flags") << flags << QStringList{"Home", "Right", "S-Right", "Left", "Del", "End", "Bksp", "Bksp"};
        QTest::newRow("clusters: Hangul of jamo") << jamo << QStringList{"Home", "Right", "Right", "S-Left", "Del", "End", "Bksp"};
        QTest::newRow("clusters: combining marks") << QStringLiteral("e\u0301a\u0308\u0323o") << QStringList{"Home", "Right", "Right", "Del", "Left", "S-Right", "Bksp", "End", "Bksp"};
        QTest::newRow("clusters: word moves") << QStringLiteral("S\u00e3o-Jo\u00e3o ") + family + QStringLiteral(" fim") << QStringList{"Home", "C-Right", "C-Right", "C-Right", "C-Left", "C-Del", "C-Bksp"};

        // 4. Right-to-left text.
        QTest::newRow("right to left: Hebrew") << hebrew << QStringList{"Home", "Right", "Right", "Left", "S-Right", "C-Right", "End", "C-Left", "Bksp"};
        QTest::newRow("right to left: Arabic") << arabic << QStringList{"End", "Right", "S-Right", "S-Right", "Left", "C-Right", "t:x", "Home"};
        QTest::newRow("right to left: mixed") << QStringLiteral("abc ") + hebrew + QStringLiteral(" 12") << QStringList{"Home", "Right", "Right", "Right", "Right", "Right", "S-Right", "Right", "End", "Left"};
        QTest::newRow("right to left: typed into Latin") << QStringLiteral("abc") << QStringList{"Home", "t:\u05e9", "t:\u05dc", "Right", "Right", "Left"};

        // 5. Undo and redo.
        QTest::newRow("undo: a run of Backspace") << words << QStringList{"End", "Bksp", "Bksp", "Bksp", "C-z", "C-y", "C-z"};
        QTest::newRow("undo: a run of Delete") << words << QStringList{"Home", "Del", "Del", "Del", "C-z", "CS-z"};
        QTest::newRow("undo: typing across a move") << QString() << QStringList{"type:abc", "Left", "type:de", "End", "type:f", "C-z", "C-z", "C-z", "C-y", "C-y"};
        QTest::newRow("undo: typing then deleting") << QString() << QStringList{"type:abc", "Bksp", "Bksp", "type:x", "C-z", "C-z", "C-z", "C-y", "C-y", "C-y"};
        QTest::newRow("undo: paste over a highlight") << words << QStringList{"Home", "S-Right", "S-Right", "C-v", "C-z", "C-y", "C-z", "C-z"};
        QTest::newRow("undo: cut") << words << QStringList{"End", "CS-Left", "C-x", "C-z", "C-y", "C-z"};
        QTest::newRow("undo: caret after redo") << words << QStringList{"Home", "C-Right", "S-End", "Del", "C-z", "Home", "C-y", "C-z", "C-z"};
        QTest::newRow("undo: nothing left") << QStringLiteral("abc") << QStringList{"C-z", "C-y", "t:d", "C-z", "C-z", "C-y", "C-y"};

        // 6. The window system's selection and the mouse.
        QTest::newRow("selection: keyboard highlight") << words << QStringList{"Home", "S-Right", "S-Right", "CS-Right", "C-a", "Right"};
        QTest::newRow("selection: mouse") << words << QStringList{"click:3", "sclick:8", "click:1", "dclick:5", "tclick:2"};
        QTest::newRow("selection: double click dragged") << words << QStringList{"dcdrag:3:9", "dcdrag:9:2"};
        QTest::newRow("selection: middle button pastes") << words << QStringList{"psel:meio", "mclick:4", "C-z", "mclick:0"};
        QTest::newRow("selection: Ctrl+Shift+Insert") << words << QStringList{"psel:sel", "Home", "CS-Ins", "S-Ins", "C-Ins", "S-Del"};
        QTest::newRow("selection: drag down and up") << words << QStringList{"drag:5:down", "click:3", "drag:6:2"};

        // 7. The context menu.
        QTest::newRow("menu: on an empty field") << QString() << QStringList{"menu:6", "menu:4", "menu:0", "menu:1"};
        QTest::newRow("menu: each command") << words << QStringList{"Home", "CS-Right", "menu:3", "menu:2", "menu:0", "menu:1", "menu:6", "menu:5", "menu:0", "menu:4"};
        QTest::newRow("menu: all highlighted") << words << QStringList{"C-a", "menu:6", "Right", "menu:6"};
        QTest::newRow("menu: empty clipboard") << words << QStringList{"clip:", "menu:4", "C-v", "C-a", "C-v"};

        // 8. A screen reader.
        QTest::newRow("reader: long text") << longWords << QStringList{"Home", "End", "S-Left", "C-Left"};
        QTest::newRow("reader: keys in a short field") << QString() << QStringList{"type:ab", "Bksp", "Left", "Del"};
        QTest::newRow("reader: typing at the end of a long text") << longWords << QStringList{"End", "type:xy", "Bksp"};
        QTest::newRow("reader: editing calls") << words << QStringList{"ains:0:X", "adel:1:3", "arep:2:4:abc", "acur:3", "asel:1:5", "aunsel", "C-z"};
        QTest::newRow("reader: editing a long text") << longWords << QStringList{"ains:0:X", "ains:2999:Y", "adel:10:20", "asel:1500:2500", "acur:2990"};

        // 9. Long texts on screen.
        QTest::newRow("screen: caret walking right") << longWords << QStringList{"Home", "C-Right", "C-Right", "C-Right", "C-Right", "C-Right", "C-Right", "C-Right", "C-Right", "C-Right", "C-Right", "C-Right", "Right", "Right", "Right"};
        QTest::newRow("screen: walking past a stretch") << longWords << (QStringList(600, QStringLiteral("C-Right")) << QStringLiteral("C-Left"));
        QTest::newRow("screen: typing near the edge") << longWords << QStringList{"Home", "C-Right", "C-Right", "C-Right", "type:abcdefghijklmnopqrstuvwxyz", "C-z"};
        QTest::newRow("screen: drag past the edge") << longWords << QStringList{"Home", "drag:3:right", "drag:2:left", "click:5"};
        QTest::newRow("screen: far jumps") << longWords << QStringList{"End", "Home", "End", "C-a", "Left", "End", "click:2"};
        QTest::newRow("screen: Hebrew, long") << Hebrew(3000) << QStringList{"Home", "C-Right", "C-Right", "Left", "End", "C-Left", "t:x", "click:3"};

        // Focus.
        QTest::newRow("focus: leaving drops the highlight") << words << QStringList{"C-a", "fout", "fin", "S-Left", "fout:popup", "fin:popup", "fout:window", "fin:window"};
        QTest::newRow("focus: Tab in highlights all") << words << QStringList{"fout", "fin", "Right", "fout", "fin"};
    }

    void cases()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, script);
        Run(text, script);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // What is meant to differ does, and nothing else does.
    void deliberateDifferences()
    {
        Start(QStringLiteral("abc"));
        const Key altX = ParseKey(QStringLiteral("A-x"));
        SendKey(stock, altX);
        SendKey(field, altX);
        QCOMPARE(stock->text(), QStringLiteral("abcx"));
        QCOMPARE(field->Text(), QStringLiteral("abc"));
        // No length limit: far beyond the stock box's own 32,767.
        const QString big = Words(40000);
        QGuiApplication::clipboard()->setText(big);
        SendKey(field, ParseKey(QStringLiteral("C-v")));
        QCOMPARE(field->Text().size(), 3 + big.size());
    }

    // The text's direction, looked for only from where the text changed, is
    // what QString::isRightToLeft() finds in the whole text, whatever the
    // edits: over characters neutral, left to right, right to left (one of
    // two code units among them), isolates and halves of such characters,
    // and the ASCII next to the letters.
    void directionFromWhereTheTextChanged()
    {
        static const std::array<QString, 16> pieces{
            QStringLiteral("1"), QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("Z"), QStringLiteral("@"),
            QStringLiteral("["), QStringLiteral("`"), QStringLiteral("\u05D0"),
            QStringLiteral("\u0627"), QString(QChar(0x2067)), QString(QChar(0x2066)), QString(QChar(0x2068)),
            QString(QChar(0x2069)), QString::fromUcs4(U"\U0001E900"), QString(QChar(0xD83A)), QString(QChar(0xDD00))};
        QRandomGenerator random(7);
        TPlainText t;
        for (int i = 0; i < 20000; ++i) {
            const int n = int(t.Length());
            switch (random.bounded(8)) {
            case 0:
                t.SetText(QString());
                break;
            case 1:
            case 2:
            case 3: {
                QString s;
                for (int k = int(random.bounded(1, 4)); k > 0; --k)
                    s += pieces[random.bounded(int(pieces.size()))];
                // Mostly neutral, so that what settles the direction stands
                // far in.
                if (random.bounded(3) != 0)
                    s = QString(int(random.bounded(1, 30)), QLatin1Char('1')) + (random.bounded(2) ? s : QString());
                t.SetCursorPosition(random.bounded(n + 1));
                t.Insert(s);
                break;
            }
            case 4:
                t.SetCursorPosition(random.bounded(n + 1));
                t.Backspace();
                break;
            case 5:
                t.SetCursorPosition(random.bounded(n + 1));
                t.Del();
                break;
            case 6: {
                const int from = int(random.bounded(n + 1));
                t.SetSelection(from, random.bounded(n - from + 1));
                t.DeleteSelected();
                break;
            }
            case 7:
                if (random.bounded(2))
                    t.Undo();
                else
                    t.Redo();
                break;
            }
            // (Asked after some changes only, as the field asks: several
            // changes may come between.)
            if (random.bounded(3) == 0)
                continue;
            QVERIFY2(t.RightToLeft() == t.Text().isRightToLeft(),
                     qPrintable(QStringLiteral("step %1: %2").arg(i).arg(t.Text().left(200))));
        }
    }

    // The seeded random run: thousands of steps over texts short and long.
    void random()
    {
        const QByteArray given = qgetenv("LOJA_PLAIN_SEED");
        const quint32 seed = given.isEmpty() ? quint32(QDateTime::currentMSecsSinceEpoch()) : given.toUInt();
        qInfo("seed %u (LOJA_PLAIN_SEED=%u replays it)", seed, seed);
        QRandomGenerator random(seed);
        static const QStringList keys{
            "Left", "Right", "S-Left", "S-Right", "C-Left", "C-Right", "CS-Left", "CS-Right", "Home", "End", "S-Home",
            "S-End", "CS-Home", "CS-End", "Bksp", "Del", "C-Bksp", "C-Del", "C-a", "C-c", "C-x", "C-v", "C-z", "C-y",
            "CS-z", "C-k", "S-Ins", "C-Ins", "S-Del", "CS-Ins", "Up", "Down", "Esc", "Enter"};
        int steps = 0;
        // LOJA_PLAIN_COUNT=1: every life runs, and those that differ are counted.
        const bool countOnly = qEnvironmentVariableIsSet("LOJA_PLAIN_COUNT");
        int differing = 0;
        const int givenLives = qEnvironmentVariableIntValue("LOJA_PLAIN_LIVES");
        const int lives = givenLives > 0 ? givenLives : 40;
        for (int life = 0; life < lives; ++life) {
            // Most lives short; some long, beyond where the field shows a
            // stretch: written one way, or both ways (where the stretch's own
            // layout may put a character a few pixels off, so the caret's
            // place on screen is not compared).
            const bool lengthy = life % 5 == 4;
            const Way way = !lengthy ? Way::Both : std::array{Way::LeftToRight, Way::RightToLeft, Way::Both}[(life / 5) % 3];
            const qsizetype length = lengthy ? TMaskEdit::kShownWhole + 100 + random.bounded(1500) : random.bounded(80);
            Start(Mixed(random, length, way));
            SetClipboards(Mixed(random, 6, way), Mixed(random, 6, way));
            compareScreen = !lengthy || way != Way::Both;
            const QStringList& pieces = PiecesOf(way);
            const int count = lengthy ? 40 : 120;
            for (int i = 0; i < count && difference.isEmpty() && !stockFault; ++i) {
                QString step;
                switch (random.bounded(12)) {
                case 0:
                case 1:
                case 2:
                case 3:
                    step = keys.at(random.bounded(int(keys.size())));
                    break;
                case 4:
                case 5:
                    step = QStringLiteral("t:") + pieces.at(random.bounded(int(pieces.size()))).left(2);
                    if (step == QLatin1String("t:\t") || step.toUcs4().size() > 3)
                        step = QStringLiteral("t:\U0001F600");
                    break;
                case 6:
                    step = QStringLiteral("clip:") + Mixed(random, random.bounded(12), way);
                    break;
                case 7: {
                    if (!compareScreen)
                        continue;
                    static const QStringList mouse{"click", "sclick", "dclick", "tclick", "mclick"};
                    step = mouse.at(random.bounded(int(mouse.size()))) + QStringLiteral(":%1").arg(random.bounded(30));
                    break;
                }
                case 8:
                    if (!compareScreen)
                        continue;
                    step = QStringLiteral("drag:%1:%2").arg(random.bounded(30)).arg(random.bounded(30));
                    break;
                case 9:
                    step = QStringLiteral("menu:%1").arg(random.bounded(7));
                    break;
                case 10:
                    step = QStringLiteral("im:") + pieces.at(random.bounded(int(pieces.size())));
                    break;
                default: {
                    const int n = int(stock->text().size());
                    const int a = int(random.bounded(n + 1));
                    const int b = int(random.bounded(n + 1));
                    switch (random.bounded(4)) {
                    case 0:
                        step = QStringLiteral("acur:%1").arg(a);
                        break;
                    case 1:
                        step = QStringLiteral("asel:%1:%2").arg(std::min(a, b)).arg(std::max(a, b));
                        break;
                    case 2:
                        step = QStringLiteral("ains:%1:x").arg(a);
                        break;
                    default:
                        step = QStringLiteral("fout");
                        Step(step);
                        step = QStringLiteral("fin");
                        break;
                    }
                }
                }
                Step(step);
                ++steps;
            }
            if (!difference.isEmpty()) {
                ++differing;
                if (!countOnly)
                    QFAIL(qPrintable(QStringLiteral("life %1 (seed %2): %3").arg(life).arg(seed).arg(difference)));
            }
        }
        qInfo("%d steps; %d of %d lives differed", steps, differing, lives);
        QCOMPARE(differing, 0);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestPlainVersusStock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plain_versus_stock.moc"
