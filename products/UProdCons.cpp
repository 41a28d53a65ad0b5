#include "UProdCons.h"

TfrmConsultaProduto* frmConsultaProduto = nullptr;
