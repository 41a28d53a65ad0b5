#include "UProdCadas.h"

TfrmCadastroProduto* frmCadastroProduto = nullptr;
