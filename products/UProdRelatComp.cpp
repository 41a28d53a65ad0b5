#include "UProdRelatComp.h"

TfrmRelatorioCompra* frmRelatorioCompra = nullptr;
