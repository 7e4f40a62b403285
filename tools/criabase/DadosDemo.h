#pragma once
#include <QDate>
#include <QString>

class ConexaoFirebird;

// Demo user of the demo data: name and password as typed at the login.
inline constexpr char UsuarioDemo[] = "GERENTE";
inline constexpr char SenhaDemo[] = "1234";

// Fills a new main database with the data of a small pharmacy around the given day: users and
// stations, payment forms, the chart of recurring expenses, payables of this and the previous
// month, and orders with their payments since the first day of the previous month.
void preencherBancoDemo(ConexaoFirebird& conexao, const QDate& hoje, const QString& estacao);

// Writes the logs of cancelled settlements of this and the previous month on the central
// server's share (through the path mapping).
void gravarHistoricosDemo(const QString& servidor, const QDate& hoje);
