// The employee lookup window.
#pragma once

#include "Forms.h"
#include "ui_UFuncCons.h"

class TfrmConsultaFuncionario : public TForm, public Ui::TfrmConsultaFuncionario {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmConsultaFuncionario* frmConsultaFuncionario;
