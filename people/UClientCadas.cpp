#include "UClientCadas.h"

TfrmCadastroClientes* frmCadastroClientes = nullptr;
