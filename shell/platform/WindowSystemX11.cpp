// X11: what the program takes from the window system beyond what the toolkit
// does. A close request for the main window while a modal window blocks it (the
// toolkit drops it, the program honours it); a click into a blocked window while
// the modal one is minimised (the modal window comes back); and keeping the
// secondary windows off the task bar.
//
// Under any other platform plugin of the toolkit (offscreen, Wayland) the
// toolkit-level defaults apply.
#include "Platform.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace Platform {
namespace {

class X11WindowSystem : public WindowSystem, public QAbstractNativeEventFilter {
public:
    X11WindowSystem(Program& program, xcb_connection_t* connection) : m_program(program), m_connection(connection)
    {
        m_protocols = Atom("WM_PROTOCOLS");
        m_delete = Atom("WM_DELETE_WINDOW");
        m_state = Atom("_NET_WM_STATE");
        m_skipTaskbar = Atom("_NET_WM_STATE_SKIP_TASKBAR");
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
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        if (!screen)
            return;
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = static_cast<xcb_window_t>(window->winId());
        event.type = m_state;
        event.data.data32[0] = 1; // add
        event.data.data32[1] = m_skipTaskbar;
        event.data.data32[3] = 1; // asked by the application
        xcb_send_event(m_connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !m_program.NewestModal())
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7f;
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
        if (!main || cm->type != m_protocols || cm->data.data32[0] != m_delete || !IsWindowOf(main, cm->window))
            return false;
        m_program.QuitRequested();
        return true;
    }

private:
    static bool IsWindowOf(const QWidget* widget, xcb_window_t id)
    {
        return widget->testAttribute(Qt::WA_WState_Created) && static_cast<xcb_window_t>(widget->winId()) == id;
    }

    // Whether `id` is the window of one of the program's windows that the
    // newest modal window blocks.
    bool IsBlocked(xcb_window_t id) const
    {
        const QWidget* modal = m_program.NewestModal();
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window != modal && window->isVisible() && IsWindowOf(window, id))
                return true;
        return false;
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
    uint32_t m_protocols = 0;
    uint32_t m_delete = 0;
    uint32_t m_state = 0;
    uint32_t m_skipTaskbar = 0;
    uint8_t m_input = 0;
};

} // namespace

bool PrepareStart()
{
    return true;
}

std::unique_ptr<WindowSystem> WindowSystem::Create(Program& program)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return std::unique_ptr<WindowSystem>(new WindowSystem);
    return std::make_unique<X11WindowSystem>(program, x11->connection());
}

} // namespace Platform
