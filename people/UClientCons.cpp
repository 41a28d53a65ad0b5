#include "UClientCons.h"

TfrmConsultaCliente* frmConsultaCliente = nullptr;
