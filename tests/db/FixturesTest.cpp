// The shared database builders give what they promise.
#include "support/Fixtures.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

namespace {

const QString Loja = QStringLiteral("db_fixture_loja");
const QString Atualizador = QStringLiteral("db_fixture_atualizador");

TEST(FixturesTest, StoreDatabaseHasTheIdentificationJoin) {
  Fixtures::BancoLoja L;
  // These values go into the identification row and its branch row, which the join below brings
  // together.
  L.FilialId = 3;
  L.TipoServidor = QStringLiteral("C");
  L.PsiNomest = QStringLiteral("FILIAL ÁGUA");
  // The first password keeps a quote and a backslash literally; the second user passes QVariant()
  // for the last two columns, so its status is NULL.
  L.Usuarios = {Fixtures::LinhaUsuario(7, QStringLiteral("MARIA"), QStringLiteral("s'3\\nha")),
                Fixtures::LinhaUsuario(8, QStringLiteral("JOSE"), QString(), QVariant(), QVariant())};
  L.Terminais = {Fixtures::LinhaTerminal(QStringLiteral("00-11-22-33-44-55"))};
  // A default mail row; its port is checked as "587" further down.
  L.Email = Fixtures::LinhaEmail{};
  Fixtures::CriarBancoLoja(TestServers::Geral, Loja, L);

  TConnectionPtr C = TestServers::Admin(TestServers::Geral, Loja);
  TQueryPtr Q =
      TDatabase::Get(*C, QStringLiteral("SELECT i.filial_id, i.cnpj_servidor, i.tipo_servidor, f.psi_nomest "
                                        "FROM identificacao_servidor i INNER JOIN filial f "
                                        "ON f.filial_id = i.filial_id"));
  ASSERT_EQ(Q->RecordCount(), 1);
  EXPECT_EQ(Q->Field(0).toInt(), 3);
  // No CnpjServidor is set on L, so this is the builder's own default.
  EXPECT_EQ(Q->Field(1).toString(), QStringLiteral("12345678000195"));
  EXPECT_EQ(Q->Field(2).toString(), QStringLiteral("C"));
  EXPECT_EQ(Q->Field(3).toString(), QStringLiteral("FILIAL ÁGUA"));
  EXPECT_EQ(
      TDatabase::GetValue(*C, QStringLiteral("SELECT senha FROM usuario WHERE usuario_id = 7")).toString(),
      QStringLiteral("s'3\\nha"));
  EXPECT_FALSE(
      TDatabase::GetValue(*C, QStringLiteral("SELECT status FROM usuario WHERE usuario_id = 8")).isValid());
  EXPECT_TRUE(
      TDatabase::GetExists(*C, QStringLiteral("select mac_address from identificacao_terminais limit 1;")));
  EXPECT_EQ(TDatabase::GetValue(*C, QStringLiteral("SELECT porta FROM email_notificacao_sistema")).toString(),
            QStringLiteral("587"));
  // The terminal's hardware address is a unique key: a second installation replaces the row.
  TDatabase::ExecuteSql(*C, QStringLiteral("replace into identificacao_terminais (mac_address, pc_name) "
                                           "values (\"00-11-22-33-44-55\", \"OUTRO\")"));
  // The row count stays 1 after the replace, since the replace hits the same hardware address.
  EXPECT_EQ(TDatabase::GetValue(*C, QStringLiteral("SELECT COUNT(*) FROM identificacao_terminais")).toInt(),
            1);
  TestServers::DropDatabase(TestServers::Geral, Loja);
}

TEST(FixturesTest, TablesCanBeLeftOut) {
  Fixtures::BancoLoja L;
  // Both flags off: the terminal table is not created at all, while the identification table is
  // created but left with no row, as the checks below show.
  L.TabelaTerminais = false;
  L.IdentificacaoServidor = false;
  Fixtures::CriarBancoLoja(TestServers::Geral, Loja, L);
  TConnectionPtr C = TestServers::Admin(TestServers::Geral, Loja);
  // The identification table exists but is empty, so GetExists is false instead of throwing.
  EXPECT_FALSE(TDatabase::GetExists(*C, QStringLiteral("SELECT * FROM identificacao_servidor")));
  try {
    // The terminal table was left out, so even GetExists fails with the server's missing-table
    // error.
    TDatabase::GetExists(*C, QStringLiteral("SELECT * FROM identificacao_terminais"));
    FAIL() << "the table exists";
  } catch (const std::exception &E) {
    EXPECT_TRUE(TDatabase::IsTableNotExists(E));
  }
  TestServers::DropDatabase(TestServers::Geral, Loja);
}

// The package's files come back whole when their pieces are joined in parte_id order.
TEST(FixturesTest, PackageFilesAreStoredInPieces) {
  const QByteArray Grande = Fixtures::Bytes(2500, 7);
  // Comum is given a fixed ExecutavelId and goes into both packages.
  Fixtures::ArquivoArmazenado Comum(QStringLiteral("Comum.dll"), "abc");
  Comum.ExecutavelId = 5;
  // Ruim gets a wrong checksum and a header that claims 3 parts, while its one byte is stored as a
  // single piece, so the check below reports "Ruim.bin 3 1 md5".
  Fixtures::ArquivoArmazenado Ruim(QStringLiteral("Ruim.bin"), "x");
  Ruim.Md5 = QStringLiteral("0");
  Ruim.Partes = 3;
  const Fixtures::PacoteArmazenado Antigo(1, 10, {Comum});
  const Fixtures::PacoteArmazenado Novo(
      2, 20,
      {Fixtures::ArquivoArmazenado(QStringLiteral("Caixa.exe"), Grande, 1000),
       Fixtures::ArquivoArmazenado(QStringLiteral("Vazio.txt"), QByteArray()), Ruim, Comum});
  // The old package 1 and the new package 2 are stored together, so the query below must pick the
  // newest released one.
  Fixtures::CriarAtualizador(TestServers::Geral, {Antigo, Novo}, Atualizador);

  TConnectionPtr C = TestServers::Admin(TestServers::Geral, Atualizador);
  EXPECT_EQ(
      TDatabase::GetValue(*C, QStringLiteral("SELECT MAX(pacote_id) FROM pacote WHERE liberado = \"S\""))
          .toInt(),
      2);
  // Only the files of package 2, sorted by file name, so Linhas comes out in alphabetical order.
  TQueryPtr Cab =
      TDatabase::Get(*C, QStringLiteral("SELECT executavel_cab.* FROM executavel_cab JOIN pacote_det "
                                        "ON pacote_det.executavel_id = executavel_cab.executavel_id "
                                        "WHERE pacote_det.pacote_id = 2 ORDER BY nome_arquivo"));
  QStringList Linhas;
  for (; !Cab->Eof(); Cab->Next()) {
    const qint64 Id = Cab->FieldByName(QStringLiteral("executavel_id")).toLongLong();
    // Pieces are joined in parte_id order before the checksum is compared.
    QByteArray Junto;
    TQueryPtr Det = TDatabase::Get(
        *C, QStringLiteral("SELECT binario FROM executavel_det WHERE executavel_id = :id ORDER BY parte_id"),
        {Id});
    for (; !Det->Eof(); Det->Next())
      Junto += Det->Field(0).toByteArray();
    // Each line holds the name, the header's part count, the number of pieces actually stored and
    // "ok" when the checksum of the joined bytes matches the header.
    Linhas << QStringLiteral("%1 %2 %3 %4")
                  .arg(Cab->FieldByName(QStringLiteral("nome_arquivo")).toString())
                  .arg(Cab->FieldByName(QStringLiteral("partes")).toInt())
                  .arg(Det->RecordCount())
                  .arg(Cab->FieldByName(QStringLiteral("md5_executavel")).toString() == Fixtures::Md5(Junto)
                           ? QStringLiteral("ok")
                           : QStringLiteral("md5"));
    if (Cab->FieldByName(QStringLiteral("nome_arquivo")).toString() == QStringLiteral("Caixa.exe")) {
      EXPECT_EQ(Junto, Grande);
    }
  }
  // With a piece size of 1000, Caixa.exe is expected in 3 pieces; the empty file has 0 parts and 0
  // pieces and its checksum still matches.
  EXPECT_EQ(Linhas.join(QLatin1Char('|')).toStdString(),
            "Caixa.exe 3 3 ok|Comum.dll 1 1 ok|Ruim.bin 3 1 md5|Vazio.txt 0 0 ok");
  TestServers::DropDatabase(TestServers::Geral, Atualizador);
}

} // namespace
