#pragma once
#include <QVariant>

// The key after the highest one read (an empty table gives 1). Keys are 32-bit: at the top of the
// range this refuses, with a clear message, instead of wrapping around.
int chaveSeguinte(const QVariant& maior);
