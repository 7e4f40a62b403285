#pragma once
#include <QString>
#include <functional>

// Every handler (button, menu item, key, timer, dataset event started by the user) enters
// through executarProtegido: an error it does not catch ends that handler only, is shown to the
// user with its call stack and appended to the error log, and the program goes on.
// No exception may cross a Qt frame.
void executarProtegido(const std::function<void()>& acao);

// The program-wide handler of unhandled errors: appends to the log, then shows the dialog.
void relatarErro(const QString& mensagem, const QString& pilha);

// The log file the handler appends to.
QString arquivoLogErros();

// Makes errors that escape everything (std::terminate) reach the log before the program ends.
void instalarTratadorGlobal();
