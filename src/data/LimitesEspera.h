#pragma once

// How long the program waits on the database server, in seconds. A row another station holds is
// waited for up to `bloqueio`; a call the server does not answer at all is ended after `servidor`,
// which is longer, so a lock wait is never taken for a silent server; attaching gives up after
// `conexao`. Tests set short limits.
// A schema step (criabase --atualizar) waits up to `tabelaEmUso` for a table another station is
// writing to: its indexes are built when it commits, and only once no open transaction has
// changed the table.
struct LimitesEspera
{
    int bloqueio = 20;
    int servidor = 45;
    int conexao = 15;
    int tabelaEmUso = 30;

    static const LimitesEspera& atuais();
    static void definir(const LimitesEspera& limites);
};
