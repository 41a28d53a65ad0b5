// X11: what the program takes from the window system beyond what the toolkit
// does.
//
// - A close request for the main window while a modal window blocks it (the
//   toolkit drops it; the program honours it), unless the blocked main window
//   holds the keyboard: then it is the user's Alt+F4 or close box there, and a
//   blocked window answers nothing.
// - A click into a blocked window while the modal one is minimised, or on
//   another desktop, brings the modal window back.
// - The secondary windows are kept off the task bar.
// - A blocked window offers the window manager only minimising and closing, so
//   that its title bar, its window menu and the window manager's requests
//   cannot move, resize or maximise it; one that is maximised keeps what the
//   window manager needs to keep it so. Whatever the window manager changes of
//   it all the same (its place and size, whether it is maximised, shaded, above
//   or below the others, full-screen, its desktop) is asked back.
// - A fixed-size window that can be maximised is kept at its size while it is
//   not maximised in any way: the window manager may maximise it vertically or
//   horizontally only, which the toolkit does not tell, and which the program
//   treats as the full maximise, across showings too. Its frame is put back with
//   the gravity stated, so that it never jumps.
// - A centred window is placed with the extent of its own frame, asked of the
//   window manager before it is first shown.
// - A window destroyed or unmapped by another program counts as closed by the
//   user; the main window so lost ends the program.
// - Alt+F4 that reaches the program was taken by no window manager: the program
//   closes the window itself. And with no window manager, a click into one of
//   the program's windows gives it the keyboard, which nobody else would.
//
// Under any other platform plugin of the toolkit (offscreen, Wayland) the
// toolkit-level defaults apply.
#include "Platform.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <optional>

#include <xcb/xcb.h>

namespace Platform {
namespace {

// The Motif window manager hints that the toolkit writes: flags, functions,
// decorations, input mode, status.
constexpr uint32_t kMwmHintsFunctions = 1u << 0;
constexpr uint32_t kMwmFuncResize = 1u << 1;
constexpr uint32_t kMwmFuncMove = 1u << 2;
constexpr uint32_t kMwmFuncMinimize = 1u << 3;
constexpr uint32_t kMwmFuncMaximize = 1u << 4;
constexpr uint32_t kMwmFuncClose = 1u << 5;
constexpr uint32_t kIconicState = 3;
// _NET_WM_STATE's requests, and the desktop that stands for all of them.
constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;
constexpr uint32_t kAllDesktops = 0xFFFFFFFF;
// Which ways a window is maximised.
constexpr uint8_t kVertically = 1;
constexpr uint8_t kHorizontally = 2;
constexpr uint8_t kFully = kVertically | kHorizontally;

class X11WindowSystem : public WindowSystem, public QAbstractNativeEventFilter {
public:
    X11WindowSystem(Program& program, xcb_connection_t* connection) : m_program(program), m_connection(connection)
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen ? screen->root : XCB_NONE;
        m_protocols = Atom("WM_PROTOCOLS");
        m_delete = Atom("WM_DELETE_WINDOW");
        m_state = Atom("_NET_WM_STATE");
        m_skipTaskbar = Atom("_NET_WM_STATE_SKIP_TASKBAR");
        m_maximisedVert = Atom("_NET_WM_STATE_MAXIMIZED_VERT");
        m_maximisedHorz = Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        m_hidden = Atom("_NET_WM_STATE_HIDDEN");
        // What a blocked window keeps of its state.
        m_keptStates = {m_maximisedVert,         m_maximisedHorz,          Atom("_NET_WM_STATE_SHADED"),
                        Atom("_NET_WM_STATE_ABOVE"), Atom("_NET_WM_STATE_BELOW"), Atom("_NET_WM_STATE_FULLSCREEN"),
                        Atom("_NET_WM_STATE_STICKY")};
        m_desktop = Atom("_NET_WM_DESKTOP");
        m_currentDesktop = Atom("_NET_CURRENT_DESKTOP");
        m_motifHints = Atom("_MOTIF_WM_HINTS");
        m_wmState = Atom("WM_STATE");
        m_requestFrameExtents = Atom("_NET_REQUEST_FRAME_EXTENTS");
        m_frameExtents = Atom("_NET_FRAME_EXTENTS");
        m_supportingWmCheck = Atom("_NET_SUPPORTING_WM_CHECK");
        static constexpr char kInput[] = "XInputExtension";
        if (auto* input = xcb_query_extension_reply(
                m_connection, xcb_query_extension(m_connection, sizeof kInput - 1, kInput), nullptr)) {
            m_input = input->present ? input->major_opcode : 0;
            free(input);
        }
        qApp->installNativeEventFilter(this);
    }
    ~X11WindowSystem() override { qApp->removeNativeEventFilter(this); }

    // Asks the window manager to leave the window off the task bar. (It is not
    // made transient for the main window: window managers then minimise the
    // main window together with it.)
    void SecondaryWindowShown(QWidget* window) override { ChangeState(window, kStateAdd, m_skipTaskbar, 0); }

    void Blocked(QWidget* window, bool blocked) override
    {
        const xcb_window_t id = IdOf(window);
        if (id == XCB_NONE)
            return;
        if (blocked) {
            if (m_blockedHints.contains(window))
                return;
            const Facts facts = FactsOf(id);
            QList<uint32_t> hints = facts.motifHints;
            m_blockedHints.insert(window, hints);
            m_blockedKeepers.insert(window, new BlockedKeeper(*this, window, facts));
            if (hints.size() < 5)
                hints = {0, 0, 0, 0, 0};
            // Minimising the main window still minimises the whole program, and
            // a close request for it is still honoured. A window manager drops
            // the maximised state of a window that may no longer be maximised
            // (openbox: nor moved, nor resized), so a maximised window keeps
            // those; what the window manager does with them is asked back.
            hints[0] |= kMwmHintsFunctions;
            hints[1] = kMwmFuncClose | (window == m_program.MainWindow() ? kMwmFuncMinimize : 0);
            if (facts.states.contains(m_maximisedVert) || facts.states.contains(m_maximisedHorz))
                hints[1] |= kMwmFuncMaximize | kMwmFuncMove | kMwmFuncResize;
            WriteCardinals(id, m_motifHints, hints);
        } else {
            if (!m_blockedHints.contains(window))
                return;
            const QList<uint32_t> hints = m_blockedHints.take(window);
            delete m_blockedKeepers.take(window).data();
            if (hints.isEmpty())
                xcb_delete_property(m_connection, id, m_motifHints);
            else
                WriteCardinals(id, m_motifHints, hints);
        }
        xcb_flush(m_connection);
    }

    void KeepFixedSize(QWidget* window) override { new FixedSizeKeeper(*this, window); }

    QMargins FrameMarginsBeforeShow(QWidget* window) override
    {
        if (!WindowManagerRuns())
            return {};
        // The window manager tells a frame's extent on request, for a window
        // that it does not manage yet, from the window's own hints. The one
        // asked about is a stand-in with the same kind, buttons and size
        // limits: the window itself keeps its native window for its showing.
        QWidget standIn(nullptr, window->windowFlags());
        standIn.setMinimumSize(window->minimumSize());
        standIn.setMaximumSize(window->maximumSize());
        standIn.resize(window->size());
        const xcb_window_t id = static_cast<xcb_window_t>(standIn.winId());
        SendToRoot(Message(&standIn, m_requestFrameExtents));
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 200) {
            const QList<uint32_t> e = ReadCardinals(id, m_frameExtents, 4);
            if (e.size() == 4)
                return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
            QThread::msleep(2);
        }
        return {};
    }

    bool IsActive(const QWidget* window) const override
    {
        return m_keyboard != XCB_NONE && m_keyboard == IdOf(window);
    }

    bool ClosesOnAltF4() const override { return true; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY) {
            const auto* destroyed = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            if (destroyed->event == destroyed->window)
                GoneFromOutside(destroyed->window, true);
            return false;
        }
        if (type == XCB_UNMAP_NOTIFY) {
            const auto* unmapped = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            if (unmapped->event == unmapped->window && !(event->response_type & 0x80))
                GoneFromOutside(unmapped->window, false);
            return false;
        }
        if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
            // Where the keyboard goes, as the events tell it in their order.
            // (A grab, such as an open menu's, leaves it where it was.)
            const auto* focus = reinterpret_cast<xcb_focus_in_event_t*>(event);
            if ((focus->mode == XCB_NOTIFY_MODE_NORMAL || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED) &&
                focus->detail != XCB_NOTIFY_DETAIL_POINTER && focus->detail != XCB_NOTIFY_DETAIL_INFERIOR) {
                if (type == XCB_FOCUS_IN)
                    m_keyboard = focus->event;
                else if (m_keyboard == focus->event)
                    m_keyboard = XCB_NONE;
            }
            return false;
        }
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto* changed = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (changed->atom == m_state || changed->atom == m_desktop)
                if (BlockedKeeper* keeper = m_blockedKeepers.value(WindowOf(changed->window)).data())
                    keeper->Changed();
            return false;
        }
        // Pointer events come through the X input extension (its button press
        // carries the window at byte 24) or, without it, as core events.
        xcb_window_t pressed = XCB_NONE;
        if (type == XCB_BUTTON_PRESS) {
            pressed = reinterpret_cast<xcb_button_press_event_t*>(event)->event;
        } else if (type == XCB_GE_GENERIC && m_input) {
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            constexpr uint16_t kInputButtonPress = 4;
            if (ge->extension == m_input && ge->event_type == kInputButtonPress)
                std::memcpy(&pressed, reinterpret_cast<const char*>(event) + 24, sizeof pressed);
        }
        if (pressed != XCB_NONE) {
            Pressed(pressed);
            return false;
        }
        if (type != XCB_CLIENT_MESSAGE || !m_program.NewestModal())
            return false;
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
        QWidget* main = m_program.MainWindow();
        if (!main || cm->type != m_protocols || cm->data.data32[0] != m_delete || IdOf(main) != cm->window)
            return false;
        // The blocked main window holds the keyboard only while the modal
        // window is minimised: the request is then the user's, at that window
        // (Alt+F4, its close box), and a blocked window answers nothing. Any
        // other comes from outside: the program ends.
        if (!HoldsKeyboard(cm->window))
            m_program.QuitRequested();
        return true;
    }

private:
    // What the program looks at of a blocked window.
    struct Facts {
        QList<uint32_t> motifHints;
        QList<uint32_t> states;
        std::optional<uint32_t> desktop;
        std::optional<QRect> geometry;
    };

    // Looks at a window once the events that changed it are all in: a check
    // asked for several times before it runs is made once.
    class LaterCheck : public QObject {
    public:
        explicit LaterCheck(QObject* parent) : QObject(parent) {}

    protected:
        void CheckSoon()
        {
            if (m_due)
                return;
            m_due = true;
            QMetaObject::invokeMethod(this, [this] {
                m_due = false;
                Check();
            }, Qt::QueuedConnection);
        }
        virtual void Check() = 0;

    private:
        bool m_due = false;
    };

    // Keeps a fixed-size window that can be maximised at its size while it is
    // not maximised in any way: each step of a drag of its frame is undone as
    // it comes, and the frame keeps its place. Maximised one way only, the
    // window is left so, and closed so it reopens so, its normal place and size
    // kept for when it is restored (as the toolkit does for the full
    // maximise).
    class FixedSizeKeeper : public LaterCheck {
    public:
        FixedSizeKeeper(X11WindowSystem& system, QWidget* window) : LaterCheck(window), m_system(system), m_window(window)
        {
            window->installEventFilter(this);
        }

        bool eventFilter(QObject*, QEvent* event) override
        {
            QWidget* w = m_window;
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
                if (w->isVisible())
                    CheckSoon();
                break;
            case QEvent::Close: {
                const uint8_t ways = m_system.MaximisedWays(IdOf(w));
                m_reopenWays = ways != kFully && !(w->windowState() & Qt::WindowMaximized) ? ways : 0;
                break;
            }
            case QEvent::Hide:
                // Hidden (and given up by the toolkit), the window takes its
                // normal place and size for its next showing.
                if (m_reopenWays && m_place && !event->spontaneous())
                    w->setGeometry(QRect(*m_place, w->minimumSize()));
                break;
            case QEvent::Show:
                if (m_reopenWays && m_place) {
                    // The native window is made, not yet shown: it is shown
                    // maximised as it was.
                    m_system.AddStatesBeforeMap(IdOf(w), m_reopenWays);
                } else {
                    m_place.reset();
                }
                m_reopenWays = 0;
                break;
            case QEvent::WindowStateChange:
                m_place.reset();
                break;
            default:
                break;
            }
            return false;
        }

    private:
        // Records the window's place, or puts it back at its size and place.
        // The window system's own account is asked: the toolkit learns a
        // frame's moves from the window manager's notices, which may come after
        // the resize that went with them.
        void Check() override
        {
            QWidget* w = m_window;
            const xcb_window_t id = IdOf(w);
            if (id == XCB_NONE || !w->isVisible() ||
                (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) ||
                m_system.MaximisedWays(id))
                return;
            const std::optional<QRect> now = m_system.ClientGeometry(id);
            if (!now)
                return;
            // Midway through a step, the window manager has moved or resized
            // its frame and not yet the window with it, or the other way
            // round: neither place nor size is the window's yet. Its next
            // notice comes when it is done; the check is made again a little
            // later all the same, a few times at most (the frame may be one
            // the program cannot tell).
            if (!m_system.FrameFits(id, *now) && m_unfitChecks < 10) {
                ++m_unfitChecks;
                QTimer::singleShot(20, this, [this] { Check(); });
                return;
            }
            m_unfitChecks = 0;
            if (now->size() == w->minimumSize()) {
                m_place = now->topLeft();
                return;
            }
            const bool moved = m_place && *m_place != now->topLeft();
            m_system.PutBack(w, QRect(moved ? *m_place : now->topLeft(), w->minimumSize()), moved);
        }

        X11WindowSystem& m_system;
        QWidget* m_window;
        // Where the client area stands while the window is not maximised.
        std::optional<QPoint> m_place;
        // The ways the window was maximised when closed, short of the full
        // maximise that the toolkit keeps itself.
        uint8_t m_reopenWays = 0;
        int m_unfitChecks = 0;
    };

    // Keeps a blocked window as the window manager showed it when it was
    // blocked: its place and size, which ways it was maximised, whether it was
    // shaded, above or below the others, full-screen or on all desktops, and
    // its desktop. Whatever the window manager changes of that, at anyone's
    // request, is asked back; the place and size once the state is back, as
    // the state brings its own geometry. Minimising stays free.
    class BlockedKeeper : public LaterCheck {
    public:
        BlockedKeeper(X11WindowSystem& system, QWidget* window, const Facts& facts)
            : LaterCheck(window), m_system(system), m_window(window),
              m_geometry(facts.geometry.value_or(window->geometry())), m_states(system.Kept(facts.states)),
              m_desktop(facts.desktop)
        {
            window->installEventFilter(this);
        }

        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
                Changed();
            return false;
        }

        // The window manager changed something of the window.
        void Changed() { CheckSoon(); }

    private:
        void Check() override
        {
            QWidget* w = m_window;
            const xcb_window_t id = IdOf(w);
            if (id == XCB_NONE || !w->isVisible() || (w->windowState() & Qt::WindowMinimized))
                return;
            const Facts facts = m_system.FactsOf(id);
            if (facts.states.contains(m_system.m_hidden))
                return;
            const QList<uint32_t> now = m_system.Kept(facts.states);
            bool asked = false;
            // Both ways of maximising in one request, as the window manager's
            // own maximise and restore go.
            QList<uint32_t> add, remove;
            for (uint32_t state : m_system.m_keptStates) {
                if (m_states.contains(state) && !now.contains(state))
                    add << state;
                else if (!m_states.contains(state) && now.contains(state))
                    remove << state;
            }
            for (const auto& [action, states] : {std::pair{kStateAdd, add}, std::pair{kStateRemove, remove}}) {
                for (qsizetype i = 0; i < states.size(); i += 2) {
                    m_system.ChangeState(w, action, states[i], i + 1 < states.size() ? states[i + 1] : 0);
                    asked = true;
                }
            }
            if (m_desktop && facts.desktop && *facts.desktop != *m_desktop) {
                m_system.MoveToDesktop(w, *m_desktop);
                asked = true;
            }
            if (!asked && facts.geometry && *facts.geometry != m_geometry)
                m_system.PutBack(w, m_geometry, true);
        }

        X11WindowSystem& m_system;
        QWidget* m_window;
        QRect m_geometry;
        QList<uint32_t> m_states;
        std::optional<uint32_t> m_desktop;
    };

    // A button pressed in one of the program's windows.
    void Pressed(xcb_window_t id)
    {
        QWidget* window = WindowOf(id);
        if (!window || !window->isVisible() || (window->windowType() != Qt::Window && window->windowType() != Qt::Dialog))
            return;
        QWidget* modal = m_program.NewestModal();
        if (modal && window != modal) {
            // A click into a window that the modal one blocks: the toolkit
            // passes the focus on to the modal window but cannot bring it back
            // from minimised, nor from another desktop; the program does.
            BringToCurrentDesktop(modal);
            QMetaObject::invokeMethod(qApp, [this] { m_program.BlockedWindowChosen(); }, Qt::QueuedConnection);
            return;
        }
        // With no window manager, the program gives the keyboard to the window
        // clicked, where it is not already (the toolkit does so too, but only
        // once it has seen that the keyboard went elsewhere).
        if (!WindowManagerRuns() && !HoldsKeyboard(id)) {
            QPointer<QWidget> clicked = window;
            QMetaObject::invokeMethod(qApp, [clicked] {
                if (clicked && clicked->isVisible())
                    clicked->activateWindow();
            }, Qt::QueuedConnection);
        }
    }

    // A window of the program that another program destroyed or unmapped
    // while the program still shows it. An unmapped window that the window
    // manager minimised is not gone.
    void GoneFromOutside(xcb_window_t id, bool destroyed)
    {
        QWidget* window = WindowOf(id);
        if (!window || !window->isVisible())
            return;
        if (!destroyed) {
            const QList<uint32_t> state = ReadCardinals(id, m_wmState, 1);
            if (!state.isEmpty() && state.first() == kIconicState)
                return;
            auto* attributes =
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, id), nullptr);
            const bool mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
            free(attributes);
            if (mapped)
                return;
        }
        // Whether the program was active is told by the events seen so far,
        // before those that follow from the window's end (the toolkit itself
        // lets a while pass before it takes a window's loss of the keyboard).
        const bool active = m_keyboard != XCB_NONE && WindowOf(m_keyboard);
        QPointer<QWidget> gone = window;
        QMetaObject::invokeMethod(qApp, [this, gone, active] {
            if (gone && gone->isVisible())
                m_program.WindowClosedFromOutside(gone, active);
        }, Qt::QueuedConnection);
    }

    bool WindowManagerRuns()
    {
        const QList<uint32_t> check = ReadCardinals(m_root, m_supportingWmCheck, 1);
        if (check.isEmpty())
            return false;
        // The check window names itself, as long as the window manager lives.
        const QList<uint32_t> self = ReadCardinals(check.first(), m_supportingWmCheck, 1);
        return !self.isEmpty() && self.first() == check.first();
    }

    // Whether the keyboard goes to the window `id`.
    bool HoldsKeyboard(xcb_window_t id)
    {
        auto* focus = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const bool holds = focus && focus->focus == id;
        free(focus);
        return holds;
    }

    // The ways the window manager shows the window maximised.
    uint8_t MaximisedWays(xcb_window_t id)
    {
        if (id == XCB_NONE)
            return 0;
        const QList<uint32_t> states = ReadCardinals(id, m_state, 64);
        return (states.contains(m_maximisedVert) ? kVertically : 0) |
               (states.contains(m_maximisedHorz) ? kHorizontally : 0);
    }

    // Of a window's states, those that a blocked window keeps.
    QList<uint32_t> Kept(const QList<uint32_t>& states) const
    {
        QList<uint32_t> kept;
        for (uint32_t state : states)
            if (m_keptStates.contains(state))
                kept << state;
        return kept;
    }

    // What the program looks at of a blocked window (Facts), asked of the X
    // server in one go.
    Facts FactsOf(xcb_window_t id)
    {
        const auto motifHints = AskCardinals(id, m_motifHints, 5);
        const auto states = AskCardinals(id, m_state, 64);
        const auto desktop = AskCardinals(id, m_desktop, 1);
        const auto size = xcb_get_geometry(m_connection, id);
        const auto place = xcb_translate_coordinates(m_connection, id, m_root, 0, 0);
        Facts facts;
        facts.motifHints = Cardinals(motifHints);
        facts.states = Cardinals(states);
        if (const QList<uint32_t> d = Cardinals(desktop); !d.isEmpty())
            facts.desktop = d.first();
        facts.geometry = Geometry(size, place);
        return facts;
    }

    // Asks the window manager to add or remove one or two states of a shown
    // window.
    void ChangeState(QWidget* window, uint32_t action, uint32_t first, uint32_t second)
    {
        xcb_client_message_event_t event = Message(window, m_state);
        event.data.data32[0] = action;
        event.data.data32[1] = first;
        event.data.data32[2] = second;
        event.data.data32[3] = 1; // asked by the application
        SendToRoot(event);
        xcb_flush(m_connection);
    }

    // Writes the ways a window is maximised into its state before it is
    // shown: the window manager takes it from there, and the toolkit adds its
    // own states to what it finds.
    void AddStatesBeforeMap(xcb_window_t id, uint8_t ways)
    {
        if (id == XCB_NONE)
            return;
        QList<uint32_t> states = ReadCardinals(id, m_state, 64);
        for (const auto& [way, state] : {std::pair{kVertically, m_maximisedVert}, std::pair{kHorizontally, m_maximisedHorz}})
            if ((ways & way) && !states.contains(state))
                states << state;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_state, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(states.size()), states.constData());
        xcb_flush(m_connection);
    }

    void MoveToDesktop(QWidget* window, uint32_t desktop)
    {
        xcb_client_message_event_t event = Message(window, m_desktop);
        event.data.data32[0] = desktop;
        event.data.data32[1] = 1; // asked by the application
        SendToRoot(event);
        xcb_flush(m_connection);
    }

    // Brings a window that is on another desktop to the one in view.
    void BringToCurrentDesktop(QWidget* window)
    {
        const xcb_window_t id = IdOf(window);
        if (id == XCB_NONE)
            return;
        const QList<uint32_t> current = ReadCardinals(m_root, m_currentDesktop, 1);
        const QList<uint32_t> desktop = ReadCardinals(id, m_desktop, 1);
        if (!current.isEmpty() && !desktop.isEmpty() && desktop.first() != kAllDesktops &&
            desktop.first() != current.first())
            MoveToDesktop(window, current.first());
    }

    // Where the window's client area stands on the screen, and its size, as
    // the X server has it now.
    std::optional<QRect> ClientGeometry(xcb_window_t id)
    {
        return Geometry(xcb_get_geometry(m_connection, id), xcb_translate_coordinates(m_connection, id, m_root, 0, 0));
    }

    std::optional<QRect> Geometry(xcb_get_geometry_cookie_t sizeAsked, xcb_translate_coordinates_cookie_t placeAsked)
    {
        auto* size = xcb_get_geometry_reply(m_connection, sizeAsked, nullptr);
        auto* place = xcb_translate_coordinates_reply(m_connection, placeAsked, nullptr);
        std::optional<QRect> geometry;
        if (size && place)
            geometry = QRect(place->dst_x, place->dst_y, size->width, size->height);
        free(size);
        free(place);
        return geometry;
    }

    // Whether the window manager's frame around the window, if any, has the
    // size and place that go with the window's client area `client`.
    bool FrameFits(xcb_window_t id, const QRect& client)
    {
        // The frame is the window's ancestor that stands on the root window.
        xcb_window_t frame = id;
        for (int depth = 0; depth < 8; ++depth) {
            auto* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, frame), nullptr);
            const xcb_window_t parent = tree ? tree->parent : XCB_NONE;
            free(tree);
            if (parent == XCB_NONE)
                return true;
            if (parent == m_root)
                break;
            frame = parent;
        }
        if (frame == id)
            return true;
        const std::optional<QRect> outer = ClientGeometry(frame);
        const QList<uint32_t> e = ReadCardinals(id, m_frameExtents, 4);
        if (!outer || e.size() != 4)
            return true;
        return *outer == client.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    }

    // Puts the window's client area at `geometry`, or only gives it that size
    // where `place` is false. A place is asked for as the window's gravity
    // wants it, with the frame's extent as the window manager tells it now:
    // the toolkit's own requests may take a stale extent, and a frame dragged
    // by the window manager would then jump.
    void PutBack(QWidget* window, const QRect& geometry, bool place)
    {
        const xcb_window_t id = IdOf(window);
        if (id == XCB_NONE)
            return;
        const uint32_t width = uint32_t(std::max(1, geometry.width()));
        const uint32_t height = uint32_t(std::max(1, geometry.height()));
        if (!place) {
            const uint32_t size[] = {width, height};
            xcb_configure_window(m_connection, id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
            xcb_flush(m_connection);
            return;
        }
        QPoint at = geometry.topLeft();
        constexpr uint32_t kGravitySet = 1u << 9;
        constexpr uint32_t kStaticGravity = 10;
        const QList<uint32_t> hints = ReadCardinals(id, XCB_ATOM_WM_NORMAL_HINTS, 18);
        const bool staticGravity = hints.size() == 18 && (hints[0] & kGravitySet) && hints[17] == kStaticGravity;
        const QList<uint32_t> extents = ReadCardinals(id, m_frameExtents, 4);
        if (!staticGravity && extents.size() == 4)
            at -= QPoint(int(extents[0]), int(extents[2]));
        const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y()), width, height};
        xcb_configure_window(m_connection, id,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        xcb_flush(m_connection);
    }

    static xcb_window_t IdOf(const QWidget* widget)
    {
        return widget && widget->testAttribute(Qt::WA_WState_Created) ? static_cast<xcb_window_t>(widget->winId())
                                                                      : XCB_NONE;
    }

    // The program's top-level window whose native window is `id`, if any.
    static QWidget* WindowOf(xcb_window_t id)
    {
        QWidget* window = id != XCB_NONE ? QWidget::find(id) : nullptr;
        return window && window->isWindow() ? window : nullptr;
    }

    xcb_client_message_event_t Message(QWidget* window, uint32_t type) const
    {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = static_cast<xcb_window_t>(window->winId());
        event.type = type;
        return event;
    }

    void SendToRoot(const xcb_client_message_event_t& event)
    {
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

    // A property of 32-bit items; empty when the window has none (or is gone).
    QList<uint32_t> ReadCardinals(xcb_window_t id, uint32_t property, uint32_t count)
    {
        return Cardinals(AskCardinals(id, property, count));
    }

    // The same asked first, and read when the answer is needed: several
    // questions asked together cost one wait for the X server.
    xcb_get_property_cookie_t AskCardinals(xcb_window_t id, uint32_t property, uint32_t count)
    {
        return xcb_get_property(m_connection, 0, id, property, XCB_GET_PROPERTY_TYPE_ANY, 0, count);
    }

    QList<uint32_t> Cardinals(xcb_get_property_cookie_t asked)
    {
        QList<uint32_t> values;
        auto* reply = xcb_get_property_reply(m_connection, asked, nullptr);
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            const int n = xcb_get_property_value_length(reply) / 4;
            for (int i = 0; i < n; ++i)
                values << data[i];
        }
        free(reply);
        return values;
    }

    void WriteCardinals(xcb_window_t id, uint32_t property, const QList<uint32_t>& values)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, property, property, 32,
                            static_cast<uint32_t>(values.size()), values.constData());
    }

    uint32_t Atom(const char* name)
    {
        auto cookie = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(strlen(name)), name);
        auto* reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
        const uint32_t atom = reply ? reply->atom : 0;
        free(reply);
        return atom;
    }

    Program& m_program;
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    uint32_t m_protocols = 0;
    uint32_t m_delete = 0;
    uint32_t m_state = 0;
    uint32_t m_skipTaskbar = 0;
    uint32_t m_maximisedVert = 0;
    uint32_t m_maximisedHorz = 0;
    uint32_t m_hidden = 0;
    QList<uint32_t> m_keptStates;
    uint32_t m_desktop = 0;
    uint32_t m_currentDesktop = 0;
    uint32_t m_motifHints = 0;
    uint32_t m_wmState = 0;
    uint32_t m_requestFrameExtents = 0;
    uint32_t m_frameExtents = 0;
    uint32_t m_supportingWmCheck = 0;
    uint8_t m_input = 0;
    // The program's window that has the keyboard, if any.
    xcb_window_t m_keyboard = XCB_NONE;
    // The hints of each blocked window as the toolkit wrote them.
    QHash<QWidget*, QList<uint32_t>> m_blockedHints;
    QHash<QWidget*, QPointer<BlockedKeeper>> m_blockedKeepers;
};

} // namespace

// Wherever an X display is offered, X11 (through Xwayland on a Wayland
// desktop): there the program's windows are placed, centred, blocked and closed
// as designed. Where it cannot be reached, the start-up fails and says so.
void ChooseToolkitPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

QString StartFailureText()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")))
        return ToolkitStartFailureText();
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("não foi possível conectar a um display X: a variável DISPLAY não está definida");
    return QStringLiteral("não foi possível conectar ao display X \"%1\"").arg(display);
}

std::unique_ptr<WindowSystem> WindowSystem::Create(Program& program)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return std::unique_ptr<WindowSystem>(new WindowSystem);
    return std::make_unique<X11WindowSystem>(program, x11->connection());
}

} // namespace Platform
