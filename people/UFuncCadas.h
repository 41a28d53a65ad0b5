// The employee registration window.
#pragma once

#include "Forms.h"
#include "ui_UFuncCadas.h"

class TfrmCadastroFuncionario : public TForm, public Ui::TfrmCadastroFuncionario {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmCadastroFuncionario* frmCadastroFuncionario;
