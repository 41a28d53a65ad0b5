// Windows: what the program takes from the window system beyond what the
// toolkit does.
//
// - The task-bar window: a window of no size in the middle of the screen,
//   titled with the application title, that owns every window of the program
//   and so carries the program's only task-bar button (owned windows have
//   none). Its window menu, on the button, offers restore, minimise and close.
//   It is shown with the main window and taken down after all the others.
// - The launch request's show state: "show maximised" opens the main window
//   maximised; "show minimised without activating" starts the program as a
//   minimised task-bar button, and the main window is shown when the user
//   restores it; any other request shows the main window normally.
// - Minimising the main window minimises the program to its task-bar button:
//   the system hides every window the task-bar window owns, and shows again
//   those that were shown when it is restored.
// - Turning to the task-bar window (its button, the task switcher) activates
//   the newest modal window, or else the main window.
// - A click into a window that a minimised modal window blocks brings the modal
//   window back.
// - A close request for the task-bar window, or for the main window while a
//   modal window blocks it (which the toolkit would drop), ends the program.
// - A change of the regional settings reaches the controls (the date
//   separator of the masked fields).
// - The end of the session ends the program at once: its windows are taken down
//   and the process ends with exit code 0 before the system ends it.
//
// - Fixed-border windows have the thin frame of a window that cannot be
//   resized.
//
// Blocked windows are disabled by the toolkit itself, title bar included, as
// the system disables the owners of a modal dialog; Alt+F4 and the close box go
// through the system's own close request.
#include "Platform.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <cstdio>
#include <cwchar>
#include <tuple>

#include <windows.h>

namespace Platform {
namespace {

// The native window of a window, null where it has none yet (never made here:
// the messages of a window being made come through the filter below).
HWND HandleOf(const QWindow* window)
{
    return window && window->handle() ? reinterpret_cast<HWND>(window->handle()->winId()) : nullptr;
}

HWND HandleOf(const QWidget* widget)
{
    return widget ? reinterpret_cast<HWND>(widget->internalWinId()) : nullptr;
}

// The answer to a message that the program handles: none for a posted one.
void Answer(qintptr* result, qintptr value)
{
    if (result)
        *result = value;
}

class WindowsWindowSystem : public WindowSystem, public QAbstractNativeEventFilter {
public:
    explicit WindowsWindowSystem(Program& program) : m_program(program) { qApp->installNativeEventFilter(this); }

    ~WindowsWindowSystem() override
    {
        qApp->removeNativeEventFilter(this);
        delete m_owner;
        // Last of the program's windows (the others are gone by now).
        delete m_taskWindow;
    }

    LaunchShow LaunchShowState() const override
    {
        STARTUPINFOW info = {};
        info.cb = sizeof(info);
        GetStartupInfoW(&info);
        if (!(info.dwFlags & STARTF_USESHOWWINDOW))
            return LaunchShow::Normal;
        if (info.wShowWindow == SW_SHOWMAXIMIZED)
            return LaunchShow::Maximized;
        // Only "show minimised without activating" starts the program as a
        // minimised task-bar button; every other request shows it normally.
        if (info.wShowWindow == SW_SHOWMINNOACTIVE)
            return LaunchShow::MinimizedWithoutActivating;
        return LaunchShow::Normal;
    }

    bool ShowMainWindow(QWidget* window) override
    {
        m_main = window;
        CreateTaskWindow();
        // Every window is owned by the task-bar window, named again before each
        // showing: the toolkit names a window's owner as it shows it.
        m_owner = new OwnerKeeper(m_taskWindow);
        for (QWidget* form : QApplication::topLevelWidgets()) {
            // A fixed border (a fixed size, or a least size kept): the thin
            // frame of a window that cannot be resized by it.
            if (form->minimumSize() == form->maximumSize() || m_keptFixed.contains(form))
                form->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
            form->installEventFilter(m_owner);
        }

        const HWND task = HandleOf(m_taskWindow);
        const LaunchShow launch = LaunchShowState();
        const bool minimised = launch == LaunchShow::MinimizedWithoutActivating;
        ShowWindow(task, minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE);
        // Windows may take the first window a program shows as the one the
        // launch request is for, whatever it is asked: the task-bar window is
        // put right if so.
        if (!IsWindowVisible(task) || bool(IsIconic(task)) != minimised)
            ShowWindow(task, minimised ? SW_SHOWMINNOACTIVE : SW_RESTORE);
        switch (launch) {
        case LaunchShow::MinimizedWithoutActivating:
            m_mainPending = true;
            break;
        case LaunchShow::Maximized:
            window->showMaximized();
            window->activateWindow();
            break;
        case LaunchShow::Normal:
            window->show();
            window->activateWindow();
            break;
        }
        return true;
    }

    void KeepFixedSize(QWidget* window) override
    {
        WindowSystem::KeepFixedSize(window);
        m_keptFixed << window;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override
    {
        if (eventType != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam) {
            EndSession();
            return true;
        }
        if (msg->message == WM_SETTINGCHANGE && msg->lParam &&
            std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0)
            RegionalSettingsChanged();
        const HWND task = HandleOf(m_taskWindow);
        if (!task)
            return false;
        if (msg->hwnd == task)
            return TaskWindowMessage(msg, result);
        if (msg->hwnd == HandleOf(m_main.data()))
            return MainWindowMessage(msg, result);
        if (msg->message == WM_SETCURSOR && IsMousePress(HIWORD(msg->lParam)))
            BlockedWindowPressed(msg->hwnd);
        return false;
    }

private:
    // Names the task-bar window as the owner of a window about to be shown.
    class OwnerKeeper : public QObject {
    public:
        explicit OwnerKeeper(QWindow* owner) : m_ownerWindow(owner) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show) {
                auto* widget = static_cast<QWidget*>(watched);
                if (widget->isWindow() && widget->windowHandle())
                    widget->windowHandle()->setTransientParent(m_ownerWindow);
            }
            return false;
        }

    private:
        QWindow* m_ownerWindow;
    };

    void CreateTaskWindow()
    {
        m_taskWindow = new QWindow;
        m_taskWindow->setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
                               Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint);
        m_taskWindow->setTitle(m_program.Title());
        m_taskWindow->create();
        const HWND task = HandleOf(m_taskWindow);
        // A popup window with a title bar and no frame to drag: the system
        // gives it no least size, so it takes no room on the screen.
        SetWindowLongPtrW(task, GWL_STYLE, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX);
        SetWindowLongPtrW(task, GWL_EXSTYLE, 0);
        SetWindowPos(task, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // The program's icon, from the program file, at the sizes the system
        // shows on the button and in the task switcher.
        const HINSTANCE module = GetModuleHandleW(nullptr);
        for (const auto& [which, width, height] : {std::tuple{ICON_BIG, SM_CXICON, SM_CYICON},
                                                    std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
            if (HANDLE icon = LoadImageW(module, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(width),
                                         GetSystemMetrics(height), LR_DEFAULTCOLOR | LR_SHARED))
                SendMessageW(task, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
        }
    }

    bool TaskWindowMessage(const MSG* msg, qintptr* result)
    {
        switch (msg->message) {
        case WM_SYSCOMMAND:
            if ((msg->wParam & 0xFFF0) != SC_CLOSE)
                return false;
            [[fallthrough]];
        case WM_CLOSE:
            // Closing the task-bar button ends the program.
            m_program.QuitRequested();
            Answer(result, 0);
            return true;
        case WM_ACTIVATE:
            if (LOWORD(msg->wParam) == WA_INACTIVE || HIWORD(msg->wParam))
                return false;
            // The task-bar window takes no keys: the window the user works in
            // is activated instead.
            ActivateLater();
            Answer(result, 0);
            return true;
        case WM_SETFOCUS:
            ActivateLater();
            Answer(result, 0);
            return true;
        case WM_SIZE:
            if (m_mainPending && (msg->wParam == SIZE_RESTORED || msg->wParam == SIZE_MAXIMIZED)) {
                // Started minimised: the main window comes with the first restore.
                m_mainPending = false;
                QMetaObject::invokeMethod(qApp, [main = m_main] {
                    if (main) {
                        main->show();
                        main->activateWindow();
                    }
                }, Qt::QueuedConnection);
            }
            return false;
        default:
            return false;
        }
    }

    bool MainWindowMessage(const MSG* msg, qintptr* result)
    {
        if (msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == SC_MINIMIZE) {
            // The whole program goes to its task-bar button.
            ShowWindow(HandleOf(m_taskWindow), SW_MINIMIZE);
            Answer(result, 0);
            return true;
        }
        if (msg->message == WM_CLOSE && m_program.NewestModal()) {
            // Another program asks the blocked main window to close: the
            // program ends, the modal windows as if cancelled.
            m_program.QuitRequested();
            Answer(result, 0);
            return true;
        }
        if (msg->message == WM_SETCURSOR && IsMousePress(HIWORD(msg->lParam)))
            BlockedWindowPressed(msg->hwnd);
        return false;
    }

    static bool IsMousePress(UINT message)
    {
        return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
               message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
    }

    // A press into one of the program's windows that the newest modal window
    // blocks (the system tells a disabled window of it by its cursor request).
    void BlockedWindowPressed(HWND hwnd)
    {
        QWidget* modal = m_program.NewestModal();
        if (!modal || hwnd == HandleOf(modal) || IsWindowEnabled(hwnd))
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (HandleOf(window) == hwnd && window->isVisible()) {
                QMetaObject::invokeMethod(qApp, [this] { m_program.BlockedWindowChosen(); }, Qt::QueuedConnection);
                return;
            }
        }
    }

    void ActivateLater()
    {
        QMetaObject::invokeMethod(qApp, [this] {
            QWidget* target = m_program.NewestModal();
            if (!target)
                target = m_main;
            if (target && target->isVisible() && !IsIconic(HandleOf(m_taskWindow)))
                target->activateWindow();
        }, Qt::QueuedConnection);
    }

    // The regional settings changed (every top-level window is told): the
    // controls hear of it once, as of a change of their locale.
    void RegionalSettingsChanged()
    {
        if (m_localeChangePending)
            return;
        m_localeChangePending = true;
        QMetaObject::invokeMethod(qApp, [this] {
            m_localeChangePending = false;
            for (QWidget* widget : QApplication::allWidgets()) {
                QEvent change(QEvent::LocaleChange);
                QApplication::sendEvent(widget, &change);
            }
        }, Qt::QueuedConnection);
    }

    // The session ends: the system ends the process as soon as this message
    // is answered, so the program ends now, in order and with exit code 0.
    [[noreturn]] void EndSession()
    {
        m_program.EndNow();
        delete m_taskWindow;
        m_taskWindow = nullptr;
        std::fflush(nullptr);
        TerminateProcess(GetCurrentProcess(), 0);
        ExitProcess(0);
    }

    Program& m_program;
    QPointer<QWidget> m_main;
    QWindow* m_taskWindow = nullptr;
    QObject* m_owner = nullptr;
    QList<QPointer<QWidget>> m_keptFixed;
    bool m_mainPending = false;
    bool m_localeChangePending = false;
};

} // namespace

// The toolkit draws text with FreeType, as on Linux, wherever the platform is
// not chosen otherwise: its own Windows font engines refuse the bitmap font
// that stands in for "MS Sans Serif".
void ChooseToolkitPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
}

QString StartFailureText()
{
    return ToolkitStartFailureText();
}

std::unique_ptr<WindowSystem> WindowSystem::Create(Program& program)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return std::unique_ptr<WindowSystem>(new WindowSystem);
    return std::make_unique<WindowsWindowSystem>(program);
}

} // namespace Platform
