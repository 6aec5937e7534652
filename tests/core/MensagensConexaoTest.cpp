// What the user reads when the database layer fails: Portuguese first, the client
// library's own (English) words only as a technical detail.
#include "Textos/MensagensConexao.h"
#include "Exceptions.h"
#include "Types/EnderecoServidor.h"

#include <gtest/gtest.h>

namespace {

TEST(MensagensConexao, ErrorsOfTheDatabaseLayerAreSaidInPortuguese) {
  const struct {
    int Codigo;
    const char *Mensagem;
    const char *Texto;
  } Casos[] = {
      {2013,
       "Lost connection to server at 'handshake: reading initial communication packet', system error: 110",
       "2013: O servidor deixou de responder e a conexão foi perdida. Verifique se o servidor de banco de "
       "dados está funcionando e tente novamente.\r\n\r\nDetalhe técnico: Lost connection to server at "
       "'handshake: reading initial communication packet', system error: 110"},
      {2006, "Server has gone away",
       "2006: O servidor deixou de responder e a conexão foi perdida. Verifique se o servidor de banco de "
       "dados está funcionando e tente novamente.\r\n\r\nDetalhe técnico: Server has gone away"},
      {1044, "Access denied for user 'u'@'%' to database 'x'",
       "1044: O usuário não tem acesso a esse banco de dados.\r\n\r\nDetalhe técnico: Access denied for user "
       "'u'@'%' to database 'x'"},
      {1146, "Table 'loja.usuario' doesn't exist",
       "Ocorreu um erro no servidor de banco de dados (erro 1146).\r\n\r\nDetalhe técnico: Table "
       "'loja.usuario' doesn't exist"},
      {0, "  ", "Ocorreu um erro no servidor de banco de dados."},
  };
  for (const auto &C : Casos) {
    SCOPED_TRACE(C.Codigo);
    EXPECT_EQ(TMensagensConexao::Erro(EDAError(C.Codigo, QString::fromUtf8(C.Mensagem))),
              QString::fromUtf8(C.Texto));
  }
}

// A failed connection blames the credentials only when the server refused them.
TEST(MensagensConexao, OnlyARefusedLoginBlamesTheCredentials) {
  for (const int Codigo : {2002, 2003, 2005, 2006, 2009, 2013, 1040, 1129, 1130, 2026, 2059, 9999}) {
    SCOPED_TRACE(Codigo);
    const QString Texto = TMensagensConexao::Falha(Codigo, QStringLiteral("detail"));
    EXPECT_FALSE(Texto.contains(QStringLiteral("credenciais"))) << Texto.toStdString();
    EXPECT_TRUE(Texto.startsWith(QString::number(Codigo) + QStringLiteral(": ")) ||
                Texto.startsWith(QStringLiteral("Ocorreu um erro durante a conexão ao servidor (erro ")) ||
                Texto.endsWith(QStringLiteral("Detalhe técnico: erro %1: detail").arg(Codigo)))
        << Texto.toStdString();
  }
  EXPECT_EQ(TMensagensConexao::Falha(1045, QStringLiteral("Access denied")),
            TMensagensConexao::CredenciaisPadraoRecusadas);
}

// No server at the address given: the sentence the wizard always showed, what to check
// (the address, the server, the port, a firewall), and the client library's number and
// words only as a technical detail, the same on the manual step and anywhere else.
TEST(MensagensConexao, NoServerAtTheAddressSaysWhatToCheck) {
  const QString Verificar = QStringLiteral(
      "Verifique se o nome ou IP do servidor foi digitado corretamente; se o servidor de banco de dados "
      "está ligado e funcionando; se a porta, quando informada depois de dois-pontos (como em "
      "192.168.0.10:3307), é a do servidor e um número de 1 a 65535; e se um firewall não bloqueia a "
      "conexão a essa porta (3306 quando nenhuma é informada).");
  const struct {
    int Codigo;
    const char *Mensagem;
    const char *Frase;
    const char *Detalhe;
  } Casos[] = {
      {2003, "Can't connect to server on '10.0.0.9' (111)",
       "Não foi possível conectar ao servidor com o host informado.",
       "erro 2003: Can't connect to server on '10.0.0.9' (111)"},
      {2002, "", "Não foi possível conectar ao servidor com o host informado.", "erro 2002."},
      {2005, "Unknown server host 'x' (-2)", "Servidor desconhecido.",
       "erro 2005: Unknown server host 'x' (-2)"},
      {2009, "Wrong host info", "Informação de Host incorreta.", "erro 2009: Wrong host info"},
  };
  for (const auto &C : Casos) {
    SCOPED_TRACE(C.Codigo);
    const QString Esperado = QString::fromUtf8(C.Frase) + QStringLiteral("\r\n\r\n") + Verificar +
                             QStringLiteral("\r\n\r\nDetalhe técnico: ") + QString::fromUtf8(C.Detalhe);
    EXPECT_EQ(TMensagensConexao::Falha(C.Codigo, QString::fromUtf8(C.Mensagem)), Esperado);
    EXPECT_EQ(TMensagensConexao::Erro(EDAError(C.Codigo, QString::fromUtf8(C.Mensagem))), Esperado);
  }
}

// An address that cannot be one is said with its reason and how one is written, also
// when it surfaces as an error of the database layer.
TEST(MensagensConexao, AnAddressThatCannotBeOneGivesItsReason) {
  const QString Esperado = QStringLiteral(
      "Informação de Host incorreta: a porta deve ser um número de 1 a 65535.\r\n\r\nInforme o nome ou o IP "
      "do servidor e, se ele não usar a porta 3306, dois-pontos e o número da porta, de 1 a 65535 (por "
      "exemplo, 192.168.0.10:3307).");
  QString Motivo;
  EXPECT_FALSE(TEnderecoServidor::TentarLer(QStringLiteral("h:99999"), Motivo));
  EXPECT_EQ(TMensagensConexao::EnderecoInvalido(Motivo), Esperado);
  try {
    TEnderecoServidor::Ler(QStringLiteral("h:99999"));
    ADD_FAILURE();
  } catch (const EDAError &E) {
    EXPECT_EQ(TMensagensConexao::Erro(E), Esperado);
  }
}

} // namespace
