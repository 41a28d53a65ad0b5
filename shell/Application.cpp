#include "Application.h"

#include "Forms.h"

#include <QAbstractNativeEventFilter>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>

#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#if __has_include(<xcb/xcb.h>) && defined(LOJA_HAVE_XCB)
#include <xcb/xcb.h>
#define LOJA_XCB 1
#endif

#ifdef Q_OS_WIN
#include <windows.h>
#endif

TApplication* Application = nullptr;

Exception::Exception(const QString& message, const char* kind)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_address(__builtin_return_address(0))
{
}

namespace {

// Tells the toolkit to leave the screen's density to the program, which scales
// its windows itself.
int& PrepareEnvironment(int& argc)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return argc;
}

constexpr int kDesignDensity = 96;
constexpr int kDesignTextHeight = 13;

} // namespace

// Ends the program in order when the system asks it to stop (the session ends,
// or a termination signal arrives).
class TApplication::SignalWatcher : public QObject {
public:
    explicit SignalWatcher(TApplication* app)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_fds) != 0)
            return;
        m_notifier = new QSocketNotifier(s_fds[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, app, [this, app] {
            char c;
            if (::read(s_fds[1], &c, 1) > 0)
                app->Terminate();
        });
        struct sigaction sa = {};
        sa.sa_handler = [](int) {
            const char c = 1;
            [[maybe_unused]] const auto n = ::write(s_fds[0], &c, 1);
        };
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGHUP, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
    }
    ~SignalWatcher() override
    {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        if (m_notifier) {
            ::close(s_fds[0]);
            ::close(s_fds[1]);
        }
    }

private:
    static inline int s_fds[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

// What the program takes from the X11 window system beyond what the toolkit
// does: a close request for the main window while a modal window blocks it
// (the toolkit drops it, the program honours it); a click into a blocked
// window while the modal one is minimised (the modal window comes back); and
// keeping secondary windows off the task bar.
class TApplication::WindowSystem : public QAbstractNativeEventFilter {
public:
    explicit WindowSystem(TApplication* app) : m_app(app)
    {
#ifdef LOJA_XCB
        auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
        if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
            return;
        m_connection = x11->connection();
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
        app->installNativeEventFilter(this);
#endif
    }
    ~WindowSystem() override
    {
        if (m_connection)
            m_app->removeNativeEventFilter(this);
    }

    // Asks the window manager to leave `window` off the task bar. (It is not
    // made transient for the main window: window managers then minimise the
    // main window together with it.)
    void SkipTaskbar(QWidget* window)
    {
#ifdef LOJA_XCB
        if (!m_connection)
            return;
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
#else
        Q_UNUSED(window);
#endif
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
#ifdef LOJA_XCB
        if (eventType != "xcb_generic_event_t" || TForm::ModalStack().isEmpty())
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
                QMetaObject::invokeMethod(m_app, [] { TForm::BringBackModal(); }, Qt::QueuedConnection);
            return false;
        }
        if (type != XCB_CLIENT_MESSAGE)
            return false;
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
        TForm* main = m_app->MainForm();
        if (!main || cm->type != m_protocols || cm->data.data32[0] != m_delete ||
            !main->testAttribute(Qt::WA_WState_Created) || cm->window != static_cast<xcb_window_t>(main->winId()))
            return false;
        m_app->Terminate();
        return true;
#else
        Q_UNUSED(eventType);
        Q_UNUSED(message);
        return false;
#endif
    }

private:
#ifdef LOJA_XCB
    // Whether `id` is the window of one of the program's windows that the
    // newest modal window blocks.
    bool IsBlocked(xcb_window_t id) const
    {
        for (TForm* form : m_app->Forms())
            if (form != TForm::ModalStack().last() && form->isVisible() &&
                form->testAttribute(Qt::WA_WState_Created) && static_cast<xcb_window_t>(form->winId()) == id)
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
    xcb_connection_t* m_connection = nullptr;
#else
    void* m_connection = nullptr;
#endif
    TApplication* m_app;
    uint32_t m_protocols = 0;
    uint32_t m_delete = 0;
    uint32_t m_state = 0;
    uint32_t m_skipTaskbar = 0;
    uint8_t m_input = 0;
};

void TApplication::BelongToProgram(QWidget* window)
{
    if (m_windowSystem)
        m_windowSystem->SkipTaskbar(window);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(PrepareEnvironment(argc), argv)
{
    Application = this;
    Q_INIT_RESOURCE(resources);

    const QString file = argc > 0 && argv[0] ? QString::fromLocal8Bit(argv[0]) : applicationFilePath();
    m_moduleName = FileNameOf(file);
    m_title = TitleFromFileName(m_moduleName);
    // The title names the program to the desktop (its window class); it is never
    // added to window titles.
    setApplicationName(m_title);
    setQuitOnLastWindowClosed(false);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/loja.bmp")));

    const QString fontFile = QStringLiteral(LOJA_FONT_FILE);
    if (!fontFile.isEmpty() && QFileInfo::exists(fontFile))
        QFontDatabase::addApplicationFont(fontFile);
    ReadScreenDensity();
    // Controls are created in the windows' font, so that none lays out its text
    // twice, and the program's message boxes and menus speak in it too.
    setFont(FormFont(QStringLiteral("MS Sans Serif"), -11));

    installEventFilter(this);
    m_signalWatcher = std::make_unique<SignalWatcher>(this);
}

TApplication::~TApplication()
{
    Shutdown();
    m_windowSystem.reset();
    m_signalWatcher.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {}

QString TApplication::FileNameOf(const QString& path)
{
    return path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

QString TApplication::TitleFromFileName(const QString& fileName)
{
    QString name = FileNameOf(fileName);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

void TApplication::ReadScreenDensity()
{
    const QScreen* screen = primaryScreen();
    m_density = screen ? qRound(screen->logicalDotsPerInch()) : kDesignDensity;
    if (m_density <= 0)
        m_density = kDesignDensity;
    const QFont scaled = FormFont(QStringLiteral("MS Sans Serif"), -11);
    const int textHeight = QFontMetrics(scaled).height();
    if (textHeight > 0 && textHeight != kDesignTextHeight) {
        m_scaleNum = textHeight;
        m_scaleDen = kDesignTextHeight;
    }
}

QFont TApplication::FormFont(const QString& name, int height) const
{
    const int designPixels = height < 0 ? -height : height;
    const int pixels = std::max(1, (designPixels * m_density + kDesignDensity / 2) / kDesignDensity);
    // "MS Sans Serif" is a bitmap font drawn for 8 points at 96 pixels per inch;
    // at any other size a scalable stand-in takes its place.
    QFont font(name);
    font.setPixelSize(pixels);
    const bool exact = QFontInfo(font).family() == name &&
                       (name != QLatin1String("MS Sans Serif") || pixels == designPixels);
    if (!exact) {
        // Of the scalable fonts at hand, DejaVu Sans Condensed comes closest
        // to its widths at the same height.
        font = QFont();
        font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
        font.setPixelSize(pixels);
    }
    return font;
}

void TApplication::AddForm(TForm* form)
{
    m_forms << form;
    connect(form, &QObject::destroyed, this, [this, form] {
        m_forms.removeOne(form);
        if (m_mainForm == form)
            m_mainForm = nullptr;
    });
    if (!m_mainForm)
        m_mainForm = form;
    else
        form->setParent(m_mainForm, Qt::Window);
    try {
        form->CreateFromDescription();
    } catch (...) {
        disconnect(form, &QObject::destroyed, this, nullptr);
        m_forms.removeOne(form);
        if (m_mainForm == form)
            m_mainForm = nullptr;
        form->setParent(nullptr);
        throw;
    }
}

void TApplication::StartupFailed(const std::exception& e)
{
    QString kind = QStringLiteral("Exception");
    const void* address = nullptr;
    if (const auto* ex = dynamic_cast<const Exception*>(&e)) {
        kind = QString::fromLatin1(ex->ClassName());
        address = ex->Address();
    }
    const QString message = QString::fromUtf8(e.what());
    ShowErrorBox(nullptr, QStringLiteral("Application Error"),
                 StartupErrorText(kind, m_moduleName, address, message));
    Shutdown();
    std::fflush(stdout);
    std::exit(1);
}

QString TApplication::StartupErrorText(const QString& kind, const QString& module, const void* address,
                                       const QString& message)
{
    const QString where = QStringLiteral("%1").arg(reinterpret_cast<quintptr>(address), int(sizeof(void*) * 2), 16,
                                                   QLatin1Char('0')).toUpper();
    const QString dot = !message.isEmpty() && !message.endsWith(QLatin1Char('.')) ? QStringLiteral(".") : QString();
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4%5").arg(kind, module, where, message, dot);
}

QString TApplication::ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::ShowErrorBox(QWidget* parent, const QString& title, const QString& text)
{
    if (m_messageBoxHook) {
        m_messageBoxHook(parent, title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void TApplication::ShowException(const std::exception& e)
{
    ShowErrorBox(activeWindow(), m_title, ErrorBoxText(QString::fromUtf8(e.what())));
}

void TApplication::HandleEvent(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // Handlers' errors are caught where the handlers run (TNotifyEvent); this is
    // the fallback for an error raised anywhere else in handling an event.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e);
        return true;
    }
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!watched->isWidgetType())
            break;
        auto* widget = static_cast<QWidget*>(watched);
        auto* form = qobject_cast<TForm*>(widget->window());
        // The window sees each key once, before the focused control does.
        if (!form || (widget != focusWidget() && !(widget == form && !focusWidget())))
            break;
        return form->DialogKey(widget, static_cast<QKeyEvent*>(event));
    }
    case QEvent::Quit:
        // The session is ending: end the program in order, with no close
        // notifications to the windows.
        if (watched == this) {
            Terminate();
            return true;
        }
        break;
    default:
        break;
    }
    return QApplication::eventFilter(watched, event);
}

void TApplication::ShowMainForm()
{
    if (!m_mainForm)
        return;
    m_windowSystem = std::make_unique<WindowSystem>(this);
    ApplyLaunchShowState();
}

void TApplication::ApplyLaunchShowState()
{
#ifdef Q_OS_WIN
    STARTUPINFOW info = {};
    info.cb = sizeof(info);
    GetStartupInfoW(&info);
    if (info.dwFlags & STARTF_USESHOWWINDOW) {
        if (info.wShowWindow == SW_SHOWMAXIMIZED) {
            m_mainForm->showMaximized();
            return;
        }
        if (info.wShowWindow == SW_SHOWMINNOACTIVE || info.wShowWindow == SW_SHOWMINIMIZED ||
            info.wShowWindow == SW_MINIMIZE) {
            m_mainForm->setAttribute(Qt::WA_ShowWithoutActivating);
            m_mainForm->showMinimized();
            m_mainForm->setAttribute(Qt::WA_ShowWithoutActivating, false);
            return;
        }
    }
#endif
    // X11 and the other platforms report no launch show state: the main
    // window opens normally.
    m_mainForm->show();
    m_mainForm->activateWindow();
}

int TApplication::Run()
{
    if (m_mainForm && !m_terminated) {
        ShowMainForm();
        if (!m_terminated)
            exec();
    }
    Shutdown();
    return 0;
}

void TApplication::Terminate()
{
    m_terminated = true;
    exit(0);
}

void TApplication::Shutdown()
{
    if (m_forms.isEmpty())
        return;
    m_windowSystem.reset();
    // No close notifications: every window is hidden, then destroyed in the
    // reverse order of creation, the main window last.
    for (TForm* form : std::as_const(m_forms))
        form->hide();
    while (!m_forms.isEmpty())
        delete m_forms.takeLast();
    m_mainForm = nullptr;
}
