#include "EditMask.h"
