// Start-up and end of the program: the application title, the start-up error
// box and exit code 1 when a window cannot be created.
#include "Application.h"

#include <QMessageBox>
#include <QProcess>
#include <QtTest>

// Checks two static text helpers of TApplication against tables of inputs, then the whole failure
// path from outside. The helpers are called without an application object; the last test runs a
// separate program whose start-up fails and reads what it printed about the error box, together
// with its exit code.
class TestShellStartup : public QObject {
    Q_OBJECT
private slots:
    void titleFromProgramFileName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper case with extension") << "SHOP.EXE" << "Shop";
        QTest::newRow("cut at the first dot") << "my.App.exe" << "my";
        QTest::newRow("folder dropped") << "/usr/local/bin/loja" << "loja";
        // A backslash counts as a folder separator whatever system the test runs on. What follows
        // the first character is lowered: LOJA.EXE gives LOJA, then Loja.
        QTest::newRow("windows folder dropped") << "C:\\Loja\\LOJA.EXE" << "Loja";
        QTest::newRow("first character unchanged") << "lOJA" << "loja";
        QTest::newRow("single character") << "X.exe" << "X";
        // The name is empty once cut, so there is no first character to keep.
        QTest::newRow("nothing before the dot") << ".loja" << "";
    }
    void titleFromProgramFileName()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QCOMPARE(TApplication::TitleFromFileName(file), title);
    }

    void startupErrorText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("message gets a full stop")
            << "Falhou" << "Exception EReadError in module loja at 00000000000000FF.\nFalhou.";
        QTest::newRow("full stop kept single")
            << "Falhou." << "Exception EReadError in module loja at 00000000000000FF.\nFalhou.";
        // With no message the text ends at the line break, and no lone full stop is added.
        QTest::newRow("empty message") << "" << "Exception EReadError in module loja at 00000000000000FF.\n";
    }
    void startupErrorText()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        // The address is just a number to be printed, not an object: 0xff comes out as sixteen
        // upper-case digits.
        QCOMPARE(TApplication::StartupErrorText(QStringLiteral("EReadError"), QStringLiteral("loja"),
                                                reinterpret_cast<const void*>(quintptr(0xff)), message),
                 text);
    }

    void brokenWindowEndsStartupWithCodeOne()
    {
        QProcess program;
        program.setProgram(QStringLiteral(STARTUP_FAILURE_FIXTURE));
        program.start();
        // Also false when the program could not be started, so the checks below read a finished
        // process.
        QVERIFY(program.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(out.contains(QStringLiteral("title=Application Error\n")), qPrintable(out));
        // The address differs between builds and runs, so only its form is matched.
        const QRegularExpression text(QStringLiteral(
            "text=Exception EReadError in module startup_failure_fixture at [0-9A-F]{16}\\.\n"
            "Error reading frmTeste: method NaoExisteClick not found\\.\n"));
        QVERIFY2(text.match(out).hasMatch(), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("icon=%1\n").arg(int(QMessageBox::Critical))), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("buttons=%1\n").arg(int(QMessageBox::Ok))), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("reference=empty\n")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("created=1\n")), qPrintable(out));
        // Empty output would pass this check too; the ones above have already shown that the
        // report was printed.
        QVERIFY2(!out.contains(QStringLiteral("not reached")), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestShellStartup)
#include "tst_shell_startup.moc"
