#include "UDM.h"

#include "CaminhoLocal.h"
#include "CaminhosSistema.h"
#include "ValoresGlobais.h"
#include "Win1252.h"

#include <QFile>

TDM* DM = nullptr;

namespace {

QList<QPair<QString, QString>> parametrosConexao(const QString& nome, const QString& database, const QString& charset)
{
    return {
        {QStringLiteral("ConnectionName"), nome},
        {QStringLiteral("DriverName"), QStringLiteral("Interbase")},
        {QStringLiteral("Database"), database},
        {QStringLiteral("RoleName"), QStringLiteral("RoleName")},
        {QStringLiteral("User_Name"), QStringLiteral("sysdba")},
        {QStringLiteral("Password"), QStringLiteral("chavebase")},
        {QStringLiteral("ServerCharSet"), charset},
        {QStringLiteral("SQLDialect"), QStringLiteral("3")},
        {QStringLiteral("BlobSize"), QStringLiteral("-1")},
        {QStringLiteral("CommitRetain"), QStringLiteral("False")},
        {QStringLiteral("WaitOnLocks"), QStringLiteral("True")},
        {QStringLiteral("Interbase TransIsolation"), QStringLiteral("ReadCommited")},
        {QStringLiteral("ErrorResourceFile"), QString()},
        {QStringLiteral("LocaleCode"), QStringLiteral("0000")},
        {QStringLiteral("Trim Char"), QStringLiteral("False")},
    };
}

// First line of the path file, at most 100 characters; empty when the file is missing.
QString pastaDoClienteBanco()
{
    QFile arquivo(CaminhoLocal(QLatin1String(ArquivoCaminhoGDS)));
    if (!arquivo.open(QIODevice::ReadOnly))
        return QString();
    QByteArray linha = arquivo.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return deWin1252(linha.left(100));
}

} // namespace

TDM::TDM(QObject* parent)
    : QObject(parent)
    , SQLConnection1(QStringLiteral("IBConnection"),
                     parametrosConexao(QStringLiteral("IBConnection"), QStringLiteral("C:\\QUINTARA\\Dados\\Quintara.BD"), QString()))
    , SQLConnection2(QStringLiteral("Interfac"),
                     parametrosConexao(QStringLiteral("Interfac"), QStringLiteral("c:\\quintara\\interfac\\quintara.bd"),
                                       QStringLiteral("win1252")))
{
    DataModuleCreate();
}

TDM::~TDM() = default;

void TDM::DataModuleCreate()
{
    QString pasta = pastaDoClienteBanco();
    if (!pasta.isEmpty()) {
        if (!pasta.endsWith(QLatin1Char('\\')))
            pasta += QLatin1Char('\\');
        SQLConnection1.definirBibliotecaFornecedor(pasta + QStringLiteral("GDS32.DLL"));
    }
    SQLConnection1.desconectar();
    SQLConnection1.definirParametro(QStringLiteral("DataBase"), databaseBancoPrincipal(IPServidorCentral));
    SQLConnection2.definirParametro(QStringLiteral("DataBase"), databaseBancoInterface(IPServidorCentral, EstacaoUsuario));
}
