// The product registration window: a titled window with no controls.
#pragma once

#include "Forms.h"
#include "ui_UProdCadas.h"

class TfrmCadastroProduto : public TForm, public Ui::TfrmCadastroProduto {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmCadastroProduto* frmCadastroProduto;
