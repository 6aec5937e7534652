/*
 * Builds the databases that the server-search tests run against, on four test-server roles, and
 * states what that search should return. Preparar first drops every database starting with disc_
 * on all four roles, then recreates each role's content through Fixtures. Faixa and Esperados give
 * the address range to sweep and the expected result. These only make sense after Preparar has
 * run.
 */
#include "support/DiscoveryServers.h"

#include "support/Fixtures.h"
#include "support/TestServers.h"

namespace DiscoveryServers {
namespace {
using namespace TestServers;

// Fills in only the server identification and branch-name fields; every other BancoLoja field
// keeps its default.
Fixtures::BancoLoja Loja(qint32 Filial, const QString &Tipo, const QString &Nome, const QString &Cnpj) {
  Fixtures::BancoLoja L;
  L.FilialId = Filial;
  L.TipoServidor = Tipo;
  L.PsiNomest = Nome;
  L.CnpjServidor = Cnpj;
  return L;
}

// Leaves on a server only the system databases and those the role's tests create.
void Limpar(int Role) {
  TConnectionPtr Conn = Admin(Role);
  // In the C++ literal, \\_ reaches the server as \_, which escapes the LIKE wildcard. The pattern
  // therefore matches only names that begin with the literal text disc_.
  TQueryPtr Q = TDatabase::Get(*Conn, QStringLiteral("SHOW DATABASES LIKE 'disc\\_%'"));
  // All names are read before the first DROP, so the listing is complete before any database
  // disappears.
  QStringList Nomes;
  for (Q->First(); !Q->Eof(); Q->Next())
    Nomes.append(Q->Field(0).toString());
  for (const QString &Nome : Nomes)
    TDatabase::ExecuteSql(*Conn, QStringLiteral("DROP DATABASE `%1`").arg(Nome));
}
} // namespace

void Preparar() {
  const QList<Fixtures::PacoteArmazenado> Pacotes = {Fixtures::PacoteArmazenado(1, 2024010101)};
  // Cleaning runs on every role before any role is rebuilt.
  for (int Role : {DoisBancos, SemAtualizador, SenhaDiferente, EscritorioEFilialC})
    Limpar(Role);

  Fixtures::CriarAtualizador(DoisBancos, Pacotes);
  Fixtures::CriarBancoLoja(
      DoisBancos, QStringLiteral("disc_loja_a"),
      Loja(2, QStringLiteral("L"), QStringLiteral("LOJA A"), QStringLiteral("12345678000195")));
  Fixtures::CriarBancoLoja(
      DoisBancos, QStringLiteral("disc_loja_b"),
      Loja(3, QStringLiteral("L"), QStringLiteral("LOJA B"), QStringLiteral("2345678000196")));
  TConnectionPtr Conn = Admin(DoisBancos);
  // test and sys do not start with disc_, so Limpar leaves them standing between runs; IF NOT
  // EXISTS makes repeated runs harmless.
  TDatabase::ExecuteSql(*Conn, QStringLiteral("CREATE DATABASE IF NOT EXISTS test"));
  TDatabase::ExecuteSql(*Conn, QStringLiteral("CREATE DATABASE IF NOT EXISTS sys"));

  // CriarBancoLoja does not touch atualizador, so it is dropped explicitly; otherwise one left
  // over from an earlier run would stay on this role.
  DropDatabase(SemAtualizador, QStringLiteral("atualizador"));
  Fixtures::CriarBancoLoja(SemAtualizador, QStringLiteral("disc_loja_sem_atualizador"));

  Fixtures::CriarAtualizador(SenhaDiferente, Pacotes);
  Fixtures::CriarBancoLoja(SenhaDiferente, QStringLiteral("disc_loja_senha"));

  Fixtures::CriarAtualizador(EscritorioEFilialC, Pacotes);
  Fixtures::CriarBancoLoja(
      EscritorioEFilialC, QStringLiteral("disc_escritorio"),
      Loja(1, QStringLiteral("C"), QStringLiteral("ESCRITÓRIO CENTRAL"), QStringLiteral("11222333000181")));
  Fixtures::CriarBancoLoja(
      EscritorioEFilialC, QStringLiteral("disc_filial_c"),
      Loja(3, QStringLiteral("C"), QStringLiteral("FILIAL C"), QStringLiteral("11222333000262")));
}

// The range runs from the DoisBancos address to the EscritorioEFilialC address.
QString Faixa() { return Address(DoisBancos) + QLatin1Char('-') + Address(EscritorioEFilialC); }

QString SenhaPadrao() { return DefaultPassword(); }

// Lists only disc_loja_a, disc_loja_b and disc_escritorio. The SemAtualizador and SenhaDiferente
// databases and disc_filial_c do not appear.
TServidores Esperados() {
  const auto Servidor = [](int Role, const char *Database, TTipoServidor Tipo, qint32 Filial,
                           const QString &Nome, const char *Cnpj) {
    TServidor S;
    S.IP = Address(Role);
    S.Usuario = QStringLiteral("root");
    S.Senha = SenhaPadrao();
    S.Database = QString::fromLatin1(Database);
    S.Tipo = Tipo;
    S.Filial.ID = Filial;
    S.Filial.Nome = Nome;
    S.Filial.CNPJ = QString::fromLatin1(Cnpj);
    return S;
  };
  return {Servidor(DoisBancos, "disc_loja_a", TTipoServidor::tsLoja, 2, QStringLiteral("LOJA A"),
                   "12345678000195"),
          Servidor(DoisBancos, "disc_loja_b", TTipoServidor::tsLoja, 3, QStringLiteral("LOJA B"),
                   "02345678000196"),
          Servidor(EscritorioEFilialC, "disc_escritorio", TTipoServidor::tsEscritorio, 1,
                   QStringLiteral("ESCRITÓRIO CENTRAL"), "11222333000181")};
}

} // namespace DiscoveryServers
