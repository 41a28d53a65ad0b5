// Random input for a long while: lives of the real program driven by seeded
// random events, each ending with exit code 0 and no broken state. The seed is
// printed; LOJA_SOAK_SEED replays a run, LOJA_SOAK_EVENTS sets its length.
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

// Spends a total number of events over a series of soak_life processes, one after the other. Each
// life gets its own seed and budget, and its last output line feeds the running total and the set
// of windows reached. The first life that hangs, crashes or exits with another code ends the test,
// with its command arguments and output in the message.
class TestSoakRandom : public QObject {
    Q_OBJECT
private slots:
    void randomInputNeverBreaksTheProgram()
    {
        // A drawn seed stays below 2^30 because the replay reads the variable back as a signed
        // int.
        const quint32 seed = qEnvironmentVariableIsSet("LOJA_SOAK_SEED")
                                 ? quint32(qEnvironmentVariableIntValue("LOJA_SOAK_SEED"))
                                 : QRandomGenerator::global()->bounded(1u << 30);
        const int target = qEnvironmentVariableIsSet("LOJA_SOAK_EVENTS") ? qEnvironmentVariableIntValue("LOJA_SOAK_EVENTS")
                                                                         : 20000;
        qInfo("seed %u (replay with LOJA_SOAK_SEED=%u), %d events", seed, seed, target);
        int total = 0;
        int closes = 0;
        // Names gathered over all lives: a single life need not reach every window.
        QSet<QString> seen;
        for (quint32 life = 0; total < target; ++life) {
            // Between 1000 and 4999 events, cut to what is left of the target. With seed 1, life 0
            // gets 1001 and life 1 gets 1000 + 7920 % 4000 = 4920. No other randomness enters, so
            // a replay repeats the same lives.
            const int budget = std::min(target - total, 1000 + int((seed + life * 7919u) % 4000u));
            QProcess program;
            program.setProcessChannelMode(QProcess::MergedChannels);
            program.start(QStringLiteral(SOAK_LIFE), {QString::number(seed + life), QString::number(budget)});
            QVERIFY(program.waitForStarted());
            const bool finished = program.waitForFinished(600000);
            const QString out = QString::fromLocal8Bit(program.readAll());
            // Built before the checks so that each can show it. The tail is kept because soak_life
            // prints its failure report last.
            const QString where = QStringLiteral("seed %1, life %2 (soak_life %3 %4):\n%5")
                                      .arg(seed)
                                      .arg(life)
                                      .arg(seed + life)
                                      .arg(budget)
                                      .arg(out.right(6000));
            QVERIFY2(finished, qPrintable(where));
            QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(where));
            QVERIFY2(program.exitCode() == 0, qPrintable(where));
            const auto m = QRegularExpression(QStringLiteral("events=(\\d+) ended=(\\w+) seen=(\\S*)")).match(out);
            QVERIFY2(m.hasMatch(), qPrintable(where));
            // Counts at least one event a life, so the loop ends even if a life reports none.
            total += std::max(1, m.captured(1).toInt());
            closes += m.captured(2) == QLatin1String("close");
            for (const QString& name : m.captured(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
                seen.insert(name);
        }
        qInfo("%d events, %d lives ended by closing the main window; windows reached: %s", total, closes,
              qPrintable(QStringList(seen.begin(), seen.end()).join(QStringLiteral(", "))));
        // Random input that never gets past the main window proves little.
        QVERIFY2(seen.size() == 11, "the random input did not reach every window of the program");
    }
};

QTEST_GUILESS_MAIN(TestSoakRandom)
#include "tst_soak_random.moc"
