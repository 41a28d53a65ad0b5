// The employee registration window: a new employee is typed in here. Every showing starts with the fields cleared and the caret in the name.
#pragma once

#include "Forms.h"
#include "ui_UFuncCadas.h"

class TfrmCadastroFuncionario : public TForm, public Ui::TfrmCadastroFuncionario {
    Q_OBJECT
public:
    using TForm::TForm;

public slots:
    void FormActivate(QObject* Sender);
    void btLimparClick(QObject* Sender);

protected:
    void LoadDescription() override { setupUi(this); }
};

extern TfrmCadastroFuncionario* frmCadastroFuncionario;
