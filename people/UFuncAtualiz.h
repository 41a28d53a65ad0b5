// The employee update window.
#pragma once

#include "Forms.h"
#include "ui_UFuncAtualiz.h"

class TfrmAtualizaFuncionario : public TForm, public Ui::TfrmAtualizaFuncionario {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmAtualizaFuncionario* frmAtualizaFuncionario;
