#pragma once
#include <QString>

// A text value as it stands between single quotes in a composed statement: the quotes around
// it and every quote inside doubled (a name like D'Ávila must work).
QString entreAspas(const QString& valor);
