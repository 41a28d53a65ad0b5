#include "UFuncCons.h"

#include "UFuncAtualiz.h"

TfrmConsultaFuncionario* frmConsultaFuncionario = nullptr;

void TfrmConsultaFuncionario::FormActivate(QObject*)
{
    btLimpar->Click();
}

void TfrmConsultaFuncionario::btLimparClick(QObject*)
{
    Panel1->Clear();
    emCodigo->SetFocus();
}

void TfrmConsultaFuncionario::BitBtn1Click(QObject*)
{
    frmAtualizaFuncionario->ShowModal();
}
