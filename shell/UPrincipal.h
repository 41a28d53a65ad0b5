// The main menu window: a menu bar over an empty strip; every command opens a
// window of the program modally, and "&Sair" ends it.
#pragma once

#include "Forms.h"
#include "ui_UPrincipal.h"

class TfrmPrincipal : public TForm, public Ui::TfrmPrincipal {
    Q_OBJECT
public:
    using TForm::TForm;

public slots:
    void Cadastrar1Click(QObject* Sender);
    void ConsultarProdutos1Click(QObject* Sender);
    void Alterar1Click(QObject* Sender);
    void RelatriodePreo1Click(QObject* Sender);
    void RelatriodePreopCompra1Click(QObject* Sender);
    void Cadastrar2Click(QObject* Sender);
    void Consultar1Click(QObject* Sender);
    void Cadastrar4Click(QObject* Sender);
    void Consultar3Click(QObject* Sender);
    void Sair1Click(QObject* Sender);

protected:
    void LoadDescription() override
    {
        setupUi(this);
        MainMenu1->MakeSeparators();
    }
};

extern TfrmPrincipal* frmPrincipal;
