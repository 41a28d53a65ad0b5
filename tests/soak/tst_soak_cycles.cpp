// Opening and closing every window of the program a thousand times leaves the
// program's memory where it was. (Leaks of single allocations are caught by the
// leak checker of the sanitizer build, which runs this test too.)
#include "Application.h"
#include "Registry.h"

#include <QFile>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {

// Resident memory of this process, in kilobytes.
long ResidentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

void Cycle(TForm* form)
{
    QTimer::singleShot(0, form, [form] { form->close(); });
    form->ShowModal();
}

} // namespace

class TestSoakCycles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Application->Initialize();
        CreateForms();
        frmPrincipal->show();
    }

    void everyWindowOpenedAndClosedAThousandTimes()
    {
        const int rounds = qEnvironmentVariableIsSet("LOJA_CYCLE_ROUNDS") ? qEnvironmentVariableIntValue("LOJA_CYCLE_ROUNDS")
                                                                         : 1000;
        const QList<TForm*> windows = Application->Forms().mid(1);
        QCOMPARE(windows.size(), 11);
        // A first round lets every window create what it keeps for good (its
        // native window, its backing store, fonts, pictures).
        const int warmUp = std::min(50, rounds);
        for (int i = 0; i < warmUp; ++i)
            for (TForm* f : windows)
                Cycle(f);
        const long before = ResidentKb();
        for (int i = warmUp; i < rounds; ++i)
            for (TForm* f : windows)
                Cycle(f);
        const long after = ResidentKb();
        qInfo("resident memory after %d rounds of %lld windows: %ld KB, then %ld KB", rounds,
              static_cast<long long>(windows.size()), before, after);
        QVERIFY(before > 0);
#ifdef __SANITIZE_ADDRESS__
        // The address checker keeps freed memory aside for a while: resident
        // memory says nothing there, its leak checker does.
        return;
#endif
        // Noise: the allocator's caches and Qt's own; a leak of even a few
        // hundred bytes a cycle would pass two megabytes over eleven thousand.
        QVERIFY2(after - before < 2048, qPrintable(QStringLiteral("grew by %1 KB").arg(after - before)));
        for (TForm* f : windows)
            QVERIFY(!f->isVisible());
    }

    void cleanupTestCase()
    {
        Application->Terminate();
        QCOMPARE(Application->Run(), 0);
        QVERIFY(Application->Forms().isEmpty());
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestSoakCycles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soak_cycles.moc"
