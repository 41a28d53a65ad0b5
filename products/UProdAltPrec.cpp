#include "UProdAltPrec.h"

TfrmAlterarPreco* frmAlterarPreco = nullptr;
