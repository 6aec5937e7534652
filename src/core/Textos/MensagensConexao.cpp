#include "Textos/MensagensConexao.h"

#include "Exceptions.h"
#include "Types/EnderecoServidor.h"

QString TMensagensConexao::ComDetalhe(const QString &Texto, const QString &Mensagem) {
  if (Mensagem.trimmed().isEmpty())
    return Texto;
  return Texto + QStringLiteral("\r\n\r\nDetalhe técnico: ") + Mensagem.trimmed();
}

QString TMensagensConexao::Conhecida(qint32 Codigo, const QString &Database) {
  switch (Codigo) {
  case 1040:
    return QStringLiteral("1040: O servidor recusou a conexão porque já atende o máximo de conexões.");
  case 1044:
    return Database.isEmpty()
               ? QStringLiteral("1044: O usuário não tem acesso a esse banco de dados.")
               : QStringLiteral("1044: O usuário não tem acesso ao banco de dados \"%1\".").arg(Database);
  case 1129:
    return QStringLiteral(
        "1129: O servidor bloqueou este computador depois de muitas tentativas de conexão com erro.");
  case 1130:
    return QStringLiteral("1130: O servidor não aceita conexões vindas deste computador.");
  case 2006:
  case 2013:
    return QStringLiteral("%1: O servidor deixou de responder e a conexão foi perdida. Verifique se o "
                          "servidor de banco de dados está funcionando e tente novamente.")
        .arg(Codigo);
  case 2026:
    return QStringLiteral("2026: Não foi possível estabelecer a conexão segura (SSL/TLS) com o servidor.");
  case 2059:
    return QStringLiteral(
        "2059: O servidor exige um método de autenticação que este computador não oferece.");
  default:
    return QString();
  }
}

QString TMensagensConexao::SemServidorNoEndereco(qint32 Codigo) {
  switch (Codigo) {
  case 2002:
  case 2003:
    return QStringLiteral("Não foi possível conectar ao servidor com o host informado.");
  case 2005:
    return QStringLiteral("Servidor desconhecido.");
  case 2009:
    return QStringLiteral("Informação de Host incorreta.");
  default:
    return QString();
  }
}

// The client library's number goes with its words, under the detail: the person reads
// the sentence and what to check, support staff the rest.
QString TMensagensConexao::ComOQueVerificar(const QString &Texto, qint32 Codigo, const QString &Mensagem) {
  const QString Detalhe =
      Mensagem.trimmed().isEmpty()
          ? QStringLiteral("erro %1.").arg(Codigo)
          : QStringLiteral("erro %1: %2").arg(QString::number(Codigo), Mensagem.trimmed());
  return Texto + QStringLiteral("\r\n\r\n") + OQueVerificar + QStringLiteral("\r\n\r\nDetalhe técnico: ") +
         Detalhe;
}

QString TMensagensConexao::EnderecoInvalido(const QString &Motivo) {
  return QStringLiteral(
             "Informação de Host incorreta: %1.\r\n\r\nInforme o nome ou o IP do servidor e, se ele "
             "não usar a porta 3306, dois-pontos e o número da porta, de 1 a 65535 (por exemplo, "
             "192.168.0.10:3307).")
      .arg(Motivo);
}

QString TMensagensConexao::Falha(qint32 Codigo, const QString &Mensagem, const QString &Database) {
  if (const QString Texto = SemServidorNoEndereco(Codigo); !Texto.isEmpty())
    return ComOQueVerificar(Texto, Codigo, Mensagem);
  switch (Codigo) {
  case 1045:
    return CredenciaisPadraoRecusadas;
  case 1049:
    return QStringLiteral(
               "1049: Ocorreu um erro durante a conexão ao servidor. Não foi possível encontrar o banco "
               "de dados \"%1\".")
        .arg(Database);
  case 2007:
    return QStringLiteral("2007: Servidor de banco de dados não diposnível.");
  default:
    break;
  }
  // Not the credentials: the server refuses those with 1045, answered above.
  const QString Texto = Conhecida(Codigo, Database);
  return ComDetalhe(Texto.isEmpty() ? QStringLiteral("Ocorreu um erro durante a conexão ao servidor") +
                                          NumeroEntreParenteses(Codigo) + QLatin1Char('.')
                                    : Texto,
                    Mensagem);
}

QString TMensagensConexao::Erro(const EDAError &Erro) {
  if (const auto *Endereco = dynamic_cast<const EEnderecoServidorInvalido *>(&Erro))
    return EnderecoInvalido(Endereco->Message());
  if (const QString Texto = SemServidorNoEndereco(Erro.ErrorCode()); !Texto.isEmpty())
    return ComOQueVerificar(Texto, Erro.ErrorCode(), Erro.Message());
  const QString Texto = Conhecida(Erro.ErrorCode(), QString());
  return ComDetalhe(Texto.isEmpty() ? QStringLiteral("Ocorreu um erro no servidor de banco de dados") +
                                          NumeroEntreParenteses(Erro.ErrorCode()) + QLatin1Char('.')
                                    : Texto,
                    Erro.Message());
}

QString TMensagensConexao::NumeroEntreParenteses(qint32 Codigo) {
  return Codigo > 0 ? QStringLiteral(" (erro %1)").arg(Codigo) : QString();
}
