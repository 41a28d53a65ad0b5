// One life of the program under random input: the real twelve windows, driven
// by a seeded stream of key presses, clicks, pastes, minimising and close
// requests sent through the window system interface, as a person's input
// arrives. After every event the program's state is checked; a broken state
// ends the life at once with code 3 and says what broke. The life ends when a
// close request reaches the main window or when the event budget is spent (then
// by "&Sair"); the process exits with the program's own exit code.
//
//   soak_life SEED EVENTS
#include "Application.h"
#include "MaskEdit.h"
#include "Registry.h"

#include <QClipboard>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <deque>
#include <random>

namespace {

class Soak {
public:
    Soak(quint32 seed, int budget) : m_rng(seed), m_seed(seed), m_budget(budget) {}

    void Start()
    {
        m_registry = Application->Forms();
        QTimer::singleShot(0, qApp, [this] { Step(); });
    }

    int Events() const { return m_events; }
    QStringList Seen() const { return QStringList(m_seen.begin(), m_seen.end()); }
    bool EndedByClose() const { return m_endedByClose; }

private:
    void Step()
    {
        if (Application->Terminated())
            return;
        Check();
        if (m_events >= m_budget) {
            // The end: "&Sair" when the menu can be used, else a quit request
            // as the end of the session sends it.
            Note(QStringLiteral("budget spent: quit"));
            if (TForm::ModalStack().isEmpty())
                frmPrincipal->Sair1->trigger();
            else
                Application->Terminate();
            return;
        }
        // The next step is armed first: an event that opens a modal window
        // returns only when it closes, and the steps go on inside it.
        QTimer::singleShot(0, qApp, [this] { Step(); });
        ++m_events;
        Act();
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }

    QWindow* Target() const
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->windowHandle();
        if (QWindow* w = QGuiApplication::focusWindow())
            return w;
        if (!TForm::ModalStack().isEmpty())
            return TForm::ModalStack().last()->windowHandle();
        return frmPrincipal->windowHandle();
    }

    static QString Name(QWindow* w)
    {
        if (!w)
            return QStringLiteral("-");
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == w)
                return top->objectName().isEmpty() ? QString::fromLatin1(top->metaObject()->className())
                                                   : top->objectName();
        return w->title();
    }

    // Events go in as the window system hands them over, one at a time, without
    // running the event loop in between (the test library's helpers would, and
    // a step would then start inside the one still acting).
    static void Press(QWindow* w, bool down, int key, Qt::KeyboardModifiers mods, const QString& text = {})
    {
        qt_handleKeyEvent(w, down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text);
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QPointer<QWindow> w = Target();
        Note(QStringLiteral("key %1 mods %2 to %3")
                 .arg(QKeySequence(key).toString())
                 .arg(int(mods), 0, 16)
                 .arg(Name(w)));
        if (!w)
            return;
        char ascii = QTest::keyToAscii(Qt::Key(key));
        if (ascii && (mods & Qt::ShiftModifier) && ascii >= 'a' && ascii <= 'z')
            ascii = char(ascii - 'a' + 'A');
        const QString text = ascii && !(mods & (Qt::ControlModifier | Qt::AltModifier)) ? QString(QLatin1Char(ascii))
                                                                                         : QString();
        if (mods & Qt::ShiftModifier)
            Press(w, true, Qt::Key_Shift, Qt::ShiftModifier);
        if (w && (mods & Qt::ControlModifier))
            Press(w, true, Qt::Key_Control, mods & (Qt::ShiftModifier | Qt::ControlModifier));
        if (w && (mods & Qt::AltModifier))
            Press(w, true, Qt::Key_Alt, mods);
        if (w)
            Press(w, true, key, mods, text);
        // The press may have closed or replaced the window: the release goes to
        // whichever has the keyboard now, as on a real desktop.
        QWindow* r = w ? w.data() : Target();
        if (!r)
            return;
        Press(r, false, key, mods, text);
        if (mods & Qt::AltModifier)
            Press(r, false, Qt::Key_Alt, mods);
        if (mods & Qt::ControlModifier)
            Press(r, false, Qt::Key_Control, mods & (Qt::ShiftModifier | Qt::ControlModifier));
        if (mods & Qt::ShiftModifier)
            Press(r, false, Qt::Key_Shift, Qt::ShiftModifier);
    }

    void Mouse(QWindow* w, const QPoint& at, Qt::MouseButton button, bool twice)
    {
        QPointer<QWindow> target = w;
        const QPointF global = w->mapToGlobal(at);
        for (int i = 0; i < (twice ? 2 : 1) && target; ++i) {
            m_time += 20;
            qt_handleMouseEvent(target, at, global, button, button, QEvent::MouseButtonPress, {}, m_time);
            if (!target)
                break;
            m_time += 20;
            qt_handleMouseEvent(target, at, global, {}, button, QEvent::MouseButtonRelease, {}, m_time);
        }
        // Far enough apart that the next click is not a double click.
        m_time += 1000;
    }

    QString RandomText()
    {
        static const QString alphabet = QStringLiteral("0123456789abcXYZ ./-()_;çãé\t");
        switch (Pick(6)) {
        case 0:
            return QStringLiteral("25121990");
        case 1:
            return QStringLiteral("25/12/1990");
        case 2:
            return QStringLiteral("(119) 555 - 1234");
        case 3: {
            // Very long: a megabyte for a masked field, which looks only at
            // what fits; less for a plain field, whose every later keystroke
            // lays out the whole text again.
            auto* field = qobject_cast<TMaskEdit*>(QApplication::focusWidget());
            const int length = field && field->IsMasked() ? 1 << 20 : 1 << 14;
            QString s(length, QLatin1Char('7'));
            for (int i = 0; i < 64; ++i)
                s[Pick(length)] = alphabet.at(Pick(int(alphabet.size())));
            return s;
        }
        default: {
            QString s;
            const int n = Pick(24);
            for (int i = 0; i < n; ++i)
                s += alphabet.at(Pick(int(alphabet.size())));
            return s;
        }
        }
    }

    void Act()
    {
        static const int plain[] = {Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_5, Qt::Key_9, Qt::Key_A, Qt::Key_L,
                                    Qt::Key_F, Qt::Key_M, Qt::Key_S, Qt::Key_Z, Qt::Key_Period, Qt::Key_Slash,
                                    Qt::Key_Minus, Qt::Key_ParenLeft, Qt::Key_ParenRight, Qt::Key_Space,
                                    Qt::Key_Underscore, Qt::Key_Semicolon};
        static const int special[] = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Return,    Qt::Key_Enter,
                                      Qt::Key_Escape, Qt::Key_Space,  Qt::Key_Left,      Qt::Key_Right,
                                      Qt::Key_Up,    Qt::Key_Down,    Qt::Key_Home,      Qt::Key_End,
                                      Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert};
        static const int letters[] = {Qt::Key_A, Qt::Key_C, Qt::Key_F, Qt::Key_L, Qt::Key_M,
                                      Qt::Key_P, Qt::Key_S, Qt::Key_Q, Qt::Key_X};
        const int roll = Pick(1000);
        if (roll < 280) {
            Key(plain[Pick(std::size(plain))], Chance(0.2) ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (roll < 530) {
            const int key = special[Pick(std::size(special))];
            Key(key, key == Qt::Key_Backtab || Chance(0.15) ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (roll < 600) {
            // Alt with a letter: mnemonics, the menu's access keys ("&Sair"
            // included, which would end the life: the budget's end does that).
            int key = letters[Pick(std::size(letters))];
            if (key == Qt::Key_S && TForm::ModalStack().isEmpty())
                key = Qt::Key_P;
            Key(key, Qt::AltModifier);
        } else if (roll < 680) {
            MenuCommand();
        } else if (roll < 840) {
            Click();
        } else if (roll < 900) {
            Clipboard();
        } else if (roll < 920) {
            Minimise();
        } else if (roll < 960) {
            // The main window's own close request is rarer: it ends the life.
            if (Target() != frmPrincipal->windowHandle())
                Close(Target());
        } else if (roll < 961) {
            Note(QStringLiteral("close request to the main window"));
            if (TForm::ModalStack().isEmpty())
                m_endedByClose = true;
            frmPrincipal->windowHandle()->close();
        } else {
            Key(Qt::Key_Alt);
        }
    }

    void MenuCommand()
    {
        if (!TForm::ModalStack().isEmpty() || QApplication::activePopupWidget()) {
            Key(Qt::Key_P, Qt::AltModifier);
            return;
        }
        // Open a drop-down from the bar and choose an entry by the keyboard.
        static const int openers[] = {Qt::Key_P, Qt::Key_F};
        Key(openers[Pick(2)], Qt::AltModifier);
        const int rights = Pick(3);
        for (int i = 0; i < rights; ++i)
            Key(Qt::Key_Right);
        const int downs = Pick(6);
        for (int i = 0; i < downs; ++i)
            Key(Qt::Key_Down);
        if (Chance(0.9))
            Key(Qt::Key_Return);
    }

    void Click()
    {
        QWindow* w = Target();
        if (!w || w->width() <= 0 || w->height() <= 0)
            return;
        const QPoint at(Pick(w->width()), Pick(w->height()));
        const int kind = Pick(20);
        Note(QStringLiteral("click %1 at %2,%3 in %4").arg(kind).arg(at.x()).arg(at.y()).arg(Name(w)));
        if (kind < 16)
            Mouse(w, at, Qt::LeftButton, false);
        else if (kind < 19)
            Mouse(w, at, Qt::LeftButton, true);
        else
            Mouse(w, at, Qt::RightButton, false);
    }

    void Clipboard()
    {
        const int kind = Pick(4);
        if (kind < 2) {
            const QString text = RandomText();
            Note(QStringLiteral("paste %1 characters").arg(text.size()));
            QGuiApplication::clipboard()->setText(text);
            Key(kind == 0 ? Qt::Key_V : Qt::Key_Insert, kind == 0 ? Qt::ControlModifier : Qt::ShiftModifier);
        } else if (kind == 2) {
            Key(Qt::Key_X, Qt::ControlModifier);
        } else {
            Key(Qt::Key_C, Qt::ControlModifier);
        }
    }

    void Minimise()
    {
        TForm* top = TForm::ModalStack().isEmpty() ? frmPrincipal : TForm::ModalStack().last();
        if (top->windowState() & Qt::WindowMinimized) {
            Note(QStringLiteral("restore %1").arg(top->objectName()));
            top->showNormal();
            top->activateWindow();
        } else if (top != frmPrincipal) {
            Note(QStringLiteral("minimise %1").arg(top->objectName()));
            top->showMinimized();
        }
    }

    void Close(QWindow* w)
    {
        // The window manager closes the program's windows, never a menu.
        if (!w || QApplication::activePopupWidget()) {
            Key(Qt::Key_Escape);
            return;
        }
        Note(QStringLiteral("close request to %1").arg(Name(w)));
        if (w == frmPrincipal->windowHandle() && TForm::ModalStack().isEmpty())
            m_endedByClose = true;
        // As the window manager's close request arrives: a window that a modal
        // one blocks does not take it.
        w->close();
    }

    void Check()
    {
        if (Application->Forms() != m_registry)
            Fail(QStringLiteral("the registry changed"));
        if (!frmPrincipal->isVisible())
            Fail(QStringLiteral("the main window is not on screen"));
        const QList<TForm*>& stack = TForm::ModalStack();
        for (TForm* f : m_registry) {
            if (f == frmPrincipal)
                continue;
            if (f->isVisible() != stack.contains(f))
                Fail(QStringLiteral("%1 is %2 but %3 modal").arg(f->objectName(), f->isVisible() ? "visible" : "hidden",
                                                                  stack.contains(f) ? "is" : "is not"));
            if (f->isVisible() && f->windowModality() != Qt::ApplicationModal)
                Fail(QStringLiteral("%1 is on screen without blocking the others").arg(f->objectName()));
        }
        if (!stack.isEmpty())
            m_seen.insert(stack.last()->objectName());
        QWidget* modal = QApplication::activeModalWidget();
        if (stack.isEmpty() ? modal != nullptr : modal != stack.last())
            Fail(QStringLiteral("the responding window is %1, not the newest modal one")
                     .arg(modal ? modal->objectName() : QStringLiteral("none")));
        for (TForm* f : m_registry) {
            for (TMaskEdit* field : f->findChildren<TMaskEdit*>()) {
                if (!field->IsMasked())
                    continue;
                const TMaskRules& mask = field->Mask();
                const QString shown = field->text();
                const QString empty = mask.EmptyDisplay();
                if (shown.size() != empty.size())
                    Fail(QStringLiteral("%1.%2 shows %3 characters, not %4")
                             .arg(f->objectName(), field->objectName())
                             .arg(shown.size())
                             .arg(empty.size()));
                for (int i = 0; i < empty.size(); ++i)
                    if (!mask.IsDigitPosition(i) && shown.at(i) != empty.at(i))
                        Fail(QStringLiteral("%1.%2 lost the literal at %3: «%4»")
                                 .arg(f->objectName(), field->objectName())
                                 .arg(i)
                                 .arg(shown));
            }
        }
    }

    void Note(const QString& what)
    {
        m_trail.push_back(QStringLiteral("#%1 %2").arg(m_events).arg(what.left(200)));
        if (m_trail.size() > 40)
            m_trail.pop_front();
    }

public:
    [[noreturn]] void Fail(const QString& what)
    {
        std::printf("FAIL after event %d (seed %u): %s\n", m_events, m_seed, qPrintable(what));
        QStringList state;
        for (TForm* f : m_registry)
            if (f->isVisible())
                state << f->objectName() + (TForm::ModalStack().contains(f) ? QStringLiteral("(modal)") : QString());
        if (QWidget* popup = QApplication::activePopupWidget())
            state << QStringLiteral("popup ") + popup->metaObject()->className() + QLatin1Char(' ') + popup->objectName();
        std::printf("visible: %s\nlast events:\n", qPrintable(state.join(QStringLiteral(", "))));
        for (const QString& t : m_trail)
            std::printf("  %s\n", qPrintable(t));
        std::fflush(stdout);
        std::_Exit(3);
    }

private:
    std::mt19937 m_rng;
    quint32 m_seed;
    int m_budget;
    int m_events = 0;
    bool m_endedByClose = false;
    ulong m_time = 1000;
    QList<TForm*> m_registry;
    QSet<QString> m_seen;
    std::deque<QString> m_trail;
};

} // namespace

int main(int argc, char** argv)
{
    const quint32 seed = argc > 1 ? static_cast<quint32>(std::strtoul(argv[1], nullptr, 10)) : 1;
    const int budget = argc > 2 ? std::atoi(argv[2]) : 1000;
    TApplication application(argc, argv);
    // Refusals would ring the bell thousands of times.
    TMaskEdit::SetBeepHook([] {});
    Soak soak(seed, budget);
    // The error box would wait for an answer: none is expected, so one is a failure.
    Application->SetMessageBoxHook([&soak](QWidget*, const QString& title, const QString& text) {
        soak.Fail(QStringLiteral("error box %1: %2").arg(title, text));
    });
    Application->Initialize();
    CreateForms();
    soak.Start();
    const int code = Application->Run();
    std::printf("events=%d ended=%s seen=%s\n", soak.Events(), soak.EndedByClose() ? "close" : "sair",
                qPrintable(soak.Seen().join(QLatin1Char(','))));
    return code;
}
