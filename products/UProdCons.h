// The product lookup window: a titled window with no controls.
#pragma once

#include "Forms.h"
#include "ui_UProdCons.h"

class TfrmConsultaProduto : public TForm, public Ui::TfrmConsultaProduto {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmConsultaProduto* frmConsultaProduto;
