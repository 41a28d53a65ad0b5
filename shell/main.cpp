// The program's entry: creates the twelve windows in order and runs.
#include "Application.h"
#include "UClientAtualiz.h"
#include "UClientCadas.h"
#include "UClientCons.h"
#include "UFuncAtualiz.h"
#include "UFuncCadas.h"
#include "UFuncCons.h"
#include "UPrincipal.h"
#include "UProdAltPrec.h"
#include "UProdCadas.h"
#include "UProdCons.h"
#include "UProdRelatComp.h"
#include "UProdRelatFunc.h"

int main(int argc, char* argv[])
{
    TApplication application(argc, argv);
    Application->Initialize();
    Application->CreateForm(frmPrincipal);
    Application->CreateForm(frmCadastroFuncionario);
    Application->CreateForm(frmConsultaFuncionario);
    Application->CreateForm(frmCadastroClientes);
    Application->CreateForm(frmConsultaCliente);
    Application->CreateForm(frmCadastroProduto);
    Application->CreateForm(frmConsultaProduto);
    Application->CreateForm(frmAlterarPreco);
    Application->CreateForm(frmImprimirFuncionario);
    Application->CreateForm(frmRelatorioCompra);
    Application->CreateForm(frmAtualizaClientes);
    Application->CreateForm(frmAtualizaFuncionario);
    return Application->Run();
}
