// What the program needs of the operating system and the window system beyond
// what the toolkit gives, behind one small portable interface. The rest of the
// program calls only this; each platform's file (chosen by CMake) fills it in.
// Where a platform has nothing to add, the defaults do what the toolkit alone
// can (WindowSystem.cpp) or nothing.
//
//   QuitSignals     SignalsPosix.cpp | SignalsNone.cpp
//   WindowSystem    WindowSystemX11.cpp | WindowSystemWindows.cpp | WindowSystemNone.cpp
//   ProgramFile, FontFiles   FilesXdg.cpp | FilesWindows.cpp
#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QWidget;

namespace Platform {

// How the program was asked to show itself when it was launched.
enum class LaunchShow { Normal, Maximized, MinimizedWithoutActivating };

// The program as the platform code sees it: what that code may ask of it and
// what it reports back. The application object implements it.
class Program {
public:
    virtual ~Program() = default;
    virtual QWidget* MainWindow() const = 0;
    // The application title (from the program file's name).
    virtual QString Title() const = 0;
    // The newest window now shown modally; null when none is open.
    virtual QWidget* NewestModal() const = 0;
    // The system asks the program to end: a termination signal, the end of the
    // session, or a close request for the main window that reaches it while a
    // modal window blocks it.
    virtual void QuitRequested() = 0;
    // The user turned to a window that the newest modal window blocks.
    virtual void BlockedWindowChosen() = 0;
    // Another program destroyed or hid one of the program's windows: it counts
    // as closed by the user; `programActive` tells whether one of the
    // program's windows was the active window at that moment.
    virtual void WindowClosedFromOutside(QWidget* window, bool programActive) = 0;
    // The session is ending and the process with it, before the message loop
    // runs again: the windows are taken down now, as at the end of the loop.
    virtual void EndNow() = 0;
};

// The program file as the system names it (`argv0`: the first argument the
// program was started with), and the font files that the program adds to the
// toolkit's fonts: the stand-in for "MS Sans Serif" and, where the system has
// none, the scalable stand-in for other densities. FilesXdg.cpp looks for them
// among the shared data folders, FilesWindows.cpp beside the program.
QString ProgramFile(const char* argv0);
QStringList FontFiles();

// Chooses the toolkit's platform, before the toolkit starts, where neither the
// user nor the desktop chose it (QT_QPA_PLATFORM unset).
void ChooseToolkitPlatform();

// The densities (pixels per inch) and scale factors that the program takes:
// 75 % to 500 % of the designed 96 pixels per inch.
constexpr int kMinDensity = 72;
constexpr int kMaxDensity = 480;
constexpr double kMinScaleFactor = 0.75;
constexpr double kMaxScaleFactor = 5;
// A density brought within that range.
int UsableDensity(int density);

// One line to the user on standard error, after the program's name (set
// before the toolkit starts).
void SetProgramName(const QString& name);
void TellUser(const QString& line);

// Before the toolkit starts, the environment it would start in is made one
// that the program accepts; each returns the one line that says why the
// program cannot start, or an empty string.
// - The toolkit's settings (Environment.cpp): only a platform plugin that
//   shows the windows on this machine; an unusable scale factor or density
//   set right, with one line.
QString PrepareEnvironment();
// - The process (ProcessPosix.cpp | ProcessNone.cpp): enough file descriptors
//   to start with; a runtime folder that the toolkit need not create.
QString PrepareProcess();
// - The display (DisplayX11.cpp | DisplayNone.cpp): one that accepts the
//   program; the density it sets, made usable.
QString PrepareDisplay();
// Sets QT_FONT_DPI to the usable density when `density`, read from `source`,
// is out of range, and says so; whether it did.
bool SetUsableDensity(const char* source, int density);

// Keeps the program safe from other programs on its display and ends it in
// order when the display goes away (DisplayX11.cpp | DisplayNone.cpp); lives
// as long as the toolkit, null where there is nothing to guard.
std::unique_ptr<QObject> GuardDisplay();

// Why the toolkit could not start at all, in one line for the user, naming the
// display or platform it tried.
QString StartFailureText();
// The same said of the toolkit's platform as a whole, where a window system has
// nothing more precise to say (WindowSystem.cpp).
QString ToolkitStartFailureText();

class WindowSystem {
public:
    // The window system the program runs on; a no-op one where there is
    // nothing to add to the toolkit.
    static std::unique_ptr<WindowSystem> Create(Program& program);
    virtual ~WindowSystem() = default;

    // The show state that the launch asked for.
    virtual LaunchShow LaunchShowState() const { return LaunchShow::Normal; }

    // Shows the main window at the start of the message loop, as the launch
    // asked; false where the program is to do that itself.
    virtual bool ShowMainWindow(QWidget* window)
    {
        (void)window;
        return false;
    }

    // A secondary window has just been shown. Each showing of a window may be
    // a new native window; the program shows one task-bar entry only.
    virtual void SecondaryWindowShown(QWidget* window) { (void)window; }

    // A modal window blocks `window` from now on, or no longer. A blocked
    // window answers nothing, its title bar included.
    virtual void Blocked(QWidget* window, bool blocked)
    {
        (void)window;
        (void)blocked;
    }

    // The frame that the window system will put around `window`, asked before
    // the window is first shown; null where the window system cannot tell.
    virtual QMargins FrameMarginsBeforeShow(QWidget* window)
    {
        (void)window;
        return {};
    }

    // Whether `window` is the active window, as the window system has told so
    // far (the toolkit takes a while to believe that a window lost the
    // keyboard).
    virtual bool IsActive(const QWidget* window) const;

    // Whether Alt+F4 that reaches the program is the program's to handle: no
    // window manager took it.
    virtual bool ClosesOnAltF4() const { return false; }

    // `window` has a fixed size, its minimum size, yet can be maximised: the
    // user must not resize it by its frame. By default a resize from outside
    // is undone while the window is not maximised.
    virtual void KeepFixedSize(QWidget* window);

    // `window` has been placed centred on the screen, its frame's top-left at
    // `place`, before the window system told the extent of its frame. By
    // default the place is corrected once, when the frame is known, unless the
    // user has moved the window by then.
    void PlacedCentred(QWidget* window, QPoint place);

protected:
    WindowSystem() = default;
};

// Ends the program in order, through Program::QuitRequested, when the operating
// system asks it to stop (a termination signal, the end of the session).
class QuitSignals {
public:
    // Starts recording the requests, before the toolkit starts.
    static void Catch();
    // Hands the requests recorded, and every later one, to the program.
    static std::unique_ptr<QuitSignals> Watch(Program& program);
    // The program is ending: what is left of the end (the toolkit taking
    // itself down, handing the clipboard over to a clipboard manager) may take
    // `milliseconds` more at most; then the process ends at once with exit
    // code 0. A request to end (a termination signal) sets such a limit too.
    static void EndWithin(int milliseconds);
    virtual ~QuitSignals() = default;

protected:
    QuitSignals() = default;
};

} // namespace Platform
