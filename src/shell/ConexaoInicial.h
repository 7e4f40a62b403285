#pragma once

class TDM;

// Opens the main database before the main window asks for the login. A database that cannot be
// opened (not there, damaged, not writable, held by another copy of the program, a server out of
// reach) is explained, logged, and the user chooses to try again or to close the program; false
// when the user chose to close.
bool conectarBancoPrincipal(TDM& dm);
