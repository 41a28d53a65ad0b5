// The window registry: the twelve windows of the program, created once at
// start-up in this order; the first becomes the main window.
#pragma once

#include "UClientAtualiz.h"
#include "UClientCadas.h"
#include "UClientCons.h"
#include "UFuncAtualiz.h"
#include "UFuncCadas.h"
#include "UFuncCons.h"
#include "UPrincipal.h"
#include "UProdAltPrec.h"
#include "UProdCadas.h"
#include "UProdCons.h"
#include "UProdRelatComp.h"
#include "UProdRelatFunc.h"

// Creates the twelve windows of the registry, hidden, in order.
void CreateForms();
