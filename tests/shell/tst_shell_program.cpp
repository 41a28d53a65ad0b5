// The program's twelve windows as start-up creates them: the registry, each
// window's settings, the main menu, and every menu command run for real.
#include "Application.h"
#include "Registry.h"

#include <QMenu>
#include <QTimer>
#include <QtTest>

namespace {

// One row of the table below, compared field by field with the window at the same index in the
// registry.
struct Expected {
    const char* name;
    const char* title;
    QPoint position;
    QSize size; // client area of a fixed window, outer size of a resizable one
    // Decides which size is compared and how: the outer size for a resizable window, the client
    // area for a fixed one.
    bool resizable;
    // When false, the window's minimum and maximum sizes must also be equal. The main window is
    // fixed but can be maximised, so that check does not apply to it.
    bool maximizable;
    bool centred;
};

// The rows stand in the order in which the windows are created, because the same index is used
// here and in Application->Forms(). A new window needs its row at the matching place.
const QList<Expected>& Windows()
{
    static const QList<Expected> windows{
        {"frmPrincipal", "Menu Principal", {273, 238}, {334, 18}, false, true, false},
        {"frmCadastroFuncionario", "Cadastro de Funcionários", {125, 179}, {603, 233}, false, false, false},
        {"frmConsultaFuncionario", "Consultas de Funcionários", {143, 152}, {597, 229}, false, false, false},
        {"frmCadastroClientes", "Cadastro de Clientes", {125, 123}, {605, 223}, false, false, true},
        {"frmConsultaCliente", "Consultas de Cadastro de Clientes", {146, 124}, {612, 231}, false, true, false},
        {"frmCadastroProduto", "Cadastro de Produtos", {244, 156}, {472, 289}, false, false, false},
        {"frmConsultaProduto", "Consulta de Produtos", {250, 183}, {431, 250}, false, true, false},
        {"frmAlterarPreco", "Alteração de Preço de Produtos", {259, 173}, {386, 203}, false, false, false},
        {"frmImprimirFuncionario", "Impressão de Relatório p/ Funcionário", {306, 209}, {282, 128}, true, true, false},
        {"frmRelatorioCompra", "Relatorio de Compra", {285, 208}, {324, 148}, true, true, false},
        {"frmAtualizaClientes", "Atualizaçao do Cadastro de Clientes", {150, 125}, {615, 252}, true, true, false},
        {"frmAtualizaFuncionario", "frmAtualizaFuncionario", {139, 108}, {605, 255}, true, true, true},
    };
    return windows;
}

QStringList Captions(const QList<QAction*>& actions)
{
    QStringList captions;
    // A separator is written as "-" so that the position of the dividing lines is compared along
    // with the captions. The "&" marks are kept, so a changed access key fails as well.
    for (QAction* a : actions)
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

} // namespace

// The windows are created once, through the program's own CreateForms(), and reached through the
// frm pointers. The tests before the last only read them, before the main window has been shown;
// the last one runs the real event loop, after which the registry is empty. A test that needs the
// windows must therefore be declared before it.
class TestShellProgram : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Application->Initialize();
        CreateForms();
    }

    void registryHoldsTwelveHiddenWindowsInOrder()
    {
        const QList<TForm*> expected{frmPrincipal,       frmCadastroFuncionario, frmConsultaFuncionario,
                                     frmCadastroClientes, frmConsultaCliente,     frmCadastroProduto,
                                     frmConsultaProduto,  frmAlterarPreco,        frmImprimirFuncionario,
                                     frmRelatorioCompra,  frmAtualizaClientes,    frmAtualizaFuncionario};
        // Compares pointers, so both the order and the identity behind each frm variable are
        // checked.
        QCOMPARE(Application->Forms(), expected);
        QCOMPARE(Application->MainForm(), static_cast<TForm*>(frmPrincipal));
        for (TForm* f : expected)
            QVERIFY2(!f->isVisible(), qPrintable(f->objectName()));
    }

    void windowSettings_data()
    {
        // Only the index travels in the data table; the row is looked up again in the test, and
        // the window's name serves as the label in the output.
        QTest::addColumn<int>("index");
        for (int i = 0; i < Windows().size(); ++i)
            QTest::newRow(Windows().at(i).name) << i;
    }

    void windowSettings()
    {
        QFETCH(int, index);
        const Expected& e = Windows().at(index);
        TForm* form = Application->Forms().at(index);
        QCOMPARE(form->objectName(), QString::fromLatin1(e.name));
        QCOMPARE(form->windowTitle(), QString::fromUtf8(e.title));
        QCOMPARE(form->DesignedPosition(), e.position);
        QCOMPARE(form->Position() == TForm::poScreenCenter, e.centred);
        QCOMPARE(form->BorderStyle() == TForm::bsSizeable, e.resizable);
        QCOMPARE(bool(form->windowFlags() & Qt::WindowMaximizeButtonHint), e.maximizable);
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form->windowFlags() & Qt::WindowSystemMenuHint);
        if (e.resizable) {
            QCOMPARE(form->DesignedOuterSize(), e.size);
            // A null minimum means that no limit was set. If there is one, it must differ from the
            // maximum, otherwise the border could not be dragged.
            QVERIFY(form->minimumSize().isNull() || form->minimumSize() != form->maximumSize());
        } else {
            QCOMPARE(form->DesignedClientSize(), e.size);
            // The designed client height does not include a menu bar. For the main window, 18 plus
            // a bar of, say, 20 gives a height of 38; a window without a menu adds 0.
            const int menu = form->Menu() ? form->Menu()->height() : 0;
            QCOMPARE(form->size(), QSize(e.size.width(), e.size.height() + menu));
        }
        if (!e.maximizable)
            QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->font().pixelSize(), 11);
        // 13 is also the divisor of the control scale, so at this text height the scale is 13/13
        // and the designed sizes above apply unchanged.
        QCOMPARE(QFontMetrics(form->font()).height(), 13);
        // Secondary windows belong to the main window, which takes them down.
        QVERIFY(form->isWindow());
        // The first window is the main one and has no parent.
        QCOMPARE(form->parentWidget(), index > 0 ? static_cast<QWidget*>(frmPrincipal) : nullptr);
    }

    void mainMenuBar()
    {
        TMainMenu* menu = frmPrincipal->MainMenu1;
        QCOMPARE(Captions(menu->actions()),
                 (QStringList{"&Produtos", "&Funcionários", "Clientes", "&Sair"}));
        // "&Sair" is a command on the bar itself.
        QVERIFY(!menu->actions().last()->menu());
        QCOMPARE(menu->actions().last(), frmPrincipal->Sair1);
        QCOMPARE(Captions(frmPrincipal->Produtos1->actions()),
                 (QStringList{"Cadastrar Produtos Novos", "-", "Consultas de Produtos", "-", "Alterar Preço", "-",
                              "Relatório de Preço p/ Funcionario", "Relatório de Preço p/ Compra"}));
        // Two separate submenus with equal captions: the first belongs to the employees, the
        // second to the clients, as the commands tested below show.
        QCOMPARE(Captions(frmPrincipal->Funcionrios1->actions()), (QStringList{"Cadastrar", "Consultar"}));
        QCOMPARE(Captions(frmPrincipal->Funcionrios2->actions()), (QStringList{"Cadastrar", "Consultar"}));
        for (QAction* a : frmPrincipal->findChildren<QAction*>()) {
            QVERIFY(a->shortcut().isEmpty());
            QVERIFY(!a->isCheckable());
            QVERIFY(a->icon().isNull());
        }
        // The four entries fit on one line at the window's width.
        QCOMPARE(menu->heightForWidth(334), menu->heightForWidth(2000));
        QCOMPARE(frmPrincipal->N1->isSeparator(), true);
        QCOMPARE(frmPrincipal->N2->isSeparator(), true);
        QCOMPARE(frmPrincipal->N3->isSeparator(), true);
    }

    // Every command opens its window modally over a main window that stays on
    // screen and does not respond; closing it returns; "&Sair" ends the loop.
    void everyCommandOpensItsWindowAndSairEnds()
    {
        // Nine commands for the eleven secondary windows: the two frmAtualiza windows have none on
        // this menu. The order is the order of opening, which the check of the first title relies
        // on.
        const QList<QPair<QAction*, TForm*>> commands{
            {frmPrincipal->Cadastrar1, frmCadastroProduto},
            {frmPrincipal->ConsultarProdutos1, frmConsultaProduto},
            {frmPrincipal->Alterar1, frmAlterarPreco},
            {frmPrincipal->RelatriodePreo1, frmImprimirFuncionario},
            {frmPrincipal->RelatriodePreopCompra1, frmRelatorioCompra},
            {frmPrincipal->Cadastrar2, frmCadastroFuncionario},
            {frmPrincipal->Consultar1, frmConsultaFuncionario},
            {frmPrincipal->Cadastrar4, frmCadastroClientes},
            {frmPrincipal->Consultar3, frmConsultaCliente},
        };
        int step = 0;
        // True from the triggering of a command until its window has been seen and closed.
        // Together with `step` it tells a tick, in whichever loop it runs, what to do.
        bool waitingOpen = false;
        QStringList opened;
        QStringList problems;
        // Each tick arms the next before acting: a command returns only when its
        // window closes, and the ticks go on inside that window's showing.
        std::function<void()> tick;
        // Holds a reference to `tick`, which is still empty here, so it may be called only after
        // the assignment below. The timer takes its own copy of the function.
        const auto next = [&] { QTimer::singleShot(5, this, tick); };
        tick = [&] {
            // With the commands done, the main window must be active again before "&Sair" is
            // triggered; until then the tick waits. After the trigger no further tick is armed and
            // the chain ends.
            if (step == commands.size()) {
                if (QApplication::activeWindow() == frmPrincipal && !QApplication::activeModalWidget())
                    frmPrincipal->Sair1->trigger();
                else
                    next();
                return;
            }
            next();
            auto [command, window] = commands.at(step);
            if (!waitingOpen) {
                if (QApplication::activeWindow() != frmPrincipal || QApplication::activeModalWidget())
                    return;
                // Must be set before the trigger, which blocks until the window closes. The ticks
                // running inside that showing would otherwise take this branch again.
                waitingOpen = true;
                command->trigger();
                return;
            }
            // Being modal and being active can come at different moments, so a tick that finds
            // only one of them leaves the work to the next.
            if (QApplication::activeModalWidget() != window || QApplication::activeWindow() != window)
                return;
            opened << window->windowTitle();
            // Problems are collected instead of checked on the spot: a failing check macro would
            // return from the tick with the window still open, and Run() would not come to its
            // end.
            if (!frmPrincipal->isVisible() || !frmPrincipal->isEnabled())
                problems << QStringLiteral("main window hidden or greyed under %1").arg(window->objectName());
            for (TForm* f : Application->Forms())
                if (f != window && f != frmPrincipal && f->isVisible())
                    problems << QStringLiteral("%1 visible under %2").arg(f->objectName(), window->objectName());
            window->close();
            // The blocked trigger returns only after this tick has gone back to the window's loop,
            // so the state already points to the next command by then.
            waitingOpen = false;
            ++step;
        };
        next();
        // Shows the main window, which was hidden until now, and returns when "&Sair" ends the
        // loop.
        QCOMPARE(Application->Run(), 0);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QCOMPARE(opened.size(), commands.size());
        QCOMPARE(opened.first(), QStringLiteral("Cadastro de Produtos"));
        // The windows are gone from here on, so the frm pointers must not be used after this call
        // to Run().
        QVERIFY(Application->Forms().isEmpty());
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestShellProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_program.moc"
