#pragma once
#include <QList>
#include <QString>

class ConexaoFirebird;
class ErroBanco;

// What this program adds to the suite's database beyond the suite's own tables: numbered steps,
// each applied once and recorded in PASSOSESQUEMA, made by the set-up tool (a new database gets
// them all; an existing one gets the missing ones with criabase --atualizar). A step makes
// indexes or tables of its own; it never changes or deletes a row.

// A database object a step makes: an index or a table, by name, and the statement that makes it.
struct ObjetoEsquema
{
    QString nome;
    QString ddl;
};

// A rule a step adds (a unique index) meets the rows already stored first: the rows that break
// it keep the step from being applied until someone settles them by hand.
struct RegraPasso
{
    QString conflitos;  // select of the rows that break the rule; none when it may be applied
    QString quebra;     // what those rows are, for the administrator
    QString conselho;   // how to settle them
};

struct PassoEsquema
{
    int numero = 0;
    QString titulo;   // what it is, in a few words
    QString mudanca;  // what applying it changes in the database
    QString semEle;   // what is slower or unguarded while it is missing, in one sentence
    QList<ObjetoEsquema> objetos;
    RegraPasso regra; // empty conflitos for a step that adds no rule
};

// The unique index that keeps the monthly generation from making two payables of one chart row
// in one competência, also when two stations generate the month at the same moment.
inline constexpr char IndicePlanoCompetencia[] = "CTAPAGAR_PLANO_COMPETENCIA";

// Every step, in the order they are applied.
const QList<PassoEsquema>& passosEsquema();

// The table that records the steps applied: when, by which Firebird user, from which machine
// (its host name) and with which version of this program.
inline constexpr char TabelaPassos[] = "PASSOSESQUEMA";
QString ddlTabelaPassos();
bool tabelaPassosExiste(ConexaoFirebird& conexao);
// The server refused to read or record a step: when that comes from a PASSOSESQUEMA made otherwise
// than ddlTabelaPassos (by hand, or by another program: a column missing or narrower, or one more
// that must be filled), raises it in Portuguese with what to do; returns otherwise.
void recusarTabelaPassosDeOutroFeitio(const ErroBanco& erro);

// The steps the database has not recorded, in order: every step when it has no PASSOSESQUEMA.
// Only reads.
QList<PassoEsquema> passosFaltando(ConexaoFirebird& conexao);
