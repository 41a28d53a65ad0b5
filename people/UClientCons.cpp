#include "UClientCons.h"

#include "UClientAtualiz.h"

TfrmConsultaCliente* frmConsultaCliente = nullptr;

void TfrmConsultaCliente::FormActivate(QObject*)
{
    btLimpar->Click();
}

void TfrmConsultaCliente::btLimparClick(QObject*)
{
    Panel1->Clear();
    emCodigo->SetFocus();
}

void TfrmConsultaCliente::BitBtn1Click(QObject*)
{
    frmAtualizaClientes->ShowModal();
}
