// What a screen reader hears from a masked field, through QAccessible as the
// platform's bridge gets it: the field's text (blanks as spaces), caret and
// highlight, the events each key sends (after the line edit's own are
// dropped), the pattern in words, and edits made through accessibility.
#include "Application.h"
#include "Forms.h"
#include "MaskAccessible.h"
#include "MaskEdit.h"
#include "Masks.h"

#include <QAccessible>
#include <QtTest>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// The text events that reached the platform, one a line:
//   "update AT 'REMOVED' 'INSERTED'", "insert AT 'TEXT'", "remove AT 'TEXT'",
//   "caret AT", "select START END"
QStringList g_events;

void Record(QAccessibleEvent* event)
{
    switch (event->type()) {
    case QAccessible::TextUpdated: {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        g_events << QStringLiteral("update %1 '%2' '%3'").arg(e->changePosition()).arg(e->textRemoved(), e->textInserted());
        break;
    }
    case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        g_events << QStringLiteral("insert %1 '%2'").arg(e->changePosition()).arg(e->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        g_events << QStringLiteral("remove %1 '%2'").arg(e->changePosition()).arg(e->textRemoved());
        break;
    }
    case QAccessible::TextCaretMoved:
        g_events << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        g_events << QStringLiteral("select %1 %2").arg(e->selectionStart()).arg(e->selectionEnd());
        break;
    }
    default:
        break;
    }
}

class TFieldsForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
    TMaskEdit* emNome = nullptr;
    TMaskEdit* emData = nullptr;
    TMaskEdit* emTel = nullptr;

protected:
    void LoadDescription() override
    {
        setObjectName(QStringLiteral("frmCampos"));
        setWindowTitle(QStringLiteral("Campos"));
        setProperty("BorderStyle", QStringLiteral("bsSingle"));
        setProperty("ClientWidth", 260);
        setProperty("ClientHeight", 120);
        emNome = Field("emNome", 0, {});
        emData = Field("emData", 1, kDate);
        emTel = Field("emTel", 2, kPhone);
    }

private:
    TMaskEdit* Field(const char* name, int tabOrder, const QString& mask)
    {
        auto* e = new TMaskEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(10, 8 + 34 * tabOrder, 200, 21);
        e->setProperty("TabOrder", tabOrder);
        e->setProperty("EditMask", mask);
        return e;
    }
};

} // namespace

class TestMaskAccessible : public QObject {
    Q_OBJECT

private:
    TFieldsForm* form = nullptr;
    QWindow* win = nullptr;

    static QAccessibleTextInterface* TextOf(QWidget* w)
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        return iface ? iface->textInterface() : nullptr;
    }

    // Keys as a short script: characters typed, and {Left} {Right} {Home}
    // {End} {BS} {Del} {Esc} {Tab} {S-Left} {S-Right}.
    void Keys(const QString& script)
    {
        for (qsizetype i = 0; i < script.size(); ++i) {
            if (script.at(i) != QLatin1Char('{')) {
                QTest::keyClick(win, script.at(i).toLatin1());
                continue;
            }
            const qsizetype close = script.indexOf(QLatin1Char('}'), i);
            QString name = script.mid(i + 1, close - i - 1);
            i = close;
            Qt::KeyboardModifiers mods;
            if (name.startsWith(QLatin1String("S-"))) {
                mods = Qt::ShiftModifier;
                name = name.mid(2);
            }
            static const QHash<QString, Qt::Key> keys{
                {QStringLiteral("Left"), Qt::Key_Left}, {QStringLiteral("Right"), Qt::Key_Right},
                {QStringLiteral("Home"), Qt::Key_Home}, {QStringLiteral("End"), Qt::Key_End},
                {QStringLiteral("BS"), Qt::Key_Backspace}, {QStringLiteral("Del"), Qt::Key_Delete},
                {QStringLiteral("Esc"), Qt::Key_Escape}, {QStringLiteral("Tab"), Qt::Key_Tab}};
            QVERIFY2(keys.contains(name), qPrintable(name));
            QTest::keyClick(win, keys.value(name), mods);
        }
    }

private slots:
    void initTestCase()
    {
        TMaskEdit::SetBeepHook([] {});
        // The recorder stands where the platform's bridge would; the masked
        // fields' filter, installed with the first field, passes to it.
        QAccessible::installUpdateHandler(Record);
        QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
        if (!platform->accessibility())
            QSKIP("This platform has no accessibility");
        platform->accessibility()->setActive(true);
        QVERIFY(QAccessible::isActive());
    }
    void cleanupTestCase()
    {
        TMaskEdit::SetBeepHook({});
    }
    void init()
    {
        form = new TFieldsForm;
        form->CreateFromDescription();
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(form));
        win = form->windowHandle();
        form->emNome->SetFocus();
        QTRY_VERIFY(form->emNome->hasFocus());
        g_events.clear();
    }
    void cleanup()
    {
        delete form;
        form = nullptr;
    }

    // Each key tells what a sighted user sees change, and nothing else: the
    // line edit's own events (its "_" display, its one-character highlight)
    // never reach the platform.
    void keys_data()
    {
        QTest::addColumn<QString>("before");  // keys whose events are not checked
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selStart");  // -1: no selection
        QTest::addColumn<int>("selEnd");

        const QString empty = QStringLiteral("  /  /    ");
        QTest::newRow("entering is told by the focus alone") << "" << "{Tab}" << QStringList{} << empty << 10 << -1 << -1;
        QTest::newRow("a digit is one change") << "{Tab}" << "2" << QStringList{"update 0 ' ' '2'", "caret 1"}
                                              << "2 /  /    " << 1 << -1 << -1;
        QTest::newRow("the caret skips the separator") << "{Tab}2" << "5" << QStringList{"update 1 ' ' '5'", "caret 3"}
                                                       << "25/  /    " << 3 << -1 << -1;
        QTest::newRow("Left is a caret move") << "{Tab}251" << "{Left}" << QStringList{"caret 3"} << "25/1 /    " << 3 << -1 << -1;
        QTest::newRow("Backspace removes the digit before") << "{Tab}251{Left}" << "{BS}"
                                                            << QStringList{"update 1 '5' ' '", "caret 1"}
                                                            << "2 /1 /    " << 1 << -1 << -1;
        QTest::newRow("Delete blanks the digit at the caret") << "{Tab}251{Left}" << "{Del}"
                                                              << QStringList{"update 3 '1' ' '"} << "25/  /    " << 3 << -1 << -1;
        QTest::newRow("Backspace over an empty highlight moves the caret only") << "{Tab}" << "{BS}" << QStringList{"caret 0"}
                                                                                << empty << 0 << -1 << -1;
        QTest::newRow("Home and End") << "{Tab}25" << "{Home}{End}" << QStringList{"caret 0", "caret 10"} << "25/  /    "
                                      << 10 << -1 << -1;
        QTest::newRow("a highlight of typed digits is a selection") << "{Tab}25{Home}" << "{S-Right}"
                                                                    << QStringList{"select 0 2", "caret 2"} << "25/  /    " << 2
                                                                    << 0 << 2;
        QTest::newRow("a highlight of blanks is none") << "{Tab}25" << "{S-Right}" << QStringList{"caret 5"}
                                                       << "25/  /    " << 5 << -1 << -1;
        QTest::newRow("Escape restores") << "{Tab}25" << "{Esc}" << QStringList{"update 0 '25' '  '"} << empty << 3 << -1
                                         << -1;
        QTest::newRow("leaving tells nothing") << "{Tab}25" << "{Tab}" << QStringList{} << "25/  /    " << 0 << -1 << -1;
    }
    void keys()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        Keys(before);
        g_events.clear();
        Keys(keys);
        QTEST(g_events, "events");
        QAccessibleTextInterface* text = TextOf(form->emData);
        QVERIFY(text);
        QTEST(text->text(0, text->characterCount()), "text");
        QTEST(text->cursorPosition(), "caret");
        QFETCH(int, selStart);
        QFETCH(int, selEnd);
        QCOMPARE(text->selectionCount(), selStart < 0 ? 0 : 1);
        if (selStart >= 0) {
            int start = -1, end = -1;
            text->selection(0, &start, &end);
            QCOMPARE(start, selStart);
            QCOMPARE(end, selEnd);
        }
    }

    void typingOverAWholeHighlight()
    {
        // Entering a filled field highlights all of it, and that is a
        // selection; the first digit typed replaces it in one change.
        form->emData->SetText(QStringLiteral("25/12/1990"));
        Keys(QStringLiteral("{Tab}"));
        QAccessibleTextInterface* text = TextOf(form->emData);
        QCOMPARE(text->selectionCount(), 1);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, 10);
        g_events.clear();
        Keys(QStringLiteral("3"));
        QCOMPARE(g_events, (QStringList{"update 0 '25/12/1990' '3 /  /    '", "select 1 1", "caret 1"}));
        // An input method's commit of several digits is one change too.
        g_events.clear();
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("12"));
        QApplication::sendEvent(form->emData, &commit);
        QCOMPARE(g_events, (QStringList{"update 1 ' / ' '1/2'", "caret 4"}));
    }

    void comingBackIsAnEntry()
    {
        // Left with the caret at its start, entered again with everything
        // highlighted: the highlight is the focus event's to tell, not an
        // event of its own before it.
        form->emData->SetText(QStringLiteral("25/12/1990"));
        Keys(QStringLiteral("{Tab}{Home}{Tab}"));
        QVERIFY(form->emTel->hasFocus());
        g_events.clear();
        QTest::keyClick(win, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(form->emData->hasFocus());
        QCOMPARE(g_events, QStringList{});
        QCOMPARE(TextOf(form->emData)->selectionCount(), 1);
    }

    void telephoneHomeIsACaret()
    {
        Keys(QStringLiteral("{Tab}{Tab}"));
        QVERIFY(form->emTel->hasFocus());
        g_events.clear();
        Keys(QStringLiteral("{Home}"));
        QCOMPARE(g_events, QStringList{"caret 0"});
        QAccessibleTextInterface* text = TextOf(form->emTel);
        QCOMPARE(text->selectionCount(), 0);
        QCOMPARE(text->text(0, -1), QStringLiteral("(   )     -     "));
        QCOMPARE(text->text(0, 1), QStringLiteral("("));
    }

    void unfocusedFieldTellsItsTextOnly()
    {
        form->emTel->SetText(QStringLiteral("(119) 555 - 1234"));
        QCOMPARE(g_events, QStringList{"update 1 '   )     -     ' '119) 555 - 1234'"});
        g_events.clear();
        form->emTel->SetText({});
        QCOMPARE(g_events.size(), 1);
        QVERIFY(g_events.first().startsWith(QLatin1String("update 1 ")));
        QCOMPARE(TextOf(form->emTel)->cursorPosition(), 0);
    }

    void nameValueAndDescription_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("description");
        QTest::newRow("date") << kDate << "dia, mês, ano";
        QTest::newRow("RG") << kRG << "7 dígitos";
        QTest::newRow("CPF") << kCPF << "11 dígitos";
        QTest::newRow("telephone") << kPhone << "DDD e número, 10 dígitos";
        QTest::newRow("one digit") << "9;1;_" << "1 dígito";
        QTest::newRow("digits and dashes") << "99-99;1;_" << "4 dígitos";
        QTest::newRow("date-like, other groups") << "9999/99;1;_" << "6 dígitos";
    }
    void nameValueAndDescription()
    {
        QFETCH(QString, mask);
        form->emData->SetEditMask(mask);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(form->emData);
        QVERIFY(dynamic_cast<TMaskAccessible*>(iface));
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().editable);
        QTEST(iface->text(QAccessible::Description), "description");
        QVERIFY(!iface->text(QAccessible::Value).contains(QLatin1Char('_')));
        QCOMPARE(iface->textInterface()->characterCount(), form->emData->Mask().Length());
        // A description given to the field itself comes first.
        form->emData->setAccessibleDescription(QStringLiteral("Data"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Data"));
    }

    void onlyMaskedFieldsAnswered()
    {
        QVERIFY(!dynamic_cast<TMaskAccessible*>(QAccessible::queryAccessibleInterface(form->emNome)));
        // Typing into the plain field is told by its own interface, unfiltered.
        Keys(QStringLiteral("x"));
        QVERIFY(!g_events.isEmpty());
        // A field given a mask later gets the masked interface, and loses it
        // with the mask.
        form->emNome->SetEditMask(kRG);
        QVERIFY(dynamic_cast<TMaskAccessible*>(QAccessible::queryAccessibleInterface(form->emNome)));
        QCOMPARE(TextOf(form->emNome)->text(0, -1), QStringLiteral(" .   .   "));
        form->emNome->SetEditMask({});
        QVERIFY(!dynamic_cast<TMaskAccessible*>(QAccessible::queryAccessibleInterface(form->emNome)));
    }

    void editingThroughAccessibility()
    {
        TMaskEdit* f = form->emData;
        f->SetFocus();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f);
        QAccessibleEditableTextInterface* edit = iface->editableTextInterface();
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(edit && text);
        edit->insertText(0, QStringLiteral("25121990"));
        QCOMPARE(f->text(), QStringLiteral("25/12/1990"));
        edit->deleteText(3, 5);
        QCOMPARE(f->text(), QStringLiteral("25/__/1990"));
        edit->replaceText(6, 10, QStringLiteral("2001"));
        QCOMPARE(f->text(), QStringLiteral("25/__/2001"));
        // The literals stay whatever is asked.
        edit->deleteText(0, 10);
        QCOMPARE(f->text(), QStringLiteral("__/__/____"));
        // As a paste: a refused character leaves its position blank.
        edit->insertText(4, QStringLiteral("x7"));
        QCOMPARE(f->text(), QStringLiteral("__/__/7___"));
        // Offsets out of range do no harm.
        edit->insertText(-5, QString(100000, u'9'));
        edit->deleteText(8, 3);
        edit->replaceText(50, 60, QStringLiteral("1"));
        QCOMPARE(f->text(), QStringLiteral("99/99/9999"));

        text->setCursorPosition(4);
        QCOMPARE(f->Mask().Caret(), 4);
        QCOMPARE(text->cursorPosition(), 4);
        text->setSelection(0, 0, 5);
        QCOMPARE(f->Mask().SelStart(), 0);
        QCOMPARE(f->Mask().SelLength(), 5);
        QCOMPARE(text->selectionCount(), 1);
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
        QCOMPARE(text->text(-3, 99), QStringLiteral("99/99/9999"));
        QVERIFY(text->characterRect(0).isValid());
        QVERIFY(!text->characterRect(10).isValid());
        const int at = text->offsetAtPoint(text->characterRect(3).center());
        QVERIFY2(at == 3 || at == 4, qPrintable(QString::number(at)));
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestMaskAccessible test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mask_accessible.moc"
