// The six employee and customer windows as start-up creates them, and the roads
// by which the user opens them: the main menu for the registration and lookup
// windows, "&Modificar" of a lookup window for an update window. Input goes
// through the windows' QWindow, as the window system delivers it, so modal
// blocking and each window's own keyboard handling take part.
#pragma once

#include "Application.h"
#include "MaskEdit.h"
#include "PersonPanel.h"
#include "Registry.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace people {

enum class Kind { Registration, Lookup, Update };

inline TForm* FormNamed(const QString& name)
{
    for (TForm* f : Application->Forms())
        if (f->objectName() == name)
            return f;
    return nullptr;
}

inline Kind KindOf(const TForm* form)
{
    const QString name = form->objectName();
    if (name.startsWith(QLatin1String("frmCadastro")))
        return Kind::Registration;
    if (name.startsWith(QLatin1String("frmConsulta")))
        return Kind::Lookup;
    return Kind::Update;
}

inline bool IsEmployee(const TForm* form)
{
    return form->objectName().contains(QLatin1String("Funcionario"));
}

// The ten fields of a window's panel, in tab order.
inline QStringList FieldNames(bool employee)
{
    return {"emCodigo", "emNome",   "emData",   "emRG",     "emCPF",
            "emEndRes", "emBairro", "emCidade", "emTelRes", employee ? "emCargo" : "emTelCom"};
}

inline TMaskEdit* Field(const TForm* form, const QString& name)
{
    return form->findChild<TMaskEdit*>(name);
}

inline QList<TMaskEdit*> Fields(const TForm* form)
{
    QList<TMaskEdit*> fields;
    for (const QString& name : FieldNames(IsEmployee(form)))
        fields << Field(form, name);
    return fields;
}

// What a field shows once cleared (the date separator of the C locale the
// tests run under is "/").
inline QString ClearedDisplay(const QString& field)
{
    if (field == QLatin1String("emData"))
        return QStringLiteral("__/__/____");
    if (field == QLatin1String("emRG"))
        return QStringLiteral("_.___.___");
    if (field == QLatin1String("emCPF"))
        return QStringLiteral("___ ___ ___ __");
    if (field == QLatin1String("emTelRes") || field == QLatin1String("emTelCom"))
        return QStringLiteral("(___) ___ - ____");
    return {};
}

// Something a user would type into the field: digits for a masked one.
inline QString SampleInput(const QString& field)
{
    if (field == QLatin1String("emData"))
        return QStringLiteral("25121990");
    if (field == QLatin1String("emRG"))
        return QStringLiteral("1234567");
    if (field == QLatin1String("emCPF"))
        return QStringLiteral("12345678901");
    if (field == QLatin1String("emTelRes") || field == QLatin1String("emTelCom"))
        return QStringLiteral("1195551234");
    return QStringLiteral("x") + field.mid(2).toLower();
}

// Every field's display, by name.
inline QMap<QString, QString> Displays(const TForm* form)
{
    QMap<QString, QString> shown;
    for (TMaskEdit* f : Fields(form))
        shown.insert(f->objectName(), f->text());
    return shown;
}

inline QMap<QString, QString> ClearedDisplays(const TForm* form)
{
    QMap<QString, QString> shown;
    for (const QString& name : FieldNames(IsEmployee(form)))
        shown.insert(name, ClearedDisplay(name));
    return shown;
}

inline QString FocusName()
{
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("(none)");
}

// ---------------------------------------------------------------------------
// Input as the window system delivers it

inline void Key(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), Qt::Key(key), mods);
}

inline void Type(QWidget* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window->windowHandle(), c.toLatin1());
}

inline QPoint InWindow(QWidget* control, QPoint at)
{
    return control->mapTo(control->window(), at);
}

inline QPoint InWindow(QWidget* control)
{
    return InWindow(control, control->rect().center());
}

inline void Click(QWidget* control)
{
    QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {}, InWindow(control));
}

// Types into a field after the program's set focus, as far as the user can
// reach it: the test puts the focus there itself.
inline void TypeInto(TMaskEdit* field)
{
    field->SetFocus();
    Type(field->window(), SampleInput(field->objectName()));
}

// ---------------------------------------------------------------------------
// Opening windows

// Waits a little for `window` to become the active window (activation arrives
// as an event) and checks that it did. Fails fast: a fault that leaves nothing
// active must not cost every later test the long waits of QTRY_*.
#define PEOPLE_WAIT_ACTIVE(window)                                                                  \
    do {                                                                                            \
        QWidget* wanted_ = (window);                                                                \
        (void)QTest::qWaitFor([wanted_] { return QApplication::activeWindow() == wanted_; }, 2000); \
        QCOMPARE(QApplication::activeWindow(), wanted_);                                            \
    } while (false)

// The windows whose showing a test is waiting for or working in.
inline QList<TForm*>& Expected()
{
    static QList<TForm*> forms;
    return forms;
}

// Closes, and fails the test for, a window that opened when no test asked for
// it (say a button that should do nothing opened one): the test would
// otherwise wait inside its showing for ever.
inline void StartWatchdog()
{
    auto* watch = new QTimer(qApp);
    watch->setInterval(250);
    auto strays = std::make_shared<int>(0);
    QObject::connect(watch, &QTimer::timeout, qApp, [strays] {
        auto* modal = qobject_cast<TForm*>(QApplication::activeModalWidget());
        if (!modal || Expected().contains(modal)) {
            *strays = 0;
            return;
        }
        if (++*strays < 4)
            return;
        *strays = 0;
        QTest::qFail(qPrintable(modal->objectName() + QStringLiteral(" opened unasked")), __FILE__, __LINE__);
        modal->close();
    });
    watch->start();
}

// Runs `body` from inside the modal showing of `form`, once it is the active
// window and the newest modal one; then closes it, as its close box does,
// unless the body did. Gives up after ten seconds. `*started` tells whether
// the body ran. When another window opens instead, it is closed and the test fails.
inline void WhenActive(TForm* form, std::function<void()> body, bool* started)
{
    Expected() << form;
    auto* poll = new QTimer(qApp);
    poll->setInterval(2);
    auto deadline = std::make_shared<QDeadlineTimer>(10000);
    QPointer<QTimer> guard(poll);
    QObject::connect(poll, &QTimer::timeout, qApp, [form, body = std::move(body), started, deadline, guard] {
        const bool ready = form->isVisible() && QApplication::activeModalWidget() == form &&
                           QApplication::activeWindow() == form;
        if (!ready && !deadline->hasExpired())
            return;
        guard->stop();
        guard->deleteLater();
        if (ready) {
            *started = true;
            body();
        } else if (auto* other = qobject_cast<TForm*>(QApplication::activeModalWidget())) {
            // Some other window opened instead: close it, or the test would
            // wait inside its showing for ever.
            QTest::qFail(qPrintable(QStringLiteral("%1 opened instead of %2")
                                        .arg(other->objectName(), form->objectName())),
                         __FILE__, __LINE__);
            other->close();
        }
        if (form->isVisible())
            form->close();
        Expected().removeOne(form);
    });
    poll->start();
}

inline QAction* MenuCommand(const TForm* form)
{
    if (form == frmCadastroFuncionario)
        return frmPrincipal->Cadastrar2;
    if (form == frmConsultaFuncionario)
        return frmPrincipal->Consultar1;
    if (form == frmCadastroClientes)
        return frmPrincipal->Cadastrar4;
    if (form == frmConsultaCliente)
        return frmPrincipal->Consultar3;
    return nullptr;
}

inline TForm* LookupOf(const TForm* update)
{
    return IsEmployee(update) ? static_cast<TForm*>(frmConsultaFuncionario) : static_cast<TForm*>(frmConsultaCliente);
}

inline TForm* UpdateOf(const TForm* lookup)
{
    return IsEmployee(lookup) ? static_cast<TForm*>(frmAtualizaFuncionario) : static_cast<TForm*>(frmAtualizaClientes);
}

// Shows the main window as the program's start does and waits until it is
// active; from then on a window that opens unasked is closed and fails the test.
inline void ShowMainWindow()
{
    StartWatchdog();
    frmPrincipal->show();
    frmPrincipal->activateWindow();
    PEOPLE_WAIT_ACTIVE(frmPrincipal);
}

// After a failed check inside a showing: closes whatever was left open and
// makes the main window active again, so that the next test starts as usual.
inline void Recover()
{
    for (TForm* f : Application->Forms())
        if (f != frmPrincipal && f->isVisible())
            f->close();
    if (QApplication::activeWindow() != frmPrincipal)
        frmPrincipal->activateWindow();
    PEOPLE_WAIT_ACTIVE(frmPrincipal);
}

// Chooses the main menu command that opens a registration or lookup window,
// runs `body` inside its showing, and returns once the command has returned
// and the main window is active again.
inline void FromMenu(TForm* form, const std::function<void()>& body)
{
    PEOPLE_WAIT_ACTIVE(frmPrincipal);
    QVERIFY(!QApplication::activeModalWidget());
    QAction* command = MenuCommand(form);
    QVERIFY2(command, qPrintable(form->objectName()));
    bool started = false;
    WhenActive(form, body, &started);
    command->trigger();
    (void)QTest::qWaitFor([&] { return started && !form->isVisible(); }, 15000);
    QVERIFY2(started, qPrintable(form->objectName() + " did not open"));
    QVERIFY2(!form->isVisible(), qPrintable(form->objectName() + " did not close"));
    PEOPLE_WAIT_ACTIVE(frmPrincipal);
}

enum class Press { Mnemonic, Mouse, Enter, Space };

// From inside a showing of a lookup window: presses "&Modificar" (Alt+M, a
// click, or Enter or Space once Shift+Tab has put the focus on it) and runs `body` inside the update window's showing; returns once the
// lookup window is active again.
inline void OpenUpdate(TForm* lookup, Press how, const std::function<void()>& body)
{
    TForm* update = UpdateOf(lookup);
    auto* modify = lookup->findChild<TBitBtn*>(QStringLiteral("BitBtn1"));
    QVERIFY(modify);
    bool started = false;
    WhenActive(update, body, &started);
    switch (how) {
    case Press::Mnemonic:
        Key(lookup, Qt::Key_M, Qt::AltModifier);
        break;
    case Press::Mouse:
        Click(modify);
        break;
    case Press::Enter:
    case Press::Space:
        Key(lookup, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(modify));
        Key(lookup, how == Press::Enter ? Qt::Key_Return : Qt::Key_Space);
        break;
    }
    QVERIFY2(started, qPrintable(update->objectName() + " did not open"));
    QVERIFY(!update->isVisible());
    PEOPLE_WAIT_ACTIVE(lookup);
    // Back in the lookup window, "&Modificar" is up again.
    QVERIFY(!modify->isDown());
}

// Opens any of the six windows by the user's road and runs `body` inside its
// showing: an update window through its lookup window and Alt+M.
inline void Open(TForm* form, const std::function<void()>& body)
{
    if (KindOf(form) != Kind::Update) {
        FromMenu(form, body);
        return;
    }
    TForm* lookup = LookupOf(form);
    FromMenu(lookup, [&] { OpenUpdate(lookup, Press::Mnemonic, body); });
}

} // namespace people
