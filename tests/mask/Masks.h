// The edit masks of the program's windows (their descriptions in resources/
// give the same), for the tests of the masked field.
#pragma once

#include <QString>

inline const QString kDate = QStringLiteral("99/99/9999;1;_");
inline const QString kRG = QStringLiteral("9.999.999;1;_");
inline const QString kCPF = QStringLiteral("999 999 999 99;1;_");
inline const QString kPhone = QStringLiteral("(999) 999 - 9999;1;_");
