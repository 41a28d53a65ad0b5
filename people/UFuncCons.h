// The employee lookup window, from which the employee update window opens. Every showing starts with the fields cleared and the caret in the code.
#pragma once

#include "Forms.h"
#include "ui_UFuncCons.h"

class TfrmConsultaFuncionario : public TForm, public Ui::TfrmConsultaFuncionario {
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

extern TfrmConsultaFuncionario* frmConsultaFuncionario;
