// The customer lookup window.
#pragma once

#include "Forms.h"
#include "ui_UClientCons.h"

class TfrmConsultaCliente : public TForm, public Ui::TfrmConsultaCliente {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmConsultaCliente* frmConsultaCliente;
