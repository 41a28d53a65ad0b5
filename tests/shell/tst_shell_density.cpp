// Windows on a screen of 120 pixels per inch: the font grows with the density,
// and the controls grow with the height of the text "0" in that font, while the
// windows keep their screen positions.
#include "TestForms.h"

#include <QtTest>

// Checks the font first, then uses the ratio the application derives from it, text height over 13,
// to predict where three controls land in a fixed and in a resizable window. Both tests read the
// one global Application, which main creates before the test object.
class TestShellDensity : public QObject {
    Q_OBJECT
private slots:
    void fontFollowsTheDensity()
    {
        QCOMPARE(Application->ScreenDensity(), 120);
        const QFont font = Application->FormFont(QStringLiteral("MS Sans Serif"), -11);
        QCOMPARE(font.pixelSize(), 14);
        const int textHeight = QFontMetrics(font).height();
        QVERIFY(textHeight > 13);
        QCOMPARE(Application->ScaleNumerator(), textHeight);
        QCOMPARE(Application->ScaleDenominator(), 13);
    }

    void controlsGrowAndWindowsKeepTheirPlace_data()
    {
        QTest::addColumn<QString>("border");
        QTest::newRow("fixed border") << "bsSingle";
        QTest::newRow("resizable border") << "bsSizeable";
    }

    void controlsGrowAndWindowsKeepTheirPlace()
    {
        QFETCH(QString, border);
        auto* form = new TTestForm;
        form->Border = border;
        Application->AddForm(form);
        const int num = Application->ScaleNumerator();
        // Integer scaling rounded to the nearest pixel: 13 / 2 is 6, added before the division.
        // With a text height of 17, 120 becomes (2040 + 6) / 13 = 157.
        const auto scaled = [num](int v) { return (v * num + 13 / 2) / 13; };
        QCOMPARE(form->pos(), QPoint(40, 30));
        QCOMPARE(form->btTwo->geometry(), QRect(scaled(120), scaled(140), scaled(75), scaled(25)));
        QCOMPARE(form->Panel1->geometry(), QRect(scaled(8), scaled(8), scaled(280), scaled(120)));
        QCOMPARE(form->edA->geometry(), QRect(scaled(100), scaled(8), scaled(120), scaled(21)));
        QCOMPARE(form->font().pixelSize(), 14);
        // A fixed window grows with its controls, whereas a resizable one must still report the
        // outer size of its description, 300 by 200, unscaled.
        if (border == QLatin1String("bsSingle"))
            QCOMPARE(form->size(), QSize(scaled(300), scaled(200)));
        else
            QCOMPARE(form->DesignedOuterSize(), QSize(300, 200));
        delete form;
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestShellDensity test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_density.moc"
