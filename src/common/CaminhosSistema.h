#pragma once
#include <QString>

// The system's fixed Windows paths (mapped to local folders by CaminhoLocal).

// Names the folder of the database client library in its first line.
inline constexpr char ArquivoCaminhoGDS[] = "c:\\quintara\\CaminhoGDS.txt";
// The main database's file on the central server.
inline constexpr char CaminhoBancoPrincipal[] = "C:\\quintara\\dados\\quintara.bd";

// "server:path" of the main database; an empty server means this machine (embedded).
QString databaseBancoPrincipal(const QString& servidor);
// The station interface database's file, and its "server:path".
QString caminhoBancoInterface(const QString& estacao);
QString databaseBancoInterface(const QString& servidor, const QString& estacao);

// The monthly log of cancelled settlements on the central server's share; mm and yy as typed.
QString caminhoHistoricoCancelamentos(const QString& servidor, const QString& mm, const QString& yy);
