#pragma once
#include <QDialog>

#include "ArquivoBancario.h"
#include "PreviaExtratoBancario.h"

class QLabel;
class QTableWidget;

// What importing a bank statement would do, line by line, before anything is stored: each
// transaction of the file with its account and whether it is new, already imported, in conflict
// with a stored one of the same identifier, or repeated in the file. "Importar" goes on;
// "Cancelar" stores nothing.
class DialogoPreviaBancaria : public QDialog
{
    Q_OBJECT
public:
    DialogoPreviaBancaria(const ArquivoBancario& arquivo, const PreviaExtratoBancario& previa, QWidget* pai = nullptr);

    QLabel* LabelResumo = nullptr;
    QTableWidget* TabelaPrevia = nullptr;
};

// The situation as the user reads it.
QString textoDaSituacao(SituacaoNaPrevia situacao);
