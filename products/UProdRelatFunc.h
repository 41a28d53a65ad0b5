// The price report window for employees: a titled window with no controls.
#pragma once

#include "Forms.h"
#include "ui_UProdRelatFunc.h"

class TfrmImprimirFuncionario : public TForm, public Ui::TfrmImprimirFuncionario {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmImprimirFuncionario* frmImprimirFuncionario;
