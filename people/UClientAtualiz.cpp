#include "UClientAtualiz.h"

TfrmAtualizaClientes* frmAtualizaClientes = nullptr;
