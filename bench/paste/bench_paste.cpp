// How long a paste takes in a masked field and in a plain field, for pastes of
// the pattern's length, 1 KB, 1 MB and 10 MB. A masked field looks only at what
// fits its pattern, so its cost stays flat however much is pasted; a plain field
// takes everything.
//
// Run: bench_paste [repetitions]   (on the offscreen platform unless one is set)
#include "MaskRules.h"
#include "MaskEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kPhone = QStringLiteral("(999) 999 - 9999;1;_");

// Digits and separators, as a telephone list pasted by mistake might be.
QString MakeText(qsizetype size)
{
    const QString unit = QStringLiteral("(11) 5555-1234\n");
    QString s;
    s.reserve(size);
    while (s.size() < size)
        s += unit;
    s.truncate(size);
    return s;
}

double MedianMicroseconds(std::vector<qint64>& ns)
{
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1000.0;
}

void PressPaste(TMaskEdit* field)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(field, &press);
}

struct Row {
    const char* what;
    qsizetype size;
    int runs;
    double micros;
};

// The widget: Ctrl+V into the field with the whole text highlighted, clipboard
// fetch included.
double TimeWidgetPaste(TMaskEdit* field, const QString& text, int runs)
{
    QGuiApplication::clipboard()->setText(text);
    std::vector<qint64> ns;
    for (int i = 0; i < runs; ++i) {
        field->SetText(QString());
        field->SetFocus();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        PressPaste(field);
        ns.push_back(t.nsecsElapsed());
    }
    return MedianMicroseconds(ns);
}

// The mask alone, no widget or clipboard.
double TimeMaskPaste(const QString& text, int runs)
{
    std::vector<qint64> ns;
    for (int i = 0; i < runs; ++i) {
        TMaskRules mask(kPhone);
        mask.SelectAll();
        QElapsedTimer t;
        t.start();
        mask.Paste(text);
        ns.push_back(t.nsecsElapsed());
    }
    return MedianMicroseconds(ns);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 101;

    QWidget window;
    auto* masked = new TMaskEdit(&window);
    masked->SetEditMask(kPhone);
    masked->setGeometry(10, 10, 120, 21);
    auto* plain = new TMaskEdit(&window);
    plain->setGeometry(10, 40, 300, 21);
    window.resize(320, 80);
    window.show();
    QApplication::processEvents();

    const qsizetype pattern = masked->Mask().Length();
    const qsizetype sizes[] = {1024, 1024 * 1024, 10 * 1024 * 1024};
    std::vector<Row> rows;

    rows.push_back({"masked field", pattern, runs, TimeWidgetPaste(masked, MakeText(pattern), runs)});
    for (const qsizetype size : sizes)
        rows.push_back({"masked field", size, runs, TimeWidgetPaste(masked, MakeText(size), runs)});
    rows.push_back({"mask logic only", pattern, runs, TimeMaskPaste(MakeText(pattern), runs)});
    for (const qsizetype size : sizes)
        rows.push_back({"mask logic only", size, runs, TimeMaskPaste(MakeText(size), runs)});
    for (const qsizetype size : sizes) {
        // A plain field takes the whole text: fewer runs for the big ones.
        const int n = size > 1024 * 1024 ? std::min(runs, 3) : size > 1024 ? std::min(runs, 7) : runs;
        rows.push_back({"plain field", size, n, TimeWidgetPaste(plain, MakeText(size), n)});
        if (plain->Text().size() != size)
            std::fprintf(stderr, "plain field holds %lld characters, not %lld\n",
                         static_cast<long long>(plain->Text().size()), static_cast<long long>(size));
    }

    std::printf("%-18s %12s %6s %14s\n", "paste into", "characters", "runs", "median (us)");
    for (const Row& r : rows)
        std::printf("%-18s %12lld %6d %14.1f\n", r.what, static_cast<long long>(r.size), r.runs, r.micros);
    return 0;
}
