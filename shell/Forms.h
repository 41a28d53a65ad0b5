// The window class every window of the program derives from: building from its
// window description, modal showing, and the keyboard within a window.
#pragma once

#include <QMetaMethod>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include "Events.h"

class QEventLoop;
class QKeyEvent;
class QScrollArea;
class TMainMenu;

// Modal results: a button's click sets none, which keeps a modal window open;
// a showing that the user closes ends with the cancel result.
enum TModalResult { mrNone = 0, mrCancel = 2 };

class TForm : public QWidget {
    Q_OBJECT
public:
    enum TPosition { poDesigned, poScreenCenter };
    enum TBorderStyle { bsSingle, bsSizeable };

    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Builds the window from its description: controls, settings, font and
    // density scaling, handler binding. Raises EReadError when the description
    // names a handler the window does not have.
    void CreateFromDescription();

    // Shows the window modally and returns when it is closed; the result is
    // mrCancel, since no button of this program carries a result.
    int ShowModal();
    // The windows now shown modally, the newest last.
    static const QList<TForm*>& ModalStack() { return s_modalStack; }
    // Brings the newest modal window back, from minimised too, and activates
    // it: the user turned to a window that it blocks.
    static void BringBackModal();
    // Another program destroyed or hid the window: it closes as if the user
    // had closed it, with every modal window opened from it before it.
    // `wasActive`: the program had the active window then, so the window it
    // was opened from is activated again.
    void ClosedFromOutside(bool wasActive);

    int ModalResult = mrNone;

    // Window description settings.
    TPosition Position() const { return m_position; }
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    // The client area of a fixed-border window, or the outer size of a
    // resizable one, as built (scaled where the density asks it).
    QSize DesignedClientSize() const { return m_clientSize; }
    QSize DesignedOuterSize() const { return m_outerSize; }
    QPoint DesignedPosition() const { return m_designedPos; }
    TMainMenu* Menu() const { return m_menu; }
    // The widget that holds the window's controls: the window itself, or the
    // scrolled area of a resizable window.
    QWidget* ClientWidget() const;

    // The Tab cycle: every control that Tab can reach, in order.
    QList<QWidget*> TabCycle() const;
    // Moves the focus forward or back through the Tab cycle from the focused
    // control. Returns false when no control can take the focus.
    bool SelectNext(bool forward);
    // Gives the focus to `control` as the program's own set focus does.
    static void FocusControl(QWidget* control);

    // Keys that the window handles before the focused control sees them: Tab,
    // mnemonics and the arrow keys among buttons. Returns true when used.
    bool DialogKey(QWidget* receiver, QKeyEvent* event);
    // Presses the first button, in the order the controls were created, whose
    // caption marks `letter`. Returns false when no button does.
    bool PressMnemonic(QChar letter);

    // Looks up a handler by name: raises EReadError when the window has none.
    TNotifyEvent FindHandler(const QString& name);

protected:
    // Creates the controls from the window description (the generated setupUi).
    virtual void LoadDescription() = 0;

    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ReadSettings();
    void ApplyFontAndScale();
    void BindHandlers();
    void PlaceMenu();
    void MakeScrollable();
    void FitOuterSize();
    void CentreOnScreen();
    QMargins FrameMargins() const;
    bool ArrowKey(QWidget* receiver, QKeyEvent* event);

    TPosition m_position = poDesigned;
    TBorderStyle m_borderStyle = bsSingle;
    bool m_maximizable = true;
    QPoint m_designedPos;
    QSize m_clientSize;
    QSize m_outerSize;
    TMainMenu* m_menu = nullptr;
    QScrollArea* m_scroll = nullptr;
    TNotifyEvent m_onActivate;
    bool m_shownBefore = false;
    QRect m_normalGeometry;
    QList<QPointer<TForm>> m_minimisedWithMain;
    bool m_closingWhileActive = false;
    bool m_closedFromOutside = false;
    bool m_takenWhileActive = false;
    bool m_minimisedWithProgram = false;
    QEventLoop* m_loop = nullptr;
    static inline QList<TForm*> s_modalStack;
};
