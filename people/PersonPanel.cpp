#include "PersonPanel.h"

#include "MaskEdit.h"

void TPersonPanel::Clear()
{
    // The tenth field is emCargo on the employee windows, emTelCom on the
    // customer windows.
    static const char* const order[] = {"emNome",   "emCodigo", "emData",   "emCPF",    "emRG",     "emEndRes",
                                        "emCargo",  "emTelCom", "emTelRes", "emCidade", "emBairro"};
    for (const char* name : order) {
        if (auto* field = findChild<TMaskEdit*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            field->SetText(QString());
    }
}
