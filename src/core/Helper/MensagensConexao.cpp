/*
 * Maps a client-library error code to the text shown to the user. 1045 reuses
 * CredenciaisPadraoRecusadas, the same text that opens PerguntaLoginManual. 1049 names Database,
 * the other listed codes have fixed texts, and any other code appends the library's Mensagem.
 */
#include "Helper/MensagensConexao.h"

QString TMensagensConexao::Falha(qint32 Codigo, const QString &Mensagem, const QString &Database) {
  switch (Codigo) {
  case 1045:
    return CredenciaisPadraoRecusadas;
  case 1049:
    return QStringLiteral(
               "1049: Ocorreu um erro durante a conexão ao servidor. Não foi possível encontrar o banco "
               "de dados \"%1\".")
        .arg(Database);
  case 2003:
    return QStringLiteral("2003: Não foi possível conectar ao servidor com o host informado.");
  case 2005:
    return QStringLiteral("2005: Servidor desconhecido.");
  case 2007:
    return QStringLiteral("2007: Servidor de banco de dados não diposnível.");
  case 2009:
    return QStringLiteral("2009: Informação de Host incorreta.");
  default:
    return QStringLiteral(
               "Ocorreu um erro durante a conexão ao servidor com as credenciais informadas.\r\n\r\n"
               "Motivo: ") +
           Mensagem;
  }
}
