// The window machinery on small test windows: the keyboard within a window,
// modal showing, and errors raised by handlers or by a window's description.
#include "TestForms.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {

// Sends a key to whatever window has the focus, as the window system does.
void Key(QWidget* window, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The event goes to the native window, so Qt picks the receiving widget itself. windowHandle()
    // is null until a top-level widget has its native window, so this needs a window that has been
    // shown.
    QTest::keyClick(window->windowHandle(), Qt::Key(key), mods);
}

// Runs `step` from inside the event loop of the next modal showing.
void WhileModal(std::function<void()> step)
{
    // A zero timer fires at the next return to an event loop, so it must be armed before the call
    // that blocks in ShowModal or in a message box. Armed inside a running step, it fires in the
    // loop of the showing that this step opens next. Locals captured by reference stay alive
    // because the blocked caller has not returned.
    QTimer::singleShot(0, qApp, std::move(step));
}

} // namespace

// Three windows are built once and shared by the tests, which run in the order of their
// declaration. init() brings the main window back to the front and clears the recorded clicks and
// handler settings, but field texts, focus and the activation counter carry over from test to
// test. Most tests go through InModal, which runs its checks inside the event loop of ShowModal.
class TestShellForms : public QObject {
    Q_OBJECT

private:
    // The first window registered, shown without modality for the whole run; activation comes back
    // to it when a modal window closes.
    TTestForm* main = nullptr;
    TTestForm* form = nullptr;
    // Opened on top of `form` where a test needs a second modal level.
    TTestForm* other = nullptr;

    // `prepare` runs before AddForm because AddForm reads the description and can already fail on
    // it, as the test of an unknown handler name shows. Settings such as title, border and
    // position therefore have to be in place by then.
    TTestForm* Make(const std::function<void(TTestForm*)>& prepare = {})
    {
        auto* f = new TTestForm;
        if (prepare)
            prepare(f);
        Application->AddForm(f);
        return f;
    }

    // Shows `f` modally with its fields' focus ready and runs `body` inside the
    // showing; closes it afterwards if the body did not.
    void InModal(TTestForm* f, const std::function<void()>& body)
    {
        // Stays false if the showing ends without the step getting past its wait for activation,
        // so a showing in which nothing was checked cannot pass.
        bool ran = false;
        WhileModal([&] {
            // Activation arrives from the window system some time after the window is shown.
            // Without this wait focusWidget() could still belong to another window.
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f));
            // A check macro that fails inside `body` returns from `body` alone, so the closing
            // below still happens and ShowModal can return.
            body();
            ran = true;
            if (f->isVisible())
                f->close();
        });
        f->ShowModal();
        QVERIFY(ran);
    }

private slots:
    void initTestCase()
    {
        // The order matters: the window added first becomes the main window, and the modal tests
        // expect it to be the one left active at the end.
        main = Make([](TTestForm* f) { f->Title = QStringLiteral("Principal"); });
        form = Make();
        other = Make([](TTestForm* f) { f->Title = QStringLiteral("Outra"); });
        main->show();
        main->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(main));
    }

    void init()
    {
        // Runs before each test function and each data row. A preceding test may have left the
        // activation elsewhere, and the next modal showing should start from the main window.
        main->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(main));
        for (TTestForm* f : {main, form, other}) {
            // Cleared here as well as in the tests, since a failed check can leave a test before
            // it takes back its own handler. Activations is left alone, so tests of it compare
            // with a value read beforehand.
            f->Clicks.clear();
            f->FailWith.clear();
            f->OnButton = nullptr;
        }
    }

    void tabCycleFollowsTabOrderWithPanelFirst()
    {
        // The fields inside the panel come before the window's buttons. edOff is absent because
        // its tab stop is off; the panel itself and the picture button are absent too.
        QList<QWidget*> expected{form->edA, form->edB, form->edC, form->btOne, form->btTwo, form->btThree};
        QCOMPARE(form->TabCycle(), expected);
    }

    void tabAndShiftTabMoveRoundTheCycle_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("tab from first field") << int(Qt::Key_Tab) << 0 << "edA" << "edB";
        QTest::newRow("tab skips the field with tab stop off") << int(Qt::Key_Tab) << 0 << "edB" << "edC";
        QTest::newRow("tab from last field to first button") << int(Qt::Key_Tab) << 0 << "edC" << "btOne";
        QTest::newRow("tab wraps from last button") << int(Qt::Key_Tab) << 0 << "btThree" << "edA";
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so the row sends
        // both.
        QTest::newRow("shift+tab wraps from first field") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "edA"
                                                          << "btThree";
        QTest::newRow("shift+tab back into the panel") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "btOne"
                                                       << "edC";
        // edOff is outside the cycle but still has a place in the tab order, between edB and edC.
        // Tab continues from that place instead of starting over at edA.
        QTest::newRow("tab from a field that tab cannot reach") << int(Qt::Key_Tab) << 0 << "edOff" << "edC";
    }

    void tabAndShiftTabMoveRoundTheCycle()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, from);
        QFETCH(QString, to);
        InModal(form, [&] {
            // findChild searches by object name through the whole tree, so it also reaches the
            // fields that sit inside the panel.
            form->findChild<QWidget*>(from)->setFocus(Qt::OtherFocusReason);
            Key(form, key, Qt::KeyboardModifiers(mods));
            QCOMPARE(QApplication::focusWidget()->objectName(), to);
        });
    }

    void enterAndSpacePressTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("keypad enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    void enterAndSpacePressTheFocusedButton()
    {
        QFETCH(int, key);
        InModal(form, [&] {
            form->btTwo->setFocus();
            Key(form, key);
            // keyClick sends a press and a release. A button that reacted to both would record
            // btTwo twice, so the list is compared as a whole.
            QCOMPARE(form->Clicks, QStringList{"btTwo"});
            QCOMPARE(QApplication::focusWidget(), form->btTwo);
        });
    }

    // A plain QDialog would press its default button on Enter and close on Escape. These windows
    // must do neither, so Escape is tried both from a field and from a button, and the window has
    // to be still visible afterwards.
    void enterInAFieldAndEscapeAnywhereDoNothing()
    {
        InModal(form, [&] {
            form->edA->setFocus();
            Key(form, Qt::Key_Return);
            Key(form, Qt::Key_Escape);
            form->btOne->setFocus();
            Key(form, Qt::Key_Escape);
            QVERIFY(form->Clicks.isEmpty());
            QVERIFY(form->isVisible());
        });
    }

    // `clicks` is the complete list of presses expected, and `typed` is what edA holds afterwards,
    // so a key that both presses a button and types a letter fails its row.
    void mnemonicsPressTheFirstButtonAndKeepTheFocus_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("typed");
        // "&Localizar" is created before "&Limpar": the shared letter always
        // presses the first.
        QTest::newRow("alt+l in a field") << "edA" << int(Qt::Key_L) << int(Qt::AltModifier) << QStringList{"btOne"}
                                          << "";
        QTest::newRow("alt+shift+l") << "edA" << int(Qt::Key_L) << int(Qt::AltModifier | Qt::ShiftModifier)
                                     << QStringList{"btOne"} << "";
        QTest::newRow("alt+f on a button") << "btTwo" << int(Qt::Key_F) << int(Qt::AltModifier)
                                           << QStringList{"btThree"} << "";
        // With a button focused the letter needs no Alt. The press goes to btOne although btTwo
        // has the focus: creation order decides, not the focus.
        QTest::newRow("letter alone on a button") << "btTwo" << int(Qt::Key_L) << 0 << QStringList{"btOne"} << "";
        // F is btThree's letter, as the Alt+F row shows, but in a field a plain letter belongs to
        // the text: no click, and edA reads "f".
        QTest::newRow("letter alone in a field types") << "edA" << int(Qt::Key_F) << 0 << QStringList{} << "f";
        QTest::newRow("no button has the letter") << "btOne" << int(Qt::Key_Z) << 0 << QStringList{} << "";
        // Alt with a letter is never typing, whether a button has it or not.
        QTest::newRow("alt with no button's letter") << "edA" << int(Qt::Key_Q) << int(Qt::AltModifier)
                                                     << QStringList{} << "";
        QTest::newRow("alt with a digit") << "edA" << int(Qt::Key_1) << int(Qt::AltModifier) << QStringList{} << "";
        QTest::newRow("ctrl+letter is no mnemonic") << "btOne" << int(Qt::Key_F) << int(Qt::ControlModifier)
                                                    << QStringList{} << "";
    }

    void mnemonicsPressTheFirstButtonAndKeepTheFocus()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QStringList, clicks);
        QFETCH(QString, typed);
        InModal(form, [&] {
            // The window is shared between rows and init() leaves texts alone, so the "f" typed by
            // one row would otherwise show up in the next.
            form->edA->clear();
            QWidget* focused = form->findChild<QWidget*>(focus);
            focused->setFocus();
            Key(form, key, Qt::KeyboardModifiers(mods));
            QCOMPARE(form->Clicks, clicks);
            // Unlike a mouse press, a press by mnemonic must leave the focus where it was, so that
            // typing can go on in the same field.
            QCOMPARE(QApplication::focusWidget(), focused);
            QCOMPARE(form->edA->text(), typed);
        });
    }

    // The arrows go round a different ring from Tab: Panel1, btOne, btTwo, btThree. Right and Down
    // step forward, Left and Up step back, both wrapping. The panel counts as one stop here and
    // its fields are not visited, whereas TabCycle lists the fields and leaves out the panel.
    void arrowsMoveAmongTheWindowsOwnControls_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("right to the next button") << "btOne" << int(Qt::Key_Right) << "btTwo";
        QTest::newRow("down to the next button") << "btTwo" << int(Qt::Key_Down) << "btThree";
        QTest::newRow("right wraps to the panel") << "btThree" << int(Qt::Key_Right) << "Panel1";
        QTest::newRow("left from the first button to the panel") << "btOne" << int(Qt::Key_Left) << "Panel1";
        QTest::newRow("up from the panel wraps") << "Panel1" << int(Qt::Key_Up) << "btThree";
    }

    void arrowsMoveAmongTheWindowsOwnControls()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        InModal(form, [&] {
            form->findChild<QWidget*>(from)->setFocus();
            Key(form, key);
            QCOMPARE(QApplication::focusWidget()->objectName(), to);
            // Moving the focus onto a button must not press it.
            QVERIFY(form->Clicks.isEmpty());
        });
    }

    void arrowsInAFieldStayInTheField()
    {
        InModal(form, [&] {
            form->edA->setFocus();
            // A single-line field has no use for Down, so the key could travel on to the window
            // and be taken as a move to another control. It has to stop at the field.
            Key(form, Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), form->edA);
        });
    }

    void pictureButtonNeverTakesTheFocus()
    {
        InModal(form, [&] {
            form->edB->setFocus();
            QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), form->edB);
        });
    }

    void mousePressOnAButtonFocusesItAndDoubleClickCountsTwice()
    {
        InModal(form, [&] {
            form->edA->setFocus();
            const QPoint centre = form->btTwo->rect().center();
            // The click is given in window coordinates and sent to the native window, so Qt's own
            // hit test has to find the button. A click sent straight to the widget would skip that
            // part.
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, form->btTwo->mapTo(form, centre));
            QCOMPARE(QApplication::focusWidget(), form->btTwo);
            QCOMPARE(form->Clicks, QStringList{"btTwo"});
            QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, form->btTwo->mapTo(form, centre));
            // One click from before plus two from the double click: its second press counts as a
            // full click, 1 + 2 = 3.
            QCOMPARE(form->Clicks.size(), 3);
        });
    }

    // Opens a second window between the press and the release of a button. The held button has to
    // come up by itself, since the release will not reach it, and coming up this way must not
    // count as a click.
    void buttonHeldWhenAModalWindowOpensComesUp()
    {
        InModal(form, [&] {
            // The press reaches the button; its release will go to the window
            // opened meanwhile.
            QTest::mousePress(form->windowHandle(), Qt::LeftButton, {},
                              form->SpeedButton1->mapTo(form, form->SpeedButton1->rect().center()));
            QVERIFY(form->SpeedButton1->isDown());
            // Armed before ShowModal, which blocks; the button is checked while the second window
            // is still open and again after it has closed.
            WhileModal([&] {
                QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(other));
                QVERIFY(!form->SpeedButton1->isDown());
                other->close();
            });
            other->ShowModal();
            QVERIFY(!form->SpeedButton1->isDown());
            QVERIFY(form->Clicks.isEmpty());
        });
    }

    void tabScrollsAShrunkWindowToTheField()
    {
        TTestForm* wide = Make([](TTestForm* f) {
            f->Border = QStringLiteral("bsSizeable");
            f->Title = QStringLiteral("Redimensionavel");
        });
        auto* area = wide->findChild<QScrollArea*>();
        QVERIFY(area);
        InModal(wide, [&] {
            // Far smaller than the designed 300 by 200, so the contents no longer fit and the
            // scroll area has something to scroll.
            wide->resize(120, 80);
            wide->edA->setFocus();
            // Starting from the left edge makes sure that a visible button at the end is due to
            // the scrolling and not to the starting position.
            QTRY_COMPARE(area->horizontalScrollBar()->value(), 0);
            // Forward to the last button, far right and below the view.
            for (int i = 0; i < 5; ++i)
                Key(wide, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), wide->btThree);
            const QRect shown = area->viewport()->rect();
            // The button's rectangle in viewport coordinates. Parts scrolled off to the left or
            // above come out negative, and an overlap of any size with the viewport is enough to
            // pass.
            const QRect button(wide->btThree->mapTo(area->viewport(), QPoint()), wide->btThree->size());
            QVERIFY2(shown.intersects(button), "the focused button is out of view");
        });
    }

    void clickByTheProgramLeavesTheFocus()
    {
        InModal(form, [&] {
            form->edB->setFocus();
            // Click() runs the handler as a user's press would but leaves the focus in the field,
            // in contrast to the mouse.
            form->btThree->Click();
            QCOMPARE(form->Clicks, QStringList{"btThree"});
            QCOMPARE(QApplication::focusWidget(), form->edB);
        });
    }

    void activationHandlerRunsOncePerShowing()
    {
        // The counter runs on through the whole test run, so the checks are relative. With 4
        // before, it must read 5 inside the showing, still 5 after the second window has come and
        // gone, and 6 after another showing.
        const int before = form->Activations;
        InModal(form, [&] {
            QCOMPARE(form->Activations, before + 1);
            // A window opened on top and closed again does not run it again.
            WhileModal([&] {
                QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(other));
                other->close();
            });
            other->ShowModal();
            // Waits until the window really is active again; checked sooner, the counter could
            // miss a second run of the handler caused by this activation.
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
        });
        QCOMPARE(form->Activations, before + 1);
        InModal(form, [] {});
        QCOMPARE(form->Activations, before + 2);
    }

    void onlyTheNewestModalWindowResponds()
    {
        InModal(form, [&] {
            QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(form));
            // The main window is blocked but not greyed out.
            QVERIFY(main->isEnabled());
            main->btOne->setFocus();
            // The click is sent to the blocked window itself. It must get lost in Qt's modal
            // blocking, since the window stays enabled and would otherwise react.
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, main->btOne->geometry().center());
            QVERIFY(main->Clicks.isEmpty());
            // The same check one level deeper: `form`, which was the responding window until now,
            // is blocked in its turn by `other`.
            WhileModal([&] {
                QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(other));
                QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(other));
                QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, form->btOne->geometry().center());
                QVERIFY(form->Clicks.isEmpty());
                other->close();
            });
            other->ShowModal();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
        });
    }

    void closingReturnsActivationAndFocus()
    {
        InModal(form, [&] {
            form->btTwo->setFocus();
            WhileModal([&] {
                QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(other));
                other->close();
            });
            other->ShowModal();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
            // `form` stayed visible underneath, so the control that had the focus before the
            // second showing must have it again.
            QCOMPARE(QApplication::focusWidget(), form->btTwo);
        });
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(main));
    }

    void focusedControlIsKeptAcrossShowings()
    {
        // edC is neither the first field nor a button, so a window that merely put the focus on
        // its first control at each showing would fail the second check.
        InModal(form, [&] { form->edC->setFocus(); });
        InModal(form, [&] { QCOMPARE(QApplication::focusWidget(), form->edC); });
    }

    void aVisibleWindowCannotBeShownModally()
    {
        InModal(form, [&] {
            try {
                form->ShowModal();
                // Reached only if ShowModal returned without throwing.
                QFAIL("a visible window was shown modally");
            } catch (const EInvalidOperation& e) {
                QCOMPARE(e.Message(), QStringLiteral("Cannot make a visible window modal"));
            }
        });
    }

    // The rows pin down the full stop: it is added after a final letter or digit and after nothing
    // else tried here. "Erro 42" ends in a digit and becomes "Erro 42.", "Falhou (x)" ends in a
    // parenthesis and stays, and an empty message has no last character and stays empty.
    void handlerErrorIsShownAndTheProgramCarriesOn_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter gets a full stop") << "Falhou" << "Falhou.";
        QTest::newRow("digit gets a full stop") << "Erro 42" << "Erro 42.";
        QTest::newRow("full stop stays single") << "Falhou." << "Falhou.";
        QTest::newRow("exclamation mark") << "Falhou!" << "Falhou!";
        QTest::newRow("closing parenthesis") << "Falhou (x)" << "Falhou (x)";
        QTest::newRow("empty") << "" << "";
    }

    void handlerErrorIsShownAndTheProgramCarriesOn()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QStringList boxes;
        // The hook takes the place of the real box, so no further modal loop starts and the second
        // key press can follow directly. Each call adds two entries, the title and the text.
        Application->SetMessageBoxHook(
            [&](QWidget*, const QString& title, const QString& text) { boxes << title << text; });
        InModal(form, [&] {
            form->btOne->setFocus();
            form->OnButton = [message] { throw Exception(message); };
            Key(form, Qt::Key_Return);
            form->OnButton = nullptr;
            Key(form, Qt::Key_Return);
            // Both presses are recorded, the failing one included: the error ends that handler,
            // not the window or the handling of later keys.
            QCOMPARE(form->Clicks.size(), 2);
            QVERIFY(form->isVisible());
        });
        // The hook holds a reference to the local `boxes` while Application lives on, so it has to
        // go before this function returns.
        Application->SetMessageBoxHook(nullptr);
        // Exactly two entries, so the error was reported once and the second press reported
        // nothing.
        QCOMPARE(boxes, (QStringList{Application->Title(), shown}));
    }

    void realErrorBoxHasTheErrorIconAndOk()
    {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        InModal(form, [&] {
            form->FailWith = QStringLiteral("Algo deu errado");
            // Armed before Click(), which does not return until the box has been answered. The
            // box's values are copied into locals for the checks after the showing.
            WhileModal([&] {
                QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                buttons = box->standardButtons();
                box->button(QMessageBox::Ok)->click();
            });
            // The exception does not come out of Click(): it is turned into the box on the way, so
            // the step carries on normally.
            form->btOne->Click();
        });
        QCOMPARE(title, Application->Title());
        QCOMPARE(text, QStringLiteral("Algo deu errado."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void unknownHandlerNameFailsTheCreation()
    {
        auto* broken = new TTestForm;
        broken->ClickHandler = QStringLiteral("NaoExisteClick");
        // A failed creation must leave no trace in the registry, so the size is compared with the
        // one read before.
        const qsizetype before = Application->Forms().size();
        try {
            Application->AddForm(broken);
            QFAIL("a description naming a missing handler was accepted");
        } catch (const EReadError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("NaoExisteClick")), qPrintable(e.Message()));
        }
        QCOMPARE(Application->Forms().size(), before);
        // After the failure the window is not in the registry, and the test that created it has to
        // delete it.
        delete broken;
    }

    void centredWindowIsCentredOnlyAtItsFirstShowing()
    {
        TTestForm* centred = Make([](TTestForm* f) {
            f->Position = QStringLiteral("poScreenCenter");
            f->Title = QStringLiteral("Centrada");
        });
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        InModal(centred, [&] {
            const QRect outer = centred->frameGeometry();
            // The maximum keeps the title bar reachable when the window is larger than the screen:
            // on a width of 800, a window of 300 starts at 250, while one of 900 would give -50
            // and starts at 0.
            QCOMPARE(outer.left(), std::max(0, (screen.width() - outer.width()) / 2));
            QCOMPARE(outer.top(), std::max(0, (screen.height() - outer.height()) / 2));
            centred->move(5, 7);
            QTRY_COMPARE(centred->frameGeometry().topLeft(), QPoint(5, 7));
        });
        // The second showing must keep the place the window was moved to; centring again would
        // undo the move.
        InModal(centred, [&] { QCOMPARE(centred->pos(), QPoint(5, 7)); });
    }

    void designedPositionAndClientSize()
    {
        QCOMPARE(form->pos(), QPoint(40, 30));
        QCOMPARE(form->size(), QSize(300, 200));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    // Has to remain the last test: it ends the program's run, and Terminated() still holds when it
    // finishes. InModal is not used because it drops the result of ShowModal, which is checked
    // here for both levels.
    void quitRequestEndsModalWindowsInnermostFirst()
    {
        QStringList ended;
        WhileModal([&] {
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
            // This inner step fires in the loop of `other`, so Terminate() is called with both
            // windows open. `other` returns first and records its name, and only then can the
            // outer ShowModal return.
            WhileModal([&] {
                QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(other));
                Application->Terminate();
            });
            QCOMPARE(other->ShowModal(), int(mrCancel));
            ended << "other";
        });
        QCOMPARE(form->ShowModal(), int(mrCancel));
        ended << "form";
        QCOMPARE(ended, (QStringList{"other", "form"}));
        QVERIFY(!form->isVisible());
        QVERIFY(!other->isVisible());
        QVERIFY(Application->Terminated());
    }
};

int main(int argc, char** argv)
{
    // The application object must be a TApplication, which is why main is written out: QTEST_MAIN
    // would create a plain QApplication.
    TApplication app(argc, argv);
    TestShellForms test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_forms.moc"
