#include "UClientCadas.h"

TfrmCadastroClientes* frmCadastroClientes = nullptr;

void TfrmCadastroClientes::FormActivate(QObject*)
{
    btLimpar->Click();
}

void TfrmCadastroClientes::btLimparClick(QObject*)
{
    Panel1->Clear();
    emNome->SetFocus();
}
