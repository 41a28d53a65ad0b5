// The person windows opened as the user opens them, driven with real keys and
// clicks: the cleared start of every showing of the registration and lookup
// windows, the Tab cycle of all six, clearing with "&Limpar" and its mnemonic,
// the buttons that do nothing, the fields that a mouse press cannot enter, and
// the picture buttons.
#include "PersonWindows.h"

#include <algorithm>

using namespace people;

namespace {

// Records which controls of one window take the keyboard focus, also while
// the window is not active yet (as during the start of a showing, when only
// the window's own focus moves).
class FocusLog : public QObject {
public:
    explicit FocusLog(QWidget* window) : m_window(window)
    {
        qApp->installEventFilter(this);
        if (QWindow* handle = window->windowHandle())
            connect(handle, &QWindow::focusObjectChanged, this, [this](QObject* focus) {
                if (focus && focus != m_window)
                    entries << focus->objectName();
            });
    }
    ~FocusLog() override { qApp->removeEventFilter(this); }
    QStringList entries;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window)
            entries << watched->objectName();
        return false;
    }

private:
    QWidget* m_window;
};

QStringList Buttons(const TForm* form)
{
    switch (KindOf(form)) {
    case Kind::Registration:
        return {"btAdicionar", "btLimpar", "btFechar"};
    case Kind::Lookup:
        return {"btAdicionar", "btLimpar", "btFechar", "BitBtn1"};
    case Kind::Update:
        return {"btAdicionar", "btFechar"};
    }
    return {};
}

void AddWindowRows(const QList<TForm*>& forms)
{
    QTest::addColumn<QString>("window");
    for (const TForm* f : forms)
        QTest::newRow(qPrintable(f->objectName())) << f->objectName();
}

QList<TForm*> AllSix()
{
    return {frmCadastroFuncionario, frmConsultaFuncionario, frmAtualizaFuncionario,
            frmCadastroClientes,    frmConsultaCliente,     frmAtualizaClientes};
}

QList<TForm*> RegistrationAndLookup()
{
    return {frmCadastroFuncionario, frmConsultaFuncionario, frmCadastroClientes, frmConsultaCliente};
}

// Where a showing of the window leaves the caret once its activation has run.
QString StartField(const TForm* form)
{
    return KindOf(form) == Kind::Lookup ? QStringLiteral("emCodigo") : QStringLiteral("emNome");
}

} // namespace

class TestPeopleWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Application->Initialize();
        CreateForms();
        ShowMainWindow();
    }

    void cleanup() { Recover(); }

    // Whatever the previous showing left (typed texts, the focus on a button),
    // and from the first showing after start-up on (so this test comes first),
    // every showing starts cleared with the caret in the start field. The
    // activation clicks "&Limpar" as the program does, so no button ever gets
    // the focus on the way.
    void everyShowingStartsCleared_data() { AddWindowRows(RegistrationAndLookup()); }
    void everyShowingStartsCleared()
    {
        QFETCH(QString, window);
        TForm* form = FormNamed(window);
        for (int showing = 1; showing <= 3; ++showing) {
            FocusLog log(form);
            FromMenu(form, [&] {
                QCOMPARE(Displays(form), ClearedDisplays(form));
                QCOMPARE(FocusName(), StartField(form));
                for (const QString& entered : log.entries)
                    QVERIFY2(!Buttons(form).contains(entered), qPrintable(log.entries.join(u',')));
                QVERIFY2(!log.entries.isEmpty(), "the focus never moved");
                QCOMPARE(log.entries.last(), StartField(form));

                for (TMaskEdit* f : Fields(form))
                    TypeInto(f);
                // Leave the focus away from the start field: on "&Fechar" after
                // the second showing, in another field after the others.
                if (showing == 2)
                    Click(form->findChild<QWidget*>(QStringLiteral("btFechar")));
                else
                    Field(form, QStringLiteral("emBairro"))->SetFocus();
            });
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Tab goes down the left column, then down the right one, then along the
    // buttons and round again; fields whose tab stop is off and the picture
    // buttons are never in the cycle. Shift+Tab walks the same cycle back.
    // Every field entered this way shows its whole text highlighted.
    void tabCycle_data() { AddWindowRows(AllSix()); }
    void tabCycle()
    {
        QFETCH(QString, window);
        TForm* form = FormNamed(window);
        QStringList cycle = FieldNames(IsEmployee(form));
        if (KindOf(form) != Kind::Lookup)
            cycle.removeFirst();
        cycle += Buttons(form);

        Open(form, [&] {
            // Something to highlight in every plain field.
            for (TMaskEdit* f : Fields(form))
                if (!f->IsMasked())
                    f->SetText(f->objectName().mid(2));
            Field(form, cycle.first())->SetFocus();
            QCOMPARE(FocusName(), cycle.first());

            QStringList forward;
            QStringList notHighlighted;
            for (int i = 0; i < cycle.size(); ++i) {
                Key(form, Qt::Key_Tab);
                forward << FocusName();
                if (auto* f = qobject_cast<TMaskEdit*>(QApplication::focusWidget()); f && f->selectedText() != f->text())
                    notHighlighted << f->objectName();
            }
            QCOMPARE(forward, cycle.mid(1) << cycle.first());

            QStringList back;
            for (int i = 0; i < cycle.size(); ++i) {
                Key(form, Qt::Key_Backtab, Qt::ShiftModifier);
                back << FocusName();
                if (auto* f = qobject_cast<TMaskEdit*>(QApplication::focusWidget()); f && f->selectedText() != f->text())
                    notHighlighted << f->objectName();
            }
            QStringList expectedBack = cycle;
            std::reverse(expectedBack.begin(), expectedBack.end());
            QCOMPARE(back, expectedBack);
            QCOMPARE(notHighlighted, QStringList());
        });
    }

    // "&Limpar" by mouse, or Alt+L where it is the first button of that letter,
    // empties every field (emCodigo too, which only the program can reach on a
    // registration window) and puts the caret in the window's start field. On a
    // lookup window Alt+L presses "&Localizar" instead, which changes nothing.
    void limpar_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<bool>("clears");
        for (TForm* f : RegistrationAndLookup()) {
            const QString name = f->objectName();
            QTest::addRow("%s, mouse", qPrintable(name)) << name << true << true;
            QTest::addRow("%s, Alt+L", qPrintable(name)) << name << false << (KindOf(f) == Kind::Registration);
        }
    }

    void limpar()
    {
        QFETCH(QString, window);
        QFETCH(bool, mouse);
        QFETCH(bool, clears);
        TForm* form = FormNamed(window);
        FromMenu(form, [&] {
            for (TMaskEdit* f : Fields(form))
                TypeInto(f);
            const QMap<QString, QString> typed = Displays(form);
            for (TMaskEdit* f : Fields(form))
                QVERIFY2(f->text() != ClearedDisplay(f->objectName()), qPrintable(f->objectName() + " took no input"));
            // The focus is somewhere else than where "&Limpar" puts it.
            TMaskEdit* before = Field(form, QStringLiteral("emCidade"));
            before->SetFocus();
            const int caret = before->cursorPosition();

            if (mouse)
                Click(form->findChild<QWidget*>(QStringLiteral("btLimpar")));
            else
                Key(form, Qt::Key_L, Qt::AltModifier);

            QVERIFY(form->isVisible());
            if (clears) {
                QCOMPARE(Displays(form), ClearedDisplays(form));
                QCOMPARE(FocusName(), StartField(form));
            } else {
                QCOMPARE(Displays(form), typed);
                QCOMPARE(QApplication::focusWidget(), before);
                QCOMPARE(before->cursorPosition(), caret);
            }
        });
    }

    // The buttons without an action ("&Adicionar", "&Localizar", "&Fechar",
    // "&Atualizar", "&Cancelar") change nothing and leave the window open,
    // pressed by their mnemonic, the mouse, Space or Enter.
    void buttonsWithoutActionChangeNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mnemonic");
        for (TForm* f : AllSix()) {
            const QString w = f->objectName();
            const QByteArray latin = w.toLatin1();
            const char* name = latin.constData();
            switch (KindOf(f)) {
            case Kind::Registration:
                QTest::addRow("%s &Adicionar", name) << w << "btAdicionar" << int(Qt::Key_A);
                QTest::addRow("%s &Fechar", name) << w << "btFechar" << int(Qt::Key_F);
                break;
            case Kind::Lookup:
                QTest::addRow("%s &Localizar", name) << w << "btAdicionar" << int(Qt::Key_L);
                QTest::addRow("%s &Fechar", name) << w << "btFechar" << int(Qt::Key_F);
                break;
            case Kind::Update:
                QTest::addRow("%s &Atualizar", name) << w << "btAdicionar" << int(Qt::Key_A);
                QTest::addRow("%s &Cancelar", name) << w << "btFechar" << int(Qt::Key_C);
                break;
            }
        }
    }

    void buttonsWithoutActionChangeNothing()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        QFETCH(int, mnemonic);
        TForm* form = FormNamed(window);
        auto* pressed = form->findChild<TBitBtn*>(button);
        QVERIFY(pressed);
        Open(form, [&] {
            for (TMaskEdit* f : Fields(form))
                TypeInto(f);
            TMaskEdit* name = Field(form, QStringLiteral("emNome"));
            name->SetFocus();
            const QMap<QString, QString> shown = Displays(form);

            Key(form, mnemonic, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), name);
            QCOMPARE(name->selectedText(), name->text());
            Click(pressed);
            QCOMPARE(QApplication::focusWidget(), pressed);
            Key(form, Qt::Key_Space);
            Key(form, Qt::Key_Return);

            QVERIFY(form->isVisible());
            QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(form));
            QCOMPARE(Displays(form), shown);
        });
    }

    // A mouse press on a field in automatic drag mode starts a drag and does
    // not reach the field: the focus, its text and its highlight stay. Manual
    // fields of the same windows take the focus from a click, which shows the
    // press lands where it is aimed.
    void mousePressOnFields_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("automatic");
        for (TForm* f : AllSix()) {
            const QString name = f->objectName();
            const Kind kind = KindOf(f);
            const bool employeeLookup = f == frmConsultaFuncionario;
            for (const QString& field : FieldNames(IsEmployee(f))) {
                const bool codigo = field == QLatin1String("emCodigo");
                const bool automatic = codigo ? kind != Kind::Lookup : employeeLookup;
                // Besides the automatic fields, one manual field per window.
                const bool manualSample = codigo ? kind == Kind::Lookup : field == QLatin1String("emCidade");
                if (automatic || manualSample)
                    QTest::addRow("%s %s", qPrintable(name), qPrintable(field)) << name << field << automatic;
            }
        }
    }

    void mousePressOnFields()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(bool, automatic);
        TForm* form = FormNamed(window);
        Open(form, [&] {
            // The focus starts in another field, put there by the program.
            TMaskEdit* start = Field(form, field == QLatin1String("emNome") ? "emCodigo" : "emNome");
            TMaskEdit* target = Field(form, field);
            if (!target->IsMasked())
                target->SetText(QStringLiteral("abc"));
            start->SetFocus();
            QCOMPARE(QApplication::focusWidget(), start);
            const QString text = target->text();
            const int caret = target->cursorPosition();
            const QString highlighted = target->selectedText();
            const QPoint at = InWindow(target, QPoint(target->width() / 3, target->height() / 2));

            QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, at);
            QCOMPARE(target->Dragging(), automatic);
            if (automatic) {
                QCOMPARE(QApplication::focusWidget(), start);
                QCOMPARE(target->text(), text);
                QCOMPARE(target->cursorPosition(), caret);
                QCOMPARE(target->selectedText(), highlighted);
            } else {
                QCOMPARE(QApplication::focusWidget(), target);
            }
            QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, at);
            QVERIFY(!target->Dragging());
            QCOMPARE(target->text(), text);
            if (automatic) {
                QCOMPARE(QApplication::focusWidget(), start);
                QCOMPARE(target->cursorPosition(), caret);
                QCOMPARE(target->selectedText(), highlighted);
                // Typing still goes where the focus was.
                Type(form, QStringLiteral("7"));
                QCOMPARE(target->text(), text);

                // Nor does a press change the field while the program has put
                // the focus there, its whole text highlighted.
                target->SetFocus();
                QCOMPARE(target->selectedText(), target->text());
                QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, at);
                QCOMPARE(QApplication::focusWidget(), target);
                QCOMPARE(target->text(), text);
                QCOMPARE(target->selectedText(), target->text());
            }
        });
    }

    // The arrow buttons of the lookup windows: never the focus, never a change;
    // drawn pressed only while the button is held over them.
    void pictureButtons_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("button");
        for (const TForm* f : {static_cast<TForm*>(frmConsultaFuncionario), static_cast<TForm*>(frmConsultaCliente)})
            for (const char* b : {"SpeedButton1", "SpeedButton2"})
                QTest::addRow("%s %s", qPrintable(f->objectName()), b) << f->objectName() << QString::fromLatin1(b);
    }

    void pictureButtons()
    {
        QFETCH(QString, window);
        QFETCH(QString, button);
        TForm* form = FormNamed(window);
        FromMenu(form, [&] {
            auto* picture = form->findChild<TSpeedButton*>(button);
            QVERIFY(picture);
            QVERIFY(!form->TabCycle().contains(picture));
            for (TMaskEdit* f : Fields(form))
                if (!f->IsMasked())
                    f->SetText(f->objectName());
            TMaskEdit* focused = Field(form, QStringLiteral("emCodigo"));
            focused->SetFocus();
            Type(form, QStringLiteral("42"));
            const QMap<QString, QString> shown = Displays(form);

            QWindow* win = form->windowHandle();
            const QPoint on = InWindow(picture);
            const QPoint off = InWindow(picture, QPoint(picture->width() / 2, -20));
            QTest::mousePress(win, Qt::LeftButton, {}, on);
            QVERIFY(picture->isDown());
            QTest::mouseMove(win, off);
            QVERIFY(!picture->isDown());
            QTest::mouseMove(win, on);
            QVERIFY(picture->isDown());
            QTest::mouseRelease(win, Qt::LeftButton, {}, on);
            QVERIFY(!picture->isDown());
            // A release away from it is no click and leaves it up as well.
            QTest::mousePress(win, Qt::LeftButton, {}, on);
            QTest::mouseRelease(win, Qt::LeftButton, {}, off);
            QVERIFY(!picture->isDown());
            QTest::mouseDClick(win, Qt::LeftButton, {}, on);
            QVERIFY(!picture->isDown());

            QCOMPARE(QApplication::focusWidget(), focused);
            QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(form));
            QCOMPARE(Displays(form), shown);
            // The caret is still where the typing left it.
            Type(form, QStringLiteral("7"));
            QCOMPARE(focused->text(), QStringLiteral("427"));
        });
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestPeopleWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_people_windows.moc"
