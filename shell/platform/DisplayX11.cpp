// X11: the display as a neighbourhood of other programs, and the connection to
// it.
//
// Before the toolkit starts, the program connects once on its own:
// - A display that refuses the program (no authorization) ends the start-up
//   with one line that says so, with the server's reason; the X library would
//   otherwise write the reason and an empty line of its own, and the toolkit
//   more.
// - The density that the X server's resources set (Xft.dpi) is brought within
//   what the program takes (Environment.cpp), with one line.
//
// While the program runs:
// - A request for the clipboard's contents in several formats at once (target
//   MULTIPLE) whose list of format and property pairs is malformed (not a whole
//   number of pairs) is refused before the toolkit sees it: the toolkit would
//   copy the list past the end of its buffer. Well-formed ones are left to the
//   toolkit.
// - The legacy window name (WM_NAME) is written in the encoding that its type
//   says: Latin-1 bytes of type STRING, or UTF8_STRING where the title has
//   characters beyond Latin-1. The toolkit writes the UTF-8 bytes whatever the
//   locale, and in a locale that is not UTF-8 labels them STRING.
// - When the connection to the X server is lost (the server ended, or another
//   program had the program's connection closed), the toolkit says so in two
//   lines and exits with code 1. The program ends instead, at the toolkit's
//   first word about it, with one line and exit code 0: it stores nothing, so
//   nothing is lost, and to the user it is the end of the session.
#include "Platform.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <xcb/xcb.h>

namespace Platform {
namespace {

bool UsesX11()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("xcb:"));
}

QString DisplayName()
{
    return qEnvironmentVariable("DISPLAY");
}

// Connects as the toolkit will, with what libxcb writes on standard error
// about a refusal caught in `refusal`.
xcb_connection_t* Connect(QByteArray& refusal)
{
    int caught[2];
    const int savedError = ::dup(STDERR_FILENO);
    if (savedError < 0 || ::pipe2(caught, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (savedError >= 0)
            ::close(savedError);
        return xcb_connect(nullptr, nullptr);
    }
    ::dup2(caught[1], STDERR_FILENO);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
    ::close(caught[1]);
    char buffer[512];
    ssize_t n;
    while ((n = ::read(caught[0], buffer, sizeof buffer)) > 0 && refusal.size() < 4096)
        refusal.append(buffer, n);
    ::close(caught[0]);
    // libxcb ends the reason with a line break and a zero byte.
    refusal.replace('\0', "");
    refusal = refusal.simplified();
    return connection;
}

// The density that the X server's resources set (Xft.dpi), as the toolkit
// reads it from the first screen's root window; 0 where none is set.
int ResourceDensity(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return 0;
    QByteArray resources;
    for (uint32_t offset = 0;;) {
        auto* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, screen->root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, offset / 4, 8192),
            nullptr);
        if (!reply || reply->format != 8 || reply->type != XCB_ATOM_STRING) {
            free(reply);
            break;
        }
        const int length = xcb_get_property_value_length(reply);
        resources.append(static_cast<const char*>(xcb_get_property_value(reply)), length);
        offset += uint32_t(length);
        const bool more = reply->bytes_after != 0 && length > 0;
        free(reply);
        if (!more)
            break;
    }
    int density = 0;
    static constexpr char kKey[] = "Xft.dpi:\t";
    for (const QByteArray& line : resources.split('\n')) {
        if (!line.startsWith(kKey))
            continue;
        const QByteArray value = line.mid(sizeof kKey - 1);
        bool ok = false;
        int parsed = value.toInt(&ok);
        if (!ok) {
            const double fraction = value.toDouble(&ok);
            parsed = ok && fraction > -2e9 && fraction < 2e9 ? qRound(fraction) : 0;
        }
        if (ok)
            density = parsed;
    }
    return density;
}

// The guard while the program runs.
xcb_connection_t* g_connection = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void ToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (g_connection && xcb_connection_has_error(g_connection)) {
        TellUser(QStringLiteral("a conexão com o display X \"%1\" foi perdida").arg(DisplayName()));
        ::_exit(0);
    }
    // (The toolkit hands out its own default handler where none was set.)
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

class X11DisplayGuard : public QObject, public QAbstractNativeEventFilter {
public:
    explicit X11DisplayGuard(xcb_connection_t* connection) : m_connection(connection)
    {
        m_multiple = Atom("MULTIPLE");
        m_utf8String = Atom("UTF8_STRING");
        qApp->installNativeEventFilter(this);
        g_connection = connection;
        g_previousHandler = qInstallMessageHandler(ToolkitMessage);
    }

    ~X11DisplayGuard() override
    {
        qInstallMessageHandler(g_previousHandler);
        g_connection = nullptr;
        qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notify->atom == XCB_ATOM_WM_NAME && notify->state == XCB_PROPERTY_NEW_VALUE)
                KeepLegacyName(notify->window);
            return false;
        }
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            return false;
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        if (request->target != m_multiple || request->property == XCB_NONE || !MalformedPairs(*request))
            return false;
        xcb_selection_notify_event_t refusal = {};
        refusal.response_type = XCB_SELECTION_NOTIFY;
        refusal.time = request->time;
        refusal.requestor = request->requestor;
        refusal.selection = request->selection;
        refusal.target = request->target;
        refusal.property = XCB_NONE;
        xcb_send_event(m_connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&refusal));
        xcb_flush(m_connection);
        return true;
    }

private:
    // Whether the list of pairs that a MULTIPLE request names is not a whole,
    // non-empty number of pairs of 32-bit items. A property of another item
    // size, or none, the toolkit refuses itself.
    bool MalformedPairs(const xcb_selection_request_event_t& request)
    {
        auto* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, request.requestor, request.property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
            nullptr);
        const bool malformed = reply && reply->type != XCB_NONE && reply->format == 32 &&
                               (reply->bytes_after == 0 || reply->bytes_after % 8 != 0);
        free(reply);
        return malformed;
    }

    // The toolkit has written the legacy name of one of the program's
    // windows: it is written again in the right encoding, unless it is so
    // already (as after the program's own writing).
    void KeepLegacyName(xcb_window_t id)
    {
        const QWidget* window = nullptr;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->testAttribute(Qt::WA_WState_Created) && xcb_window_t(w->winId()) == id)
                window = w;
        if (!window)
            return;
        const QString title = window->windowTitle();
        bool ascii = true;
        bool latin1 = true;
        for (QChar c : title) {
            ascii = ascii && c.unicode() < 0x80;
            latin1 = latin1 && c.unicode() < 0x100;
        }
        if (ascii)
            return; // the same bytes in every encoding
        const QByteArray bytes = latin1 ? title.toLatin1() : title.toUtf8();
        const xcb_atom_t type = latin1 ? xcb_atom_t(XCB_ATOM_STRING) : m_utf8String;
        auto* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, id, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0,
                             uint32_t(bytes.size() / 4 + 2)),
            nullptr);
        const bool right = reply && reply->type == type && reply->format == 8 &&
                           QByteArray::fromRawData(static_cast<const char*>(xcb_get_property_value(reply)),
                                                   xcb_get_property_value_length(reply)) == bytes;
        free(reply);
        if (right)
            return;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, type, 8,
                            uint32_t(bytes.size()), bytes.constData());
        xcb_flush(m_connection);
    }

    xcb_atom_t Atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        free(reply);
        return atom;
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_multiple = XCB_NONE;
    xcb_atom_t m_utf8String = XCB_NONE;
};

} // namespace

QString PrepareDisplay()
{
    if (!UsesX11() || DisplayName().isEmpty())
        return {};
    QByteArray refusal;
    xcb_connection_t* connection = Connect(refusal);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        if (!refusal.isEmpty())
            return QStringLiteral("o display X \"%1\" recusou a conexão (%2)")
                .arg(DisplayName(), QString::fromLocal8Bit(refusal));
        return StartFailureText();
    }
    // QT_FONT_DPI, where set, stands before the server's density.
    if (!qEnvironmentVariableIsSet("QT_FONT_DPI") || qEnvironmentVariableIntValue("QT_FONT_DPI") <= 0)
        SetUsableDensity("Xft.dpi", ResourceDensity(connection));
    xcb_disconnect(connection);
    return {};
}

std::unique_ptr<QObject> GuardDisplay()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11DisplayGuard>(x11->connection());
}

} // namespace Platform
