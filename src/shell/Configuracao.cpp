/*
 * Reads the configuration file from a folder into the global program folder and central server
 * address.
 */
#include "Configuracao.h"

#include "Dialogos.h"
#include "ErroPrograma.h"
#include "QuintaraIni.h"
#include "Sistema.h"
#include "ValoresGlobais.h"

#include <QFile>

bool LerConfiguracao()
{
    return lerConfiguracaoDaPasta(pastaExecutavel());
}

bool lerConfiguracaoDaPasta(const QString& pasta)
{
    // Set before the existence check, so it holds the folder even when false is returned.
    PastaPrograma = pasta;
    QFile arquivo(PastaPrograma + QLatin1String(NomeArquivoConfiguracao));
    if (!arquivo.exists()) {
        Dialogos::atual().mensagem(
            QStringLiteral("Arquivo QUINTARA.INI não encontrado. Execute o programa CriaBase.exe para criá-lo."));
        return false;
    }
    // An existing but unreadable file throws instead of returning false.
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroPrograma(QStringLiteral("Não foi possível ler %1: %2").arg(arquivo.fileName(), arquivo.errorString()));
    IPServidorCentral = IPServidorDoConteudo(arquivo.readAll());
    return true;
}
