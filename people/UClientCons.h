// The customer lookup window, from which the customer update window opens. Every showing starts with the fields cleared and the caret in the code.
#pragma once

#include "Forms.h"
#include "ui_UClientCons.h"

class TfrmConsultaCliente : public TForm, public Ui::TfrmConsultaCliente {
    Q_OBJECT
public:
    using TForm::TForm;

public slots:
    void FormActivate(QObject* Sender);
    void btLimparClick(QObject* Sender);
    void BitBtn1Click(QObject* Sender);

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmConsultaCliente* frmConsultaCliente;
