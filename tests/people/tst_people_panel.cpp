// The field panel in each of the six windows that hold a copy of it, as
// start-up builds them: what differs between the copies (the tenth field and
// its label, the name label, the panel's place and caption, which fields the
// user can reach and how), the masks, and that the copies agree everywhere else.
#include "PersonWindows.h"

using namespace people;

namespace {

// Checks the forms that one start-up builds, without showing any of them or changing anything in
// them, so the two tests do not depend on each other's order. One test compares each window with a
// row of expected values; the other compares its geometry with a window of the same variant and
// with one of the other variant. IsEmployee decides the variant, and with it which tenth field and
// label are expected. The captions here stand in label order, Label1 at index 0, and stop at nine
// because the tenth depends on the variant.
const QStringList kCommonCaptions{
    QStringLiteral("Código do Cliente:"),   QStringLiteral("Nome do Cliente:"),
    QStringLiteral("Data de Nascimento:"),  QStringLiteral("Número R.G.:"),
    QStringLiteral("Número CPF :"),         QStringLiteral("Endereço Residencial:"),
    QStringLiteral("Bairro"),               QStringLiteral("Cidade"),
    QStringLiteral("Telefone Residencial:"),
};

struct MaskSetting {
    QString mask;
    int maxLength;
};

// The length is that of the mask's part before the first semicolon, literals included:
// "99/99/9999" gives 10 and "(999) 999 - 9999" gives 16.
MaskSetting ExpectedMask(const QString& field)
{
    if (field == QLatin1String("emData"))
        return {QStringLiteral("99/99/9999;1;_"), 10};
    if (field == QLatin1String("emRG"))
        return {QStringLiteral("9.999.999;1;_"), 9};
    if (field == QLatin1String("emCPF"))
        return {QStringLiteral("999 999 999 99;1;_"), 14};
    if (field == QLatin1String("emTelRes") || field == QLatin1String("emTelCom"))
        return {QStringLiteral("(999) 999 - 9999;1;_"), 16};
    // A field not named above, such as emNome, is expected to have no mask and a maximum length of
    // 0.
    return {{}, 0};
}

const QStringList kWindows{"frmCadastroFuncionario", "frmConsultaFuncionario", "frmAtualizaFuncionario",
                           "frmCadastroClientes",    "frmConsultaCliente",     "frmAtualizaClientes"};

} // namespace

// Qt Test runs the private slots in declaration order and feeds each test from the slot of the
// same name ending in _data.
class TestPeoplePanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the data slots and tests, which look the forms up and so need them to
        // exist.
        Application->Initialize();
        CreateForms();
    }

    void copiesDifferOnlyWhereTheyShould_data()
    {
        // Each row below must stream its values in this column order, and the types must match
        // those in the QFETCH lines.
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("panelLeft");
        QTest::addColumn<QString>("panelCaption");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<int>("label10Top");
        // How the user reaches emCodigo, and the nine other fields.
        QTest::addColumn<bool>("codigoTabStop");
        // In each row this is the opposite of codigoTabStop: emCodigo is reached either by Tab or
        // only by the program, since automatic dragging keeps a mouse press out.
        QTest::addColumn<bool>("codigoAutomatic");
        QTest::addColumn<bool>("othersAutomatic");

        const QString name = QStringLiteral("Nome do Cliente:");
        QTest::newRow("employee registration")
            << "frmCadastroFuncionario" << 8 << "" << QStringLiteral("Nome do Funcionário:") << 140 << false << true
            << false;
        // The only row with the nine other fields in automatic drag mode and with Label10 at 136
        // instead of 140.
        QTest::newRow("employee lookup") << "frmConsultaFuncionario" << 8 << "" << name << 136 << true << false << true;
        QTest::newRow("employee update") << "frmAtualizaFuncionario" << 6 << "" << name << 140 << false << true
                                         << false;
        QTest::newRow("customer registration") << "frmCadastroClientes" << 8 << "" << name << 140 << false << true
                                               << false;
        QTest::newRow("customer lookup") << "frmConsultaCliente" << 8 << "Panel1" << name << 140 << true << false
                                         << false;
        QTest::newRow("customer update") << "frmAtualizaClientes" << 7 << "" << name << 140 << false << true << false;
    }

    void copiesDifferOnlyWhereTheyShould()
    {
        QFETCH(QString, window);
        QFETCH(int, panelLeft);
        QFETCH(QString, panelCaption);
        QFETCH(QString, label2);
        QFETCH(int, label10Top);
        QFETCH(bool, codigoTabStop);
        QFETCH(bool, codigoAutomatic);
        QFETCH(bool, othersAutomatic);

        TForm* form = FormNamed(window);
        QVERIFY(form);
        const bool employee = IsEmployee(form);
        auto* panel = form->findChild<TPersonPanel*>(QStringLiteral("Panel1"));
        QVERIFY(panel);
        // The geometry below is relative to the parent, so the parent is checked first.
        QCOMPARE(panel->parentWidget(), form->ClientWidget());
        QCOMPARE(panel->geometry(), QRect(panelLeft, 8, 585, 177));
        QCOMPARE(panel->Caption(), panelCaption);

        // The panel holds exactly its ten labels and ten fields.
        QStringList expectedChildren = FieldNames(employee);
        for (int i = 1; i <= 10; ++i)
            expectedChildren << QStringLiteral("Label%1").arg(i);
        QStringList children;
        // Only direct children count, which leaves out widgets nested inside a field. Names
        // starting with "qt_" are Qt's own helpers. A stray unnamed child would add an empty
        // string and fail the comparison.
        for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->objectName().startsWith(QLatin1String("qt_")))
                children << w->objectName();
        // Both lists are sorted because the order of the children does not matter here.
        expectedChildren.sort();
        children.sort();
        QCOMPARE(children, expectedChildren);

        // Works on a copy: index 1 is Label2, and the appended caption lands at index 9 for
        // Label10.
        QStringList captions = kCommonCaptions;
        captions[1] = label2;
        captions << (employee ? QStringLiteral("Cargo:") : QStringLiteral("Telefone Comercial:"));
        for (int i = 1; i <= 10; ++i) {
            auto* label = panel->findChild<TLabel*>(QStringLiteral("Label%1").arg(i));
            QVERIFY2(label, qPrintable(QStringLiteral("Label%1").arg(i)));
            QCOMPARE(label->text(), captions.at(i - 1));
        }
        // Needs no null check, as the loop above has already found Label10.
        auto* label10 = panel->findChild<TLabel*>(QStringLiteral("Label10"));
        QCOMPARE(label10->pos(), QPoint(employee ? 399 : 336, label10Top));

        for (TMaskEdit* field : Fields(form)) {
            const QString name = field->objectName();
            const bool codigo = name == QLatin1String("emCodigo");
            const MaskSetting mask = ExpectedMask(name);
            QCOMPARE(field->parentWidget(), panel);
            QCOMPARE(field->EditMask(), mask.mask);
            QCOMPARE(field->MaxLength(), mask.maxLength);
            QCOMPARE(field->TabStop(), codigo ? codigoTabStop : true);
            // On the employee lookup window, for example, emCodigo must be "dmManual" and emNome
            // "dmAutomatic"; on the registration windows it is the reverse.
            QCOMPARE(field->DragMode(), QString::fromLatin1((codigo ? codigoAutomatic : othersAutomatic)
                                                                ? "dmAutomatic"
                                                                : "dmManual"));
        }
    }

    // Every copy places its labels and fields as the other copies do, but for
    // the tenth field's width, Label10's place (by variant; its top on the
    // employee lookup window is checked above) and Label2's width, which
    // follows its caption.
    void copiesAgreeOnTheLayout_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& w : kWindows)
            QTest::newRow(qPrintable(w)) << w;
    }

    void copiesAgreeOnTheLayout()
    {
        QFETCH(QString, window);
        TForm* form = FormNamed(window);
        const bool employee = IsEmployee(form);
        // The first copy of the same variant in the registry's order.
        TForm* reference = employee ? static_cast<TForm*>(frmCadastroFuncionario)
                                    : static_cast<TForm*>(frmCadastroClientes);
        // When form is itself a registration window, reference is the same object and those
        // comparisons hold trivially, so the ones with other carry the check.
        TForm* other = employee ? static_cast<TForm*>(frmCadastroClientes)
                                : static_cast<TForm*>(frmCadastroFuncionario);

        for (int i = 1; i <= 10; ++i) {
            const QString name = QStringLiteral("Label%1").arg(i);
            // The search goes through all descendants, so it finds labels inside the panel.
            // Positions are relative to the parent, so panels at left 6, 7 and 8 can still agree.
            const QWidget* label = form->findChild<QWidget*>(name);
            const QWidget* same = reference->findChild<QWidget*>(name);
            QVERIFY(label && same);
            if (i == 10 && form == frmConsultaFuncionario)
                QCOMPARE(label->x(), same->x());
            else
                QCOMPARE(label->pos(), same->pos());
            // Label10 is left out because its left edge is 399 on employee windows and 336 on
            // customer windows.
            if (i < 10) {
                QCOMPARE(label->pos(), other->findChild<QWidget*>(name)->pos());
                if (i != 2)
                    QCOMPARE(label->size(), other->findChild<QWidget*>(name)->size());
            }
        }
        const QStringList names = FieldNames(employee);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QWidget* field = Field(form, names.at(i));
            QCOMPARE(field->geometry(), Field(reference, names.at(i))->geometry());
            // The first nine names are shared by both variants; the tenth has to be looked up
            // under each variant's own name, as done below.
            if (i < 9)
                QCOMPARE(field->geometry(), Field(other, names.at(i))->geometry());
        }
        QCOMPARE(Field(form, names.last())->width(), employee ? 121 : 89);
        QCOMPARE(Field(form, names.last())->pos(), Field(other, FieldNames(!employee).last())->pos());
    }
};

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget is created, so it comes before the test
    // run that builds the forms.
    TApplication app(argc, argv);
    TestPeoplePanel test;
    // The result is nonzero when a test fails, which makes the process report failure.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_people_panel.moc"
