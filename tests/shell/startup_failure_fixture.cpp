// A program whose second window has a broken description: it must show the
// start-up error box and end with code 1. The box is read and answered from
// inside, and what it showed is printed for the test that runs this program.
#include "TestForms.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

class TBrokenForm : public TTestForm {
    Q_OBJECT
public:
    TBrokenForm() { ClickHandler = QStringLiteral("NaoExisteClick"); }
};

static TTestForm* frmBom = nullptr;
static TBrokenForm* frmQuebrado = nullptr;

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        std::printf("title=%s\n", qPrintable(box->windowTitle()));
        std::printf("text=%s\n", qPrintable(box->text()));
        std::printf("icon=%d\n", int(box->icon()));
        std::printf("buttons=%d\n", int(box->standardButtons()));
        std::printf("reference=%s\n", frmQuebrado ? "set" : "empty");
        std::printf("created=%lld\n", static_cast<long long>(Application->Forms().size()));
        std::fflush(stdout);
        box->button(QMessageBox::Ok)->click();
    });
    answer.start(20);
    Application->Initialize();
    Application->CreateForm(frmBom);
    Application->CreateForm(frmQuebrado);
    std::printf("not reached\n");
    return Application->Run();
}

#include "startup_failure_fixture.moc"
