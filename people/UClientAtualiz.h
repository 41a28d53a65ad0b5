// The customer update window.
#pragma once

#include "Forms.h"
#include "ui_UClientAtualiz.h"

class TfrmAtualizaClientes : public TForm, public Ui::TfrmAtualizaClientes {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmAtualizaClientes* frmAtualizaClientes;
