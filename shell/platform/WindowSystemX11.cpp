// X11: what the program takes from the window system beyond what the toolkit
// does.
//
// - A close request for the main window while a modal window blocks it (the
//   toolkit drops it; the program honours it).
// - A click into a blocked window while the modal one is minimised brings the
//   modal window back.
// - The secondary windows are kept off the task bar.
// - A blocked window offers the window manager only minimising and closing, so
//   that its title bar, its window menu and the window manager's requests
//   cannot move, resize or maximise it.
// - A centred window is placed with the extent of its own frame, asked of the
//   window manager before it is first shown.
// - A window destroyed or unmapped by another program counts as closed by the
//   user; the main window so lost ends the program.
// - Alt+F4 that reaches the program was taken by no window manager: the program
//   closes the window itself.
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
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace Platform {
namespace {

// The Motif window manager hints that the toolkit writes: flags, functions,
// decorations, input mode, status.
constexpr uint32_t kMwmHintsFunctions = 1u << 0;
constexpr uint32_t kMwmFuncAll = 1u << 0;
constexpr uint32_t kMwmFuncMinimize = 1u << 3;
constexpr uint32_t kMwmFuncClose = 1u << 5;
constexpr uint32_t kIconicState = 3;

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
    void SecondaryWindowShown(QWidget* window) override
    {
        xcb_client_message_event_t event = Message(window, m_state);
        event.data.data32[0] = 1; // add
        event.data.data32[1] = m_skipTaskbar;
        event.data.data32[3] = 1; // asked by the application
        SendToRoot(event);
        xcb_flush(m_connection);
    }

    void Blocked(QWidget* window, bool blocked) override
    {
        const xcb_window_t id = IdOf(window);
        if (id == XCB_NONE)
            return;
        if (blocked) {
            if (m_blockedHints.contains(window))
                return;
            QList<uint32_t> hints = ReadCardinals(id, m_motifHints, 5);
            m_blockedHints.insert(window, hints);
            m_placeKeepers.insert(window, new BlockedPlaceKeeper(window));
            if (hints.size() < 5)
                hints = {0, 0, 0, 0, 0};
            // Minimising the main window still minimises the whole program, and
            // a close request for it is still honoured.
            hints[0] |= kMwmHintsFunctions;
            hints[1] = kMwmFuncClose | (window == m_program.MainWindow() ? kMwmFuncMinimize : 0);
            WriteCardinals(id, m_motifHints, hints);
        } else {
            if (!m_blockedHints.contains(window))
                return;
            const QList<uint32_t> hints = m_blockedHints.take(window);
            delete m_placeKeepers.take(window).data();
            if (hints.isEmpty())
                xcb_delete_property(m_connection, id, m_motifHints);
            else
                WriteCardinals(id, m_motifHints, hints);
        }
        xcb_flush(m_connection);
    }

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
        if (!m_program.NewestModal())
            return false;
        // A click into a window that the modal one blocks: the toolkit passes
        // the focus on to the modal window but cannot bring it back from
        // minimised; the program does. Pointer events come through the X input
        // extension (its button press carries the window at byte 24) or, without
        // it, as core events.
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
            if (IsBlocked(pressed))
                QMetaObject::invokeMethod(qApp, [this] { m_program.BlockedWindowChosen(); }, Qt::QueuedConnection);
            return false;
        }
        if (type != XCB_CLIENT_MESSAGE)
            return false;
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
        QWidget* main = m_program.MainWindow();
        if (!main || cm->type != m_protocols || cm->data.data32[0] != m_delete || IdOf(main) != cm->window)
            return false;
        m_program.QuitRequested();
        return true;
    }

private:
    // Puts a blocked window back where and as it was when another program
    // asked the window manager to move or resize it.
    class BlockedPlaceKeeper : public QObject {
    public:
        explicit BlockedPlaceKeeper(QWidget* window)
            : QObject(window), m_window(window), m_geometry(window->geometry())
        {
            window->installEventFilter(this);
        }

        bool eventFilter(QObject*, QEvent* event) override
        {
            if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_window->isVisible() &&
                !(m_window->windowState() & Qt::WindowMinimized) && m_window->geometry() != m_geometry)
                QMetaObject::invokeMethod(this, [this] {
                    if (m_window->isVisible() && !(m_window->windowState() & Qt::WindowMinimized) &&
                        m_window->geometry() != m_geometry)
                        m_window->setGeometry(m_geometry);
                }, Qt::QueuedConnection);
            return false;
        }

    private:
        QWidget* m_window;
        QRect m_geometry;
    };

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
        QPointer<QWidget> gone = window;
        QMetaObject::invokeMethod(qApp, [this, gone] {
            if (gone && gone->isVisible())
                m_program.WindowClosedFromOutside(gone);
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

    static xcb_window_t IdOf(const QWidget* widget)
    {
        return widget && widget->testAttribute(Qt::WA_WState_Created) ? static_cast<xcb_window_t>(widget->winId())
                                                                      : XCB_NONE;
    }

    static QWidget* WindowOf(xcb_window_t id)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (IdOf(window) == id)
                return window;
        return nullptr;
    }

    // Whether `id` is the window of one of the program's windows that the
    // newest modal window blocks.
    bool IsBlocked(xcb_window_t id) const
    {
        const QWidget* window = WindowOf(id);
        return window && window != m_program.NewestModal() && window->isVisible();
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
        QList<uint32_t> values;
        auto* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, id, property, XCB_GET_PROPERTY_TYPE_ANY, 0, count), nullptr);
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
    uint32_t m_motifHints = 0;
    uint32_t m_wmState = 0;
    uint32_t m_requestFrameExtents = 0;
    uint32_t m_frameExtents = 0;
    uint32_t m_supportingWmCheck = 0;
    uint8_t m_input = 0;
    // The hints of each blocked window as the toolkit wrote them.
    QHash<QWidget*, QList<uint32_t>> m_blockedHints;
    QHash<QWidget*, QPointer<QObject>> m_placeKeepers;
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
