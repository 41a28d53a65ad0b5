// The price report window for purchases: a titled window with no controls.
#pragma once

#include "Forms.h"
#include "ui_UProdRelatComp.h"

class TfrmRelatorioCompra : public TForm, public Ui::TfrmRelatorioCompra {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmRelatorioCompra* frmRelatorioCompra;
