// What a screen reader learns of the windows and glyph buttons: the main window
// is a frame and every other window a dialog; a button's "Press" action carries
// its access key, and pressing it through accessibility clicks it.
#include "TestForms.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QtTest>

class TestShellAccessible : public QObject {
    Q_OBJECT
private slots:
    void roles()
    {
        auto* main = new TTestForm;
        auto* other = new TTestForm;
        Application->AddForm(main);
        Application->AddForm(other);
        QAccessibleInterface* mainIface = QAccessible::queryAccessibleInterface(main);
        QAccessibleInterface* otherIface = QAccessible::queryAccessibleInterface(other);
        QVERIFY(mainIface && otherIface);
        QCOMPARE(mainIface->role(), QAccessible::Window);
        QCOMPARE(otherIface->role(), QAccessible::Dialog);
        QCOMPARE(otherIface->text(QAccessible::Name), QStringLiteral("Janela de Teste"));
        // A window's controls are still its children.
        QVERIFY(otherIface->indexOfChild(QAccessible::queryAccessibleInterface(other->btOne)) >= 0);
        // A control that is not a window is not taken for one.
        QVERIFY(QAccessible::queryAccessibleInterface(other->Panel1)->role() != QAccessible::Dialog);
    }

    void buttonTellsItsAccessKeyOnPress_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("first letter") << "&Adicionar" << "Adicionar" << "Alt+A";
        QTest::newRow("inner letter, lower case") << "Recor&tar" << "Recortar" << "Alt+T";
        QTest::newRow("accented letter") << "&Éxito" << "Éxito" << QStringLiteral("Alt+É");
        QTest::newRow("doubled mark is an ampersand") << "A&&B &Cd" << "A&B Cd" << "Alt+C";
        QTest::newRow("no mnemonic") << "Sem" << "Sem" << "";
    }
    void buttonTellsItsAccessKeyOnPress()
    {
        QFETCH(QString, caption);
        QFETCH(QString, key);
        TTestForm form;
        form.CreateFromDescription();
        form.btOne->SetCaption(caption);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(form.btOne);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Button);
        QTEST(iface->text(QAccessible::Name), "name");
        QAccessibleActionInterface* actions = iface->actionInterface();
        QVERIFY(actions);
        const QString press = QAccessibleActionInterface::pressAction();
        QCOMPARE(actions->actionNames().value(0), press);
        QCOMPARE(actions->keyBindingsForAction(press), key.isEmpty() ? QStringList() : QStringList{key});
        QCOMPARE(iface->text(QAccessible::Accelerator), key);
        // The toolkit's own shortcut stays cleared: the window presses buttons
        // by their mnemonics itself.
        QVERIFY(form.btOne->shortcut().isEmpty());
    }

    void pressActionClicks()
    {
        TTestForm form;
        form.CreateFromDescription();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(form.btTwo);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(form.Clicks, QStringList{QStringLiteral("btTwo")});
        // A disabled button offers no press.
        form.btTwo->setEnabled(false);
        QVERIFY(!iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(form.Clicks.size(), 1);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestShellAccessible test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_accessible.moc"
