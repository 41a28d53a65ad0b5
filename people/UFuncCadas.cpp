#include "UFuncCadas.h"

TfrmCadastroFuncionario* frmCadastroFuncionario = nullptr;

void TfrmCadastroFuncionario::FormActivate(QObject*)
{
    btLimpar->Click();
}

void TfrmCadastroFuncionario::btLimparClick(QObject*)
{
    Panel1->Clear();
    emNome->SetFocus();
}
