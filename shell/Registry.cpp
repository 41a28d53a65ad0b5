#include "Registry.h"

#include "Application.h"

void CreateForms()
{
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
}
