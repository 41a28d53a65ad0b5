# Sources of the masked field: the mask logic (no widget in it) and the field.
set(LOJA_MASK_SOURCES
  people/EditMask.cpp people/EditMask.h
  people/MaskEdit.cpp people/MaskEdit.h
)
