// The price change window: a titled window with no controls.
#pragma once

#include "Forms.h"
#include "ui_UProdAltPrec.h"

class TfrmAlterarPreco : public TForm, public Ui::TfrmAlterarPreco {
    Q_OBJECT
public:
    using TForm::TForm;

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmAlterarPreco* frmAlterarPreco;
