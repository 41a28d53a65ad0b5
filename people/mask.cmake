# Sources of the masked field: the mask logic and the plain text's editing
# state (no widget in them), and the field.
set(LOJA_MASK_SOURCES
  people/EditMask.cpp people/EditMask.h
  people/MaskEdit.cpp people/MaskEdit.h
  people/PlainText.cpp people/PlainText.h
  people/PlainEdit.cpp
)
