#include "UFuncAtualiz.h"

TfrmAtualizaFuncionario* frmAtualizaFuncionario = nullptr;
