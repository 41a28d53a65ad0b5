// The application object: start-up, the message loop, the error boxes and the end
// of the program. One instance, reached through the global `Application`, as the
// rest of the program expects.
#pragma once

#include <QApplication>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTranslator>

#include "Errors.h"

#include <exception>
#include <functional>
#include <memory>

class TForm;
namespace Platform {
class QuitSignals;
class WindowSystem;
} // namespace Platform

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();

    // Creates a window of class T hidden, sets `reference` to it before its
    // contents are loaded from its description and resets it when the creation
    // fails. The first window created becomes the main window. A failure shows
    // the start-up error box and ends the process with code 1.
    template <class T>
    void CreateForm(T*& reference)
    {
        T* form = new T();
        reference = form;
        try {
            AddForm(form);
        } catch (const std::exception& e) {
            reference = nullptr;
            delete form;
            StartupFailed(e);
        }
    }

    // Takes a window created by the caller into the application, as CreateForm
    // does: the first becomes the main window. Raises the creation's error.
    void AddForm(TForm* form);

    // Shows the main window and runs the message loop until a quit request;
    // then takes every window down and returns the exit code.
    int Run();

    // Posts a quit request: every modal showing ends, innermost first, then the
    // message loop, then the program.
    void Terminate();
    bool Terminated() const { return m_terminated; }

    // The application title: the program file's name without its folder, cut
    // before its first ".", every character after the first in lower case.
    QString Title() const { return m_title; }
    static QString TitleFromFileName(const QString& fileName);
    // A path's last part: the file's name without its folder.
    static QString FileNameOf(const QString& path);

    TForm* MainForm() const { return m_mainForm; }
    const QList<TForm*>& Forms() const { return m_forms; }

    // The font a window description asks for ("MS Sans Serif", height -11),
    // scaled to the screen's density, with the stand-in where needed.
    QFont FormFont(const QString& name, int height) const;
    // The factor by which control positions and sizes grow: the height of "0"
    // in the scaled font over 13, as numerator and denominator.
    int ScaleNumerator() const { return m_scaleNum; }
    int ScaleDenominator() const { return m_scaleDen; }
    int ScreenDensity() const { return m_density; }

    // What the window system adds to the toolkit (shell/platform/).
    Platform::WindowSystem& WindowSystem() const { return *m_windowSystem; }

    // Shows an error raised by an event handler in the error box and carries on.
    void ShowException(const std::exception& e);
    // Runs `call` as the handling of one event: an error escaping it is shown
    // and the program carries on.
    void HandleEvent(const std::function<void()>& call);
    // The text the error box shows for a handler's error message.
    static QString ErrorBoxText(const QString& message);
    // The text of the start-up error box.
    static QString StartupErrorText(const QString& kind, const QString& module, const void* address,
                                    const QString& message);

    // How error boxes are shown; tests replace it to read them.
    using MessageBoxHook = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    void SetMessageBoxHook(MessageBoxHook hook) { m_messageBoxHook = std::move(hook); }

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[noreturn]] void StartupFailed(const std::exception& e);
    void ShowErrorBox(QWidget* parent, const QString& title, const QString& text);
    void ShowMainForm();
    void Shutdown();
    void ReadScreenDensity();

    QString m_title;
    QString m_moduleName;
    QList<TForm*> m_forms;
    TForm* m_mainForm = nullptr;
    bool m_terminated = false;
    int m_density = 96;
    int m_scaleNum = 1;
    int m_scaleDen = 1;
    QString m_fontFamily;
    MessageBoxHook m_messageBoxHook;
    class PlatformLink;
    std::unique_ptr<PlatformLink> m_platformLink;
    std::unique_ptr<Platform::WindowSystem> m_windowSystem;
    std::unique_ptr<Platform::QuitSignals> m_quitSignals;
    std::unique_ptr<QObject> m_displayGuard;
    QTranslator m_toolkitTexts;
};

extern TApplication* Application;
