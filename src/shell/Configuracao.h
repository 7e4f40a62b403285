#pragma once
#include <QString>

// Sets PastaPrograma and IPServidorCentral from QUINTARA.INI beside the executable. When the
// file is missing: shows the message naming the set-up tool and gives false; the program must
// then end.
bool LerConfiguracao();
// The same for the file in the given folder (ending in a separator).
bool lerConfiguracaoDaPasta(const QString& pasta);
