// The input mask of a masked field: pattern, literals and the editing rules.
#pragma once
