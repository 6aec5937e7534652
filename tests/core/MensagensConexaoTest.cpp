// What the user reads when the database layer fails: Portuguese first, the client
// library's own (English) words only as a technical detail.
#include "Textos/MensagensConexao.h"
#include "Exceptions.h"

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
  for (const int Codigo : {2002, 2003, 2006, 2013, 1040, 1129, 1130, 2026, 2059, 9999}) {
    SCOPED_TRACE(Codigo);
    const QString Texto = TMensagensConexao::Falha(Codigo, QStringLiteral("detail"));
    EXPECT_FALSE(Texto.contains(QStringLiteral("credenciais"))) << Texto.toStdString();
    EXPECT_TRUE(Texto.startsWith(QString::number(Codigo) + QStringLiteral(": ")) ||
                Texto.startsWith(QStringLiteral("Ocorreu um erro durante a conexão ao servidor (erro ")))
        << Texto.toStdString();
  }
  EXPECT_EQ(TMensagensConexao::Falha(1045, QStringLiteral("Access denied")),
            TMensagensConexao::CredenciaisPadraoRecusadas);
}

} // namespace
