// A program whose second window has a broken description, left to the user:
// it shows the start-up error box and, once the box is answered, ends with
// code 1. The Windows checks look at the box under Wine and answer it.
#include "TestForms.h"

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
    Application->Initialize();
    Application->CreateForm(frmBom);
    Application->CreateForm(frmQuebrado);
    return Application->Run();
}

#include "failed_start.moc"
