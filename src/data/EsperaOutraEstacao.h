#pragma once
#include <functional>

class ErroBanco;

// Rows another station holds. A statement that meets one waits for it up to LimitesEspera::bloqueio
// and then fails with a conflict, alike when the other station committed a change to the row
// meanwhile (the row is free again: the statement, run anew, reads it as it now is) and when the
// other station still holds it. Only the time the wait took tells the two apart.
bool registroEmUsoPorOutraEstacao(const ErroBanco& erro);

// Runs the attempt until it goes through, again each time it meets rows another station changed
// and let go of; false when the waits reached the bound (the other station still holds the rows).
// An attempt that fails must leave nothing behind (a unit of work, a savepoint). Any other error
// goes on to the caller.
bool repetirEnquantoOutraEstacaoGrava(const std::function<void()>& tentativa);
