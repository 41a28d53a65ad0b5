#include "UFuncCons.h"

TfrmConsultaFuncionario* frmConsultaFuncionario = nullptr;
