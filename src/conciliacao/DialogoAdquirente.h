#pragma once
#include "ConfiguracaoAdquirente.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

#include <utility>

class ConexaoFirebird;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

// The settings of one acquirer, made or changed by the administrator: its name, how its
// statements come (the electronic fixed-width statement, or a portal's CSV/XLSX export read
// through a column layout chosen while looking at the first lines of a sample file), the cents by
// which its amounts may differ and its grace days. OK saves them (gravarConfiguracaoAdquirente);
// a refusal is shown and the dialog stays open.
class DialogoAdquirente : public QDialog
{
    Q_OBJECT
public:
    // Opens with the settings saved for `adquirente`, or blank for a new one (empty name).
    DialogoAdquirente(ConexaoFirebird& conexao, const QString& adquirente, QWidget* pai = nullptr);

    // The name the settings were saved under, once accepted.
    QString adquirente() const;

private:
    void montarControles();
    void carregar(const QString& nome);
    void mostrar(const ConfiguracaoAdquirente& configuracao);
    void escolherArquivo();
    void atualizarAmostra();
    void preencherColunas(const QMap<ColunaExtrato, int>& escolhidas);
    void atualizarHabilitacao();
    QMap<ColunaExtrato, int> colunasEscolhidas() const;
    QList<std::pair<QString, TipoLinhaExtrato>> textosDosTipos() const;
    LayoutExtrato layoutDaTela() const;
    bool planilha() const;
    void gravar();

    ConexaoFirebird& conexao_;
    QString adquirente_;
    QByteArray amostra_;
    QStringList exemplo_;  // the sample's first line of data: the combos of the columns show its texts

    QComboBox* ComboNome;
    QComboBox* ComboExtratos;
    QSpinBox* SpinTolerancia;
    QSpinBox* SpinCarencia;
    QGroupBox* GrupoPlanilha;
    QLabel* LabelArquivo;
    QComboBox* ComboSeparador;
    QComboBox* ComboCodificacao;
    QComboBox* ComboMarcaDecimal;
    QComboBox* ComboFormatoData;
    QSpinBox* SpinLinhasIgnoradas;
    QTableWidget* TabelaAmostra;
    QLabel* LabelErroAmostra;
    QMap<ColunaExtrato, QComboBox*> combosColunas_;
    QComboBox* ComboTipoPadrao;
    QMap<TipoLinhaExtrato, QLineEdit*> editsTipos_;
};
