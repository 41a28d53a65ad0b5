// The update windows, opened only by "&Modificar" of the lookup window of the
// same kind of person: their first showing after start-up, modal nesting over
// the lookup window and the return to it, what they keep across showings, and
// resizing. Their buttons are tested with the other windows' buttons.
//
// The first test must see the update windows as start-up left them, so it
// comes first and nothing before it opens them.
#include "PersonWindows.h"

#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>

using namespace people;

namespace {

void AddUpdateRows()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("employee") << "frmAtualizaFuncionario";
    QTest::newRow("customer") << "frmAtualizaClientes";
}

// Opens the update window over its lookup window with Alt+M.
void InUpdate(TForm* update, const std::function<void()>& body)
{
    TForm* lookup = LookupOf(update);
    FromMenu(lookup, [&] { OpenUpdate(lookup, Press::Mnemonic, body); });
}

QScrollArea* ScrollAreaOf(TForm* form)
{
    for (QWidget* w = form->ClientWidget(); w && w != form; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w))
            return area;
    return nullptr;
}

// Every control of the window, with its place relative to the panel and to
// the window.
QMap<QString, QPair<QPoint, QPoint>> Places(TForm* form)
{
    QMap<QString, QPair<QPoint, QPoint>> places;
    auto* panel = form->findChild<QWidget*>(QStringLiteral("Panel1"));
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w == panel || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        places.insert(w->objectName(), {w->mapTo(form, QPoint()) - panel->mapTo(form, QPoint()),
                                        w->mapTo(form, QPoint())});
    }
    return places;
}

} // namespace

class TestPeopleUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Application->Initialize();
        CreateForms();
        ShowMainWindow();
    }

    void cleanup() { Recover(); }

    // Nothing fills or clears an update window: its first showing shows the
    // texts its description gives, with the name highlighted and the focus in it.
    void firstShowingAfterStartUp_data() { AddUpdateRows(); }
    void firstShowingAfterStartUp()
    {
        QFETCH(QString, window);
        TForm* update = FormNamed(window);
        const bool employee = IsEmployee(update);
        QMap<QString, QString> expected{
            {"emCodigo", "emCodigo"},
            {"emNome", "emNome"},
            {"emData", "__/__/____"},
            {"emRG", "_.___.___"},
            {"emCPF", "___ ___ ___ __"},
            {"emEndRes", "emEndRes"},
            {"emBairro", "emBairro"},
            {"emCidade", "emCidade"},
            {"emTelRes", "(___) ___ - ____"},
        };
        if (employee)
            expected.insert(QStringLiteral("emCargo"), QString());
        else
            expected.insert(QStringLiteral("emTelCom"), QStringLiteral("(___) ___ - ____"));
        InUpdate(update, [&] {
            QCOMPARE(Displays(update), expected);
            QCOMPARE(FocusName(), QStringLiteral("emNome"));
            QCOMPARE(Field(update, QStringLiteral("emNome"))->selectedText(), QStringLiteral("emNome"));
            // The values behind the masked displays keep the literals.
            QCOMPARE(Field(update, QStringLiteral("emTelRes"))->Text(), QStringLiteral("(   )     -     "));
            QCOMPARE(Field(update, QStringLiteral("emData"))->Text(), QStringLiteral("  /  /    "));
        });
    }

    // "&Modificar", by Alt+M, a click, Enter or Space, opens the update window
    // of the same kind modally on top of the lookup window. Neither the lookup
    // window nor the main window responds meanwhile. Closing it returns to the
    // lookup window as it was: the typed code is still there (its activation
    // did not run again), and the focus is where it was: in the code after
    // Alt+M, which does not move the focus, and on "&Modificar" otherwise.
    void lookupOpensItsUpdateWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("how");
        for (const char* lookup : {"frmConsultaFuncionario", "frmConsultaCliente"}) {
            QTest::addRow("%s, Alt+M", lookup) << lookup << int(Press::Mnemonic);
            QTest::addRow("%s, click", lookup) << lookup << int(Press::Mouse);
            QTest::addRow("%s, Enter", lookup) << lookup << int(Press::Enter);
            QTest::addRow("%s, Space", lookup) << lookup << int(Press::Space);
        }
    }

    void lookupOpensItsUpdateWindow()
    {
        QFETCH(QString, window);
        QFETCH(int, how);
        TForm* lookup = FormNamed(window);
        TForm* update = UpdateOf(lookup);
        TForm* otherUpdate = IsEmployee(lookup) ? static_cast<TForm*>(frmAtualizaClientes)
                                                : static_cast<TForm*>(frmAtualizaFuncionario);
        TMaskEdit* code = Field(lookup, QStringLiteral("emCodigo"));
        FromMenu(lookup, [&] {
            QCOMPARE(QApplication::focusWidget(), code);
            Type(lookup, QStringLiteral("123"));
            QCOMPARE(code->text(), QStringLiteral("123"));

            OpenUpdate(lookup, Press(how), [&] {
                QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(update));
                QVERIFY(!otherUpdate->isVisible());
                QVERIFY(lookup->isVisible());
                QVERIFY(frmPrincipal->isVisible());
                QWidget* focus = QApplication::focusWidget();
                const QMap<QString, QString> shown = Displays(update);

                // The lookup window ignores the mouse and the keyboard ...
                Click(lookup->findChild<QWidget*>(QStringLiteral("btLimpar")));
                Click(Field(lookup, QStringLiteral("emNome")));
                QTest::keyClick(lookup->windowHandle(), Qt::Key_L, Qt::AltModifier);
                QTest::keyClick(lookup->windowHandle(), '9');
                QTest::keyClick(lookup->windowHandle(), Qt::Key_M, Qt::AltModifier);
                QCOMPARE(code->text(), QStringLiteral("123"));
                QCOMPARE(Displays(lookup).value(QStringLiteral("emNome")), QString());
                // ... and so does the main window and its menu.
                QMenuBar* bar = frmPrincipal->MainMenu1;
                const QRect people = bar->actionGeometry(frmPrincipal->Funcionrios1->menuAction());
                QTest::mouseClick(frmPrincipal->windowHandle(), Qt::LeftButton, {}, bar->mapTo(frmPrincipal, people.center()));
                QTest::keyClick(frmPrincipal->windowHandle(), Qt::Key_F, Qt::AltModifier);
                QVERIFY(!QApplication::activePopupWidget());

                QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(update));
                QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(update));
                QCOMPARE(QApplication::focusWidget(), focus);
                QCOMPARE(Displays(update), shown);
            });
            if (QTest::currentTestFailed())
                return;

            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(lookup));
            QCOMPARE(code->text(), QStringLiteral("123"));
            if (Press(how) != Press::Mnemonic) {
                QCOMPARE(FocusName(), QStringLiteral("BitBtn1"));
            } else {
                QCOMPARE(QApplication::focusWidget(), code);
                // The caret is where the typing left it.
                Type(lookup, QStringLiteral("4"));
                QCOMPARE(code->text(), QStringLiteral("1234"));
            }
        });
    }

    // A closed update window is only hidden: the next showing shows what the
    // user left, with the focus where it was, though the lookup window in
    // between was cleared by its own showing.
    void keepsWhatWasTypedAcrossShowings_data() { AddUpdateRows(); }
    void keepsWhatWasTypedAcrossShowings()
    {
        QFETCH(QString, window);
        TForm* update = FormNamed(window);
        QMap<QString, QString> left;
        InUpdate(update, [&] {
            TMaskEdit* name = Field(update, QStringLiteral("emNome"));
            name->SetFocus();
            Type(update, QStringLiteral("Maria"));
            Key(update, Qt::Key_Tab);
            Type(update, QStringLiteral("0103"));
            QCOMPARE(name->text(), QStringLiteral("Maria"));
            QCOMPARE(Field(update, QStringLiteral("emData"))->text(), QStringLiteral("01/03/____"));
            Field(update, QStringLiteral("emCidade"))->SetFocus();
            left = Displays(update);
        });
        InUpdate(update, [&] {
            QCOMPARE(Displays(update), left);
            QCOMPARE(FocusName(), QStringLiteral("emCidade"));
        });
    }

    // Made smaller than its contents, the window shows scroll bars; made larger,
    // no control moves, neither within the panel nor in the window.
    void resizing_data() { AddUpdateRows(); }
    void resizing()
    {
        QFETCH(QString, window);
        TForm* update = FormNamed(window);
        InUpdate(update, [&] {
            QScrollArea* area = ScrollAreaOf(update);
            QVERIFY2(area, "the window does not scroll");
            const QSize designed = update->size();
            const QMap<QString, QPair<QPoint, QPoint>> places = Places(update);
            QVERIFY(places.contains(QStringLiteral("btFechar")));
            QVERIFY(!area->horizontalScrollBar()->isVisible());
            QVERIFY(!area->verticalScrollBar()->isVisible());

            update->resize(300, 120);
            QTRY_COMPARE(update->size(), QSize(300, 120));
            QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
            QVERIFY(area->verticalScrollBar()->isVisible());
            QVERIFY(area->horizontalScrollBar()->maximum() > 0);
            QVERIFY(area->verticalScrollBar()->maximum() > 0);

            update->resize(designed.width() + 300, designed.height() + 200);
            QTRY_COMPARE(update->size(), QSize(designed.width() + 300, designed.height() + 200));
            QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
            QVERIFY(!area->verticalScrollBar()->isVisible());
            QCOMPARE(Places(update), places);

            update->resize(designed);
            QTRY_COMPARE(Places(update), places);
        });
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestPeopleUpdate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_people_update.moc"
