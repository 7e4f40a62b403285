#pragma once
#include <QString>

// The system's fixed paths are Windows paths (C:\..., \\server\share\...). Every file access
// goes through CaminhoLocal, which maps them to local folders:
//   C:\rest              -> $QUINTARA_C/rest        (default $XDG_DATA_HOME/quintara/C)
//   D:\rest              -> <folder beside QUINTARA_C named D>/rest
//   \\host\share\rest    -> $QUINTARA_C/share/rest  when host is empty, localhost or loopback
//                        -> $QUINTARA_UNC/host/share/rest otherwise (default .../quintara/UNC)
// Components are matched against what exists without regard to letter case, as on Windows;
// a component that does not exist keeps the case it was written in.
// A path that is neither (already local) only has its backslashes turned into slashes.
QString CaminhoLocal(const QString& caminhoWindows);

// The user's data folder of this program ($XDG_DATA_HOME/quintara).
QString pastaDadosUsuario();
