// What the program needs of the operating system and the window system beyond
// what the toolkit gives, behind one small portable interface. The rest of the
// program calls only this; each platform's file (chosen by CMake) fills it in.
// Where a platform has nothing to add, the defaults do what the toolkit alone
// can (WindowSystem.cpp) or nothing.
//
//   QuitSignals     SignalsPosix.cpp | SignalsNone.cpp
//   WindowSystem    WindowSystemX11.cpp | WindowSystemWindows.cpp | WindowSystemNone.cpp
#pragma once

#include <QPoint>
#include <QSize>

#include <memory>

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
    // The newest window now shown modally; null when none is open.
    virtual QWidget* NewestModal() const = 0;
    // The system asks the program to end: a termination signal, the end of the
    // session, or a close request for the main window that reaches it while a
    // modal window blocks it.
    virtual void QuitRequested() = 0;
    // The user turned to a window that the newest modal window blocks.
    virtual void BlockedWindowChosen() = 0;
};

// Called once before the toolkit starts. Returns false, after telling the user
// on standard error, when the program cannot reach its display at all.
bool PrepareStart();

class WindowSystem {
public:
    // The window system the program runs on; a no-op one where there is
    // nothing to add to the toolkit.
    static std::unique_ptr<WindowSystem> Create(Program& program);
    virtual ~WindowSystem() = default;

    // The show state that the launch asked for.
    virtual LaunchShow LaunchShowState() const { return LaunchShow::Normal; }

    // A secondary window has just been shown. Each showing of a window may be
    // a new native window; the program shows one task-bar entry only.
    virtual void SecondaryWindowShown(QWidget* window) { (void)window; }

    // `window` has a fixed size, its minimum size, yet can be maximised: the
    // user must not resize it by its frame. By default a resize from outside
    // is undone.
    virtual void KeepFixedSize(QWidget* window);

    // `window` has been placed centred on the screen, its frame's top-left at
    // `place`, before the window system told the extent of its frame. By
    // default the place is corrected once, when the frame is known, unless the
    // user has moved the window by then.
    virtual void PlacedCentred(QWidget* window, QPoint place);

protected:
    WindowSystem() = default;
};

// Ends the program in order, through Program::QuitRequested, when the operating
// system asks it to stop (a termination signal, the end of the session).
class QuitSignals {
public:
    static std::unique_ptr<QuitSignals> Watch(Program& program);
    virtual ~QuitSignals() = default;

protected:
    QuitSignals() = default;
};

} // namespace Platform
