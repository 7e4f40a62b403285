#pragma once
#include <QList>
#include <QVariant>

class ComandoFirebird;
class ErroBanco;

// Rows other stations write at the same moment.

// The server refused a row because a unique key or index already holds its value.
bool chaveRepetida(const ErroBanco& erro);

// Runs an update that names the values the row was read with; 0 rows when the row no longer holds
// them, or when another station holds it past the wait (its change will not be what was read).
int gravarSeAinda(ComandoFirebird& comando, const QList<QVariant>& parametros);
