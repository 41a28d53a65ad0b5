#include "Forms.h"

#include "Application.h"
#include "Controls.h"
#include "Menus.h"
#include "platform/Platform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

// The toolkit's own matching of keys to shortcuts, through every keyboard layout.
#include <QtGui/private/qkeymapper_p.h>

#include <algorithm>
#include <climits>

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, without
// overflow on the way.
int ScaleRounded(int a, int b, int c)
{
    const long long p = static_cast<long long>(a) * b;
    const long long r = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
    return static_cast<int>(r);
}

QString StringSetting(const QObject* o, const char* name, const QString& fallback = {})
{
    const QVariant v = o->property(name);
    return v.isValid() ? v.toString() : fallback;
}

int IntSetting(const QObject* o, const char* name, int fallback)
{
    const QVariant v = o->property(name);
    if (!v.isValid())
        return fallback;
    bool ok = false;
    const int i = v.toInt(&ok);
    if (!ok)
        throw EReadError(QStringLiteral("Error reading %1.%2: Invalid property value")
                             .arg(o->objectName(), QString::fromLatin1(name)));
    return i;
}

// A control of a window description: created from the description, not one of
// Qt's own inner widgets.
bool IsControl(const QWidget* w)
{
    return !w->isWindow() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

int TabOrderOf(const QWidget* w)
{
    const QVariant v = w->property("TabOrder");
    return v.isValid() ? v.toInt() : INT_MAX;
}

QList<QWidget*> OrderedControls(const QWidget* parent)
{
    QList<QWidget*> kids;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && IsControl(w) && !qobject_cast<TMainMenu*>(w))
            kids << w;
    }
    std::stable_sort(kids.begin(), kids.end(),
                     [](const QWidget* a, const QWidget* b) { return TabOrderOf(a) < TabOrderOf(b); });
    return kids;
}

void CollectTabOrder(const QWidget* parent, QList<QWidget*>& out)
{
    for (QWidget* w : OrderedControls(parent)) {
        out << w;
        if (qobject_cast<TPanel*>(w))
            CollectTabOrder(w, out);
    }
}

bool CanTab(const QWidget* w, const QWidget* window)
{
    return w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

TForm::TForm(QWidget* parent) : QWidget(parent)
{
    hide();
}

TForm::~TForm() = default;

void TForm::CreateFromDescription()
{
    LoadDescription();
    ReadSettings();
    BindHandlers();
    ApplyFontAndScale();
    if (m_borderStyle == bsSizeable)
        MakeScrollable();
}

void TForm::ReadSettings()
{
    const QString position = StringSetting(this, "Position", QStringLiteral("poDesigned"));
    if (position == QLatin1String("poDesigned"))
        m_position = poDesigned;
    else if (position == QLatin1String("poScreenCenter"))
        m_position = poScreenCenter;
    else
        throw EReadError(QStringLiteral("Error reading %1.Position: Invalid property value").arg(objectName()));

    const QString border = StringSetting(this, "BorderStyle", QStringLiteral("bsSizeable"));
    if (border == QLatin1String("bsSingle"))
        m_borderStyle = bsSingle;
    else if (border == QLatin1String("bsSizeable"))
        m_borderStyle = bsSizeable;
    else
        throw EReadError(QStringLiteral("Error reading %1.BorderStyle: Invalid property value").arg(objectName()));

    const QStringList icons = StringSetting(this, "BorderIcons", QStringLiteral("biSystemMenu,biMinimize,biMaximize"))
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& icon : icons) {
        if (icon != QLatin1String("biSystemMenu") && icon != QLatin1String("biMinimize") &&
            icon != QLatin1String("biMaximize"))
            throw EReadError(QStringLiteral("Error reading %1.BorderIcons: Invalid property value").arg(objectName()));
    }
    m_maximizable = icons.contains(QLatin1String("biMaximize"));

    m_designedPos = QPoint(IntSetting(this, "Left", 0), IntSetting(this, "Top", 0));
    if (m_borderStyle == bsSingle)
        m_clientSize = QSize(IntSetting(this, "ClientWidth", width()), IntSetting(this, "ClientHeight", height()));
    else
        m_outerSize = QSize(IntSetting(this, "Width", width()), IntSetting(this, "Height", height()));

    const QString menuName = StringSetting(this, "Menu");
    if (!menuName.isEmpty()) {
        m_menu = findChild<TMainMenu*>(menuName);
        if (!m_menu)
            throw EReadError(QStringLiteral("Error reading %1.Menu: Invalid property value").arg(objectName()));
    }

    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons.contains(QLatin1String("biMinimize")))
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_maximizable)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
}

void TForm::BindHandlers()
{
    QList<QObject*> objects{this};
    objects += findChildren<QObject*>();
    for (QObject* o : objects) {
        for (const QByteArray& name : o->dynamicPropertyNames()) {
            if (!name.startsWith("On"))
                continue;
            const QString handler = o->property(name.constData()).toString();
            if (handler.isEmpty())
                continue;
            const TNotifyEvent event = FindHandler(handler);
            if (o == this && name == "OnActivate") {
                m_onActivate = event;
            } else if (name == "OnClick" && qobject_cast<TButtonControl*>(o)) {
                static_cast<TButtonControl*>(o)->OnClick = event;
            } else if (name == "OnClick" && qobject_cast<QAction*>(o)) {
                TMainMenu::BindItem(static_cast<QAction*>(o), event);
            } else {
                throw EReadError(QStringLiteral("Error reading %1.%2: Property does not exist")
                                     .arg(o->objectName(), QString::fromLatin1(name)));
            }
        }
    }
}

TNotifyEvent TForm::FindHandler(const QString& name)
{
    const QByteArray signature = name.toLatin1() + "(QObject*)";
    const int index = metaObject()->indexOfMethod(signature.constData());
    if (index < 0)
        throw EReadError(QStringLiteral("Error reading %1: method %2 not found").arg(objectName(), name));
    return TNotifyEvent(this, index);
}

void TForm::ApplyFontAndScale()
{
    const QString fontName = StringSetting(this, "FontName", QStringLiteral("MS Sans Serif"));
    const int fontHeight = IntSetting(this, "FontHeight", -11);
    setFont(Application->FormFont(fontName, fontHeight));

    const int num = Application->ScaleNumerator();
    const int den = Application->ScaleDenominator();
    if (num != den) {
        for (QWidget* w : findChildren<QWidget*>()) {
            if (!IsControl(w) || qobject_cast<TMainMenu*>(w))
                continue;
            const QRect g = w->geometry();
            w->setGeometry(ScaleRounded(g.x(), num, den), ScaleRounded(g.y(), num, den), ScaleRounded(g.width(), num, den),
                           ScaleRounded(g.height(), num, den));
        }
        if (m_borderStyle == bsSingle)
            m_clientSize = QSize(ScaleRounded(m_clientSize.width(), num, den), ScaleRounded(m_clientSize.height(), num, den));
    }
    for (TLabel* label : findChildren<TLabel*>())
        label->AdjustBounds();

    move(m_designedPos);
    if (m_borderStyle == bsSingle) {
        const int menuHeight = m_menu ? m_menu->heightForWidth(m_clientSize.width()) : 0;
        const QSize outer(m_clientSize.width(), m_clientSize.height() + std::max(0, menuHeight));
        if (m_maximizable) {
            setMinimumSize(outer);
            resize(outer);
            Application->WindowSystem().KeepFixedSize(this);
        } else {
            setFixedSize(outer);
        }
    } else {
        FitOuterSize();
    }
    PlaceMenu();
}

void TForm::FitOuterSize()
{
    const QMargins m = FrameMargins();
    resize(m_outerSize.width() - m.left() - m.right(), m_outerSize.height() - m.top() - m.bottom());
}

void TForm::MakeScrollable()
{
    const QList<QWidget*> controls = OrderedControls(this);
    if (controls.isEmpty())
        return;
    // Controls keep their places; the window scrolls when it is smaller than them.
    QList<QWidget*> inCreationOrder;
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && controls.contains(w))
            inCreationOrder << w;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("qt_form_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setWidgetResizable(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("qt_form_client"));
    QRect extent;
    for (QWidget* w : inCreationOrder) {
        extent |= w->geometry();
        w->setParent(content);
        w->show();
    }
    content->resize(extent.right() + 1, extent.bottom() + 1);
    m_scroll->setWidget(content);
    m_scroll->lower();
    m_scroll->setGeometry(rect());
}

QWidget* TForm::ClientWidget() const
{
    return m_scroll ? m_scroll->widget() : const_cast<TForm*>(this);
}

void TForm::PlaceMenu()
{
    if (!m_menu)
        return;
    m_menu->setGeometry(0, 0, width(), m_menu->heightForWidth(width()));
}

QMargins TForm::FrameMargins() const
{
    // The window system tells a window's frame only once it is on screen; the
    // main window's frame stands for all, since every window has the same kind.
    for (const QWidget* w : {static_cast<const QWidget*>(this), static_cast<const QWidget*>(Application->MainForm())}) {
        if (!w || !w->isVisible())
            continue;
        const QRect f = w->frameGeometry();
        const QRect g = w->geometry();
        const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
        if (!m.isNull())
            return m;
    }
    return {};
}

void TForm::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const auto placeFor = [&](const QMargins& m) {
        const int outerW = width() + m.left() + m.right();
        const int outerH = height() + m.top() + m.bottom();
        return QPoint(std::max(0, (s.width() - outerW) / 2), std::max(0, (s.height() - outerH) / 2));
    };
    const QMargins own = Application->WindowSystem().FrameMarginsBeforeShow(this);
    if (!own.isNull()) {
        move(placeFor(own));
        return;
    }
    // The main window's frame stands in for this one's; the place is corrected
    // once the window system has framed the window.
    const QPoint place = placeFor(FrameMargins());
    move(place);
    Application->WindowSystem().PlacedCentred(this, place);
}

int TForm::ShowModal()
{
    if (isVisible() || !isEnabled())
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));

    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QApplication::restoreOverrideCursor();
    // A button held down when the window opens never sees its release.
    for (TForm* form : Application->Forms())
        TButtonControl::ReleaseAll(form);

    QPointer<QWidget> previous = QApplication::activeWindow();
    setWindowModality(Qt::ApplicationModal);
    m_closedFromOutside = false;
    // The windows that this showing blocks: those that no other modal window
    // blocks already (the main window, or the modal window this one opens over).
    QList<QPointer<TForm>> blocked;
    for (TForm* form : Application->Forms())
        if (form != this && form->isVisible() && (s_modalStack.isEmpty() || form == s_modalStack.last()))
            blocked << form;
    for (TForm* form : std::as_const(blocked))
        Application->WindowSystem().Blocked(form, true);

    if (!m_shownBefore) {
        // The frame is known by now (the main window has one): the outer size
        // is made good.
        if (m_borderStyle == bsSizeable)
            FitOuterSize();
        if (m_position == poScreenCenter)
            CentreOnScreen();
    }
    m_shownBefore = true;
    ModalResult = mrNone;
    m_closingWhileActive = false;

    if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && m_normalGeometry.isValid()) {
        // A window reopened maximised is built at its normal size first, so
        // that restoring it brings that size back.
        const Qt::WindowStates state = windowState();
        setWindowState(state & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        setGeometry(m_normalGeometry);
        setWindowState(state);
    }
    show();
    if (this != Application->MainForm())
        Application->WindowSystem().SecondaryWindowShown(this);
    activateWindow();
    if (!focusWidget()) {
        const QList<QWidget*> cycle = TabCycle();
        if (!cycle.isEmpty())
            FocusControl(cycle.first());
    }

    // A showing that was closed may not have returned yet when the window is
    // shown again (its loop ends once control gets back to it): the new
    // showing nests inside it.
    QEventLoop loop;
    QEventLoop* const ending = m_loop;
    m_loop = &loop;
    s_modalStack.append(this);
    m_onActivate(this);
    if (isVisible() && !Application->Terminated())
        loop.exec(QEventLoop::DialogExec);
    s_modalStack.removeOne(this);
    m_loop = ending;

    const bool reactivate = m_closingWhileActive;
    if (isVisible())
        hide();
    for (const QPointer<TForm>& form : std::as_const(blocked))
        if (form)
            Application->WindowSystem().Blocked(form, false);
    if (reactivate && previous && previous->isVisible() && !Application->Terminated())
        previous->activateWindow();
    return mrCancel;
}

void TForm::BringBackModal()
{
    if (s_modalStack.isEmpty())
        return;
    TForm* top = s_modalStack.last();
    if (!top->isVisible())
        return;
    if (top->windowState() & Qt::WindowMinimized)
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->activateWindow();
}

void TForm::ClosedFromOutside()
{
    if (!isVisible())
        return;
    // The modal windows opened from this one close first, innermost first.
    if (s_modalStack.contains(this)) {
        while (s_modalStack.last() != this) {
            TForm* top = s_modalStack.takeLast();
            top->m_closedFromOutside = true;
            top->close();
        }
    }
    m_closedFromOutside = true;
    close();
}

void TForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || this != Application->MainForm())
        return;
    // Minimising the main window minimises the whole program, the modal
    // windows open over it included; restoring it brings them all back.
    if (windowState() & Qt::WindowMinimized) {
        for (TForm* form : std::as_const(s_modalStack)) {
            if (form->isVisible() && !(form->windowState() & Qt::WindowMinimized)) {
                form->showMinimized();
                m_minimisedWithMain << form;
            }
        }
    } else if (!m_minimisedWithMain.isEmpty()) {
        for (const QPointer<TForm>& form : std::as_const(m_minimisedWithMain))
            if (form && form->isVisible())
                form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
        m_minimisedWithMain.clear();
        BringBackModal();
    }
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (this == Application->MainForm()) {
        event->ignore();
        Application->Terminate();
        return;
    }
    // A window that another program took away was the user's to close: the
    // window it was opened from is activated again.
    m_closingWhileActive = isActiveWindow() || m_closedFromOutside;
    // The toolkit gives up the native window with the close; what the window
    // would be when restored from maximised is kept for its next showing.
    m_normalGeometry = normalGeometry();
    event->accept();
}

void TForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    TButtonControl::ReleaseAll(this);
    if (!event->spontaneous() && m_loop) {
        // The showing ends here; the loop returns when control gets back to it.
        s_modalStack.removeOne(this);
        m_loop->exit(mrCancel);
    }
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceMenu();
    if (m_scroll)
        m_scroll->setGeometry(rect());
}

QList<QWidget*> TForm::TabCycle() const
{
    QList<QWidget*> all;
    CollectTabOrder(ClientWidget(), all);
    QList<QWidget*> cycle;
    for (QWidget* w : all)
        if (CanTab(w, this))
            cycle << w;
    return cycle;
}

bool TForm::SelectNext(bool forward)
{
    QList<QWidget*> all;
    CollectTabOrder(ClientWidget(), all);
    if (all.isEmpty())
        return false;
    QWidget* current = focusWidget();
    qsizetype start = current ? all.indexOf(current) : -1;
    const qsizetype n = all.size();
    if (start < 0)
        start = forward ? n - 1 : 0;
    for (qsizetype step = 1; step <= n; ++step) {
        const qsizetype i = ((start + (forward ? step : -step)) % n + n) % n;
        QWidget* w = all.at(i);
        if (CanTab(w, this)) {
            if (w != current)
                w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            if (m_scroll)
                m_scroll->ensureWidgetVisible(w);
            return true;
        }
    }
    return false;
}

void TForm::FocusControl(QWidget* control)
{
    if (!control)
        return;
    if (auto* field = dynamic_cast<TFocusable*>(control))
        field->SetFocus();
    else
        control->setFocus(Qt::OtherFocusReason);
}

bool TForm::PressMnemonic(QChar letter)
{
    const QChar wanted = letter.toUpper();
    for (TBitBtn* button : findChildren<TBitBtn*>()) {
        if (button->Mnemonic() == wanted && button->isVisibleTo(this) && button->isEnabled()) {
            button->Click();
            return true;
        }
    }
    return false;
}

namespace {

// The letters that a key may stand for as a button's access key, matched as
// the toolkit matches shortcuts and menu keys: the character it types, then
// the letters of the same key in the other keyboard layouts (with a Russian
// layout active and an English one second, the key of "д" is also "L").
QList<QChar> AccessLetters(QKeyEvent* event)
{
    QList<QChar> letters;
    const auto add = [&letters](QChar c) {
        if (!c.isNull() && !letters.contains(c.toUpper()))
            letters << c.toUpper();
    };
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        add(QChar(u'A' + (key - Qt::Key_A)));
    else if (!event->text().isEmpty() && event->text().at(0).isPrint())
        add(event->text().at(0));
    if (letters.isEmpty())
        return letters;
    for (int possible : QKeyMapper::possibleKeys(event)) {
        const int other = possible & ~int(Qt::KeyboardModifierMask);
        if (other >= Qt::Key_A && other <= Qt::Key_Z)
            add(QChar(u'A' + (other - Qt::Key_A)));
    }
    return letters;
}

} // namespace

bool TForm::DialogKey(QWidget* receiver, QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                             Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();

    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        SelectNext(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
    }

    const QList<QChar> letters = AccessLetters(event);
    const auto press = [this, &letters] {
        return std::any_of(letters.begin(), letters.end(), [this](QChar letter) { return PressMnemonic(letter); });
    };

    if (!letters.isEmpty() && (mods & Qt::AltModifier) && !(mods & (Qt::ControlModifier | Qt::MetaModifier))) {
        // Alt with a character is a mnemonic, pressed or not: never typing.
        press();
        return true;
    }

    QWidget* focus = focusWidget();
    const bool inField = qobject_cast<QLineEdit*>(focus) != nullptr;
    if (!letters.isEmpty() && !inField && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return press();

    return ArrowKey(receiver, event);
}

bool TForm::ArrowKey(QWidget* receiver, QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (!qobject_cast<TBitBtn*>(receiver) && !qobject_cast<TPanel*>(receiver))
        return false;
    QWidget* parent = receiver->parentWidget();
    if (!parent)
        return false;
    // The window's own controls that can hold the focus, in tab order, tab
    // stops ignored.
    QList<QWidget*> own;
    for (QWidget* w : OrderedControls(parent))
        if (w->isVisibleTo(this) && w->isEnabled() && (qobject_cast<TPanel*>(w) || w->focusPolicy() != Qt::NoFocus))
            own << w;
    const qsizetype i = own.indexOf(receiver);
    if (i < 0 || own.size() < 2)
        return true;
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    const qsizetype n = own.size();
    own.at(((i + (forward ? 1 : -1)) % n + n) % n)->setFocus(Qt::OtherFocusReason);
    return true;
}
