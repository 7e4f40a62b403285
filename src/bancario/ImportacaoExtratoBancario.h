#pragma once
#include "ArquivoBancario.h"
#include "ArquivoUnico.h"

class ConexaoFirebird;

struct ResultadoImportacaoBancaria
{
    int codExtrato = 0;          // the file's key
    int gravados = 0;            // transactions stored as new lines
    int jaImportados = 0;        // the account had them already (from another file, or another station meanwhile)
    int repetidosNoArquivo = 0;  // the file brought them more than once: stored once
};

// Stores the file once, its new transactions and its accounts' closing balances, in one
// transaction. A transaction is stored once however many files bring it: the account, FITID, day
// and amount decide (the unique index of the stored lines), so overlapping statements add only
// what is new, and two stations storing overlapping files at the same moment store each line once,
// the second counting it as already imported. A file whose content was imported before is refused
// (ErroPrograma) with "Este extrato já foi importado em DD/MM/AAAA às HH:MM por USUÁRIO."; a text
// its column cannot hold is refused naming the line (ErroExtrato). Nothing is stored then. Texts
// are stored as they are; the file's name is only shown, and a character the database lacks in it
// is stored as '?'.
ResultadoImportacaoBancaria importarExtratoBancario(ConexaoFirebird& conexao, const ArquivoBancario& arquivo, const AutorImportacao& autor);
