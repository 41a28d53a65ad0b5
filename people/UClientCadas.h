// The customer registration window: a new customer is typed in here. Every showing starts with the fields cleared and the caret in the name.
#pragma once

#include "Forms.h"
#include "ui_UClientCadas.h"

class TfrmCadastroClientes : public TForm, public Ui::TfrmCadastroClientes {
    Q_OBJECT
public:
    using TForm::TForm;

public slots:
    void FormActivate(QObject* Sender);
    void btLimparClick(QObject* Sender);

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmCadastroClientes* frmCadastroClientes;
