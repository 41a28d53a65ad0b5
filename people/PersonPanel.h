// The block of ten labelled fields that every employee and customer window
// shows: code, name, date of birth, RG, CPF, address, district, city, home
// telephone, and the job title (employees) or business telephone (customers).
#pragma once

#include "Controls.h"

class TPersonPanel : public TPanel {
    Q_OBJECT
public:
    using TPanel::TPanel;

    // Sets each of the ten fields to the empty text, in the panel's clearing
    // order: masked fields return to their empty pattern, plain fields empty.
    void Clear();
};
