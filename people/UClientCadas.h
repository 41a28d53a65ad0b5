// The customer registration window.
#pragma once

#include "Forms.h"
#include "ui_UClientCadas.h"

class TfrmCadastroClientes : public TForm, public Ui::TfrmCadastroClientes {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmCadastroClientes* frmCadastroClientes;
