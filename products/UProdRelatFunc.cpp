#include "UProdRelatFunc.h"

TfrmImprimirFuncionario* frmImprimirFuncionario = nullptr;
