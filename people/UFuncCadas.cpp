#include "UFuncCadas.h"

TfrmCadastroFuncionario* frmCadastroFuncionario = nullptr;
