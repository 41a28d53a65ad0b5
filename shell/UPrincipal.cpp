#include "UPrincipal.h"

#include "Application.h"
#include "UClientCadas.h"
#include "UClientCons.h"
#include "UFuncCadas.h"
#include "UFuncCons.h"
#include "UProdAltPrec.h"
#include "UProdCadas.h"
#include "UProdCons.h"
#include "UProdRelatComp.h"
#include "UProdRelatFunc.h"

TfrmPrincipal* frmPrincipal = nullptr;

void TfrmPrincipal::Cadastrar1Click(QObject*)
{
    frmCadastroProduto->ShowModal();
}

void TfrmPrincipal::ConsultarProdutos1Click(QObject*)
{
    frmConsultaProduto->ShowModal();
}

void TfrmPrincipal::Alterar1Click(QObject*)
{
    frmAlterarPreco->ShowModal();
}

void TfrmPrincipal::RelatriodePreo1Click(QObject*)
{
    frmImprimirFuncionario->ShowModal();
}

void TfrmPrincipal::RelatriodePreopCompra1Click(QObject*)
{
    frmRelatorioCompra->ShowModal();
}

void TfrmPrincipal::Cadastrar2Click(QObject*)
{
    frmCadastroFuncionario->ShowModal();
}

void TfrmPrincipal::Consultar1Click(QObject*)
{
    frmConsultaFuncionario->ShowModal();
}

void TfrmPrincipal::Cadastrar4Click(QObject*)
{
    frmCadastroClientes->ShowModal();
}

void TfrmPrincipal::Consultar3Click(QObject*)
{
    frmConsultaCliente->ShowModal();
}

void TfrmPrincipal::Sair1Click(QObject*)
{
    Application->Terminate();
}
