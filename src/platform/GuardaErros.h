#pragma once
#include <QString>
#include <functional>

// Every handler (button, menu item, key, timer, dataset event started by the user) enters
// through executarProtegido: an error it does not catch ends that handler only, is shown to the
// user with its details (the original text, the call stack) and appended to the error log, and
// the program goes on. No exception may cross a Qt frame. An OperacaoInterrompida ends the
// handler silently: the user has been told already.
void executarProtegido(const std::function<void()>& acao);

// The program-wide handler of unhandled errors: appends to the log, then shows the dialog with
// the details under its button.
void relatarErro(const QString& mensagem, const QString& detalhes);

// Appends the error to the log; gives the message to show, with a note when the log could not be
// written.
QString registrarErro(const QString& mensagem, const QString& detalhes);

// The log file the handler appends to: readable by its owner only, in a folder only its owner
// enters; past 1 MB it is moved to the same name with ".1" (the one before that is dropped).
QString arquivoLogErros();

// Makes errors that escape everything (std::terminate) reach the log before the program ends.
void instalarTratadorGlobal();
