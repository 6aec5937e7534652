// The installation log: the table made on the first save, exactly as the retail system
// reads it, and one row per save.
#include "Types/InstallLog.h"
#include "Exceptions.h"
#include "Service/Database.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

namespace {

// Database name shared by every test in this file; SetUp recreates it and TearDown drops it, so
// each test starts with no log table and leaves nothing behind.
const QString Banco = QStringLiteral("db_install_log");

// Each test gets a freshly recreated database on the Geral server and an admin connection to it in
// FConn, which the helpers below query.
class InstallLogTest : public testing::Test {
protected:
  void SetUp() override {
    TestServers::RecreateDatabase(TestServers::Geral, Banco);
    FConn = TestServers::Admin(TestServers::Geral, Banco);
  }
  void TearDown() override {
    // The connection is released before the database is dropped, so the drop does not run while
    // this fixture still holds a session on it.
    FConn.reset();
    TestServers::DropDatabase(TestServers::Geral, Banco);
  }

  // Every field is set to a fixed value except the two the parameterized cases vary. The user name
  // carries an apostrophe and accented letters, so reading it back unchanged shows that quoting
  // and encoding survive the save.
  static IInstallLogPtr Registro(bool Tolv, const QString &Flags) {
    IInstallLogPtr L = TInstallLog::New();
    L->SetFilialId(4);
    L->SetUsuarioId(77);
    L->SetUsuarioNome(QStringLiteral("José D'Ávila"));
    L->SetUsuarioTolv(Tolv);
    L->SetComputador(QStringLiteral("CAIXA-01"));
    L->SetDataHora(QDateTime(QDate(2021, 3, 25), QTime(14, 5, 9)));
    L->SetTipoInstalacao(QStringLiteral("E"));
    L->SetFlags(Flags);
    return L;
  }

  // One line per column: name|type|nullable|default|extra.
  QString Colunas() {
    // Column metadata of the log table, read in ordinal order. A NULL metadata value arrives as an
    // invalid QVariant and is written "<null>", so log_id's missing default is told apart from the
    // defaults the server reports as the text NULL.
    TQueryPtr Q = TDatabase::Get(*FConn,
                                 QStringLiteral("SELECT COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, "
                                                "COLUMN_DEFAULT, EXTRA FROM information_schema.COLUMNS "
                                                "WHERE TABLE_SCHEMA = :b AND TABLE_NAME = :t "
                                                "ORDER BY ORDINAL_POSITION"),
                                 {Banco, QStringLiteral("didizuruvi_vidaveve_log")});
    QStringList Linhas;
    for (; !Q->Eof(); Q->Next()) {
      QStringList Campos;
      for (int I = 0; I < Q->FieldCount(); ++I)
        Campos << (Q->Field(I).isValid() ? Q->Field(I).toString() : QStringLiteral("<null>"));
      Linhas << Campos.join(QLatin1Char('|'));
    }
    return Linhas.join(QLatin1Char('\n'));
  }

  // One line per index: name(column, column).
  QString Indices() {
    // Index rows are grouped by index name with columns in key order. MIN(NON_UNIQUE) is 0 only
    // when the index is unique, which adds " unique". For example, a primary key over filial_id
    // then log_id yields "PRIMARY(filial_id, log_id) unique".
    TQueryPtr Q = TDatabase::Get(*FConn,
                                 QStringLiteral("SELECT INDEX_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY "
                                                "SEQ_IN_INDEX SEPARATOR ', '), MIN(NON_UNIQUE) FROM "
                                                "information_schema.STATISTICS WHERE TABLE_SCHEMA = :b AND "
                                                "TABLE_NAME = :t GROUP BY INDEX_NAME ORDER BY INDEX_NAME"),
                                 {Banco, QStringLiteral("didizuruvi_vidaveve_log")});
    QStringList Linhas;
    for (; !Q->Eof(); Q->Next())
      Linhas << QStringLiteral("%1(%2)%3")
                    .arg(Q->Field(0).toString(), Q->Field(1).toString(),
                         Q->Field(2).toInt() ? QString() : QStringLiteral(" unique"));
    return Linhas.join(QLatin1Char('\n'));
  }

  TConnectionPtr FConn;
};

TEST_F(InstallLogTest, FirstSaveCreatesTheTableThenWritesTheRow) {
  IInstallLogPtr L = Registro(true, QStringLiteral("BCR"));
  TDatabase::SaveLog(*FConn, *L);

  // The whole schema is compared as one string, so any added, dropped, reordered or retyped column
  // fails. log_id auto-increments but is second in the primary key; MySQL requires an
  // auto-increment column to lead some index, which idx_log_id provides.
  EXPECT_EQ(Colunas().toStdString(), "filial_id|int(11)|NO|0|\n"
                                     "log_id|bigint(20)|NO|<null>|auto_increment\n"
                                     "usuario_id|int(11)|YES|0|\n"
                                     "usuario_nome|varchar(60)|YES|NULL|\n"
                                     "usuario_tolv|char(1)|YES|'N'|\n"
                                     "computador|varchar(50)|YES|NULL|\n"
                                     "data_hora|datetime|YES|NULL|\n"
                                     "tipo_instalacao|char(1)|YES|'L'|\n"
                                     "flags_instalacao|varchar(10)|YES|'BCR'|");
  EXPECT_EQ(Indices().toStdString(), "idx_log_id(log_id, filial_id)\n"
                                     "PRIMARY(filial_id, log_id) unique");

  TQueryPtr Q = TDatabase::Get(*FConn, QStringLiteral("SELECT * FROM didizuruvi_vidaveve_log"));
  // One save writes exactly one row.
  ASSERT_EQ(Q->RecordCount(), 1);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("filial_id")).toInt(), 4);
  // SaveLog writes the generated log_id back into the record, so the object and the stored row
  // carry the same positive id.
  EXPECT_EQ(Q->FieldByName(QStringLiteral("log_id")).toInt(), L->GetLogId());
  EXPECT_GT(L->GetLogId(), 0);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("usuario_id")).toInt(), 77);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("usuario_nome")).toString(), QStringLiteral("José D'Ávila"));
  // The boolean is stored as a character: true becomes 'S', and the cases below show false
  // becoming 'N'.
  EXPECT_EQ(Q->FieldByName(QStringLiteral("usuario_tolv")).toString(), QStringLiteral("S"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("computador")).toString(), QStringLiteral("CAIXA-01"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("data_hora")).toDateTime(), L->GetDataHora());
  EXPECT_EQ(Q->FieldByName(QStringLiteral("tipo_instalacao")).toString(), QStringLiteral("E"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("flags_instalacao")).toString(), QStringLiteral("BCR"));
}

// A table that already exists is never created again: one whose shape differs (an
// extra column) still receives the rows, where a CREATE TABLE would fail.
TEST_F(InstallLogTest, LaterSavesOnlyInsert) {
  TDatabase::CreateTableLog(*FConn);
  TDatabase::ExecuteSql(*FConn,
                        QStringLiteral("ALTER TABLE didizuruvi_vidaveve_log ADD COLUMN extra INT NULL"));
  // The table already exists, so a second CreateTableLog raises EDAError. The saves below can only
  // succeed if SaveLog skips creation when the table is present.
  EXPECT_THROW(TDatabase::CreateTableLog(*FConn), EDAError);

  IInstallLogPtr Primeiro = Registro(false, QStringLiteral("C"));
  IInstallLogPtr Segundo = Registro(false, QStringLiteral("BR"));
  TDatabase::SaveLog(*FConn, *Primeiro);
  TDatabase::SaveLog(*FConn, *Segundo);
  // Ids grow from one save to the next.
  EXPECT_GT(Segundo->GetLogId(), Primeiro->GetLogId());
  EXPECT_EQ(
      TDatabase::GetValue(*FConn, QStringLiteral("SELECT COUNT(*) FROM didizuruvi_vidaveve_log")).toInt(), 2);
  // The added column is still last, so the saves neither dropped nor rebuilt the table.
  EXPECT_TRUE(Colunas().endsWith(QStringLiteral("extra|int(11)|YES|NULL|")));
}

// One parameter set: the flag passed to Registro, the flags text to save, and the character
// expected in usuario_tolv.
struct CasoLog {
  bool Tolv;
  const char *Flags;
  const char *TolvGravado;
};
// gtest prints each parameter through this overload. TolvGravado is left out because it follows
// from Tolv.
void PrintTo(const CasoLog &C, std::ostream *Os) { *Os << C.Tolv << " \"" << C.Flags << '"'; }

class InstallLogCasosTest : public InstallLogTest, public testing::WithParamInterface<CasoLog> {};

TEST_P(InstallLogCasosTest, TeamFlagAndTerminalKinds) {
  const CasoLog &C = GetParam();
  IInstallLogPtr L = Registro(C.Tolv, QString::fromLatin1(C.Flags));
  TDatabase::SaveLog(*FConn, *L);
  // The row is selected by the id that SaveLog returned on the record.
  TQueryPtr Q = TDatabase::Get(*FConn,
                               QStringLiteral("SELECT usuario_tolv, flags_instalacao FROM "
                                              "didizuruvi_vidaveve_log WHERE log_id = :id"),
                               {L->GetLogId()});
  ASSERT_EQ(Q->RecordCount(), 1);
  EXPECT_EQ(Q->Field(0).toString().toStdString(), C.TolvGravado);
  // Flags are stored verbatim, including the empty string of the last case.
  EXPECT_EQ(Q->Field(1).toString().toStdString(), C.Flags);
}

INSTANTIATE_TEST_SUITE_P(Casos, InstallLogCasosTest,
                         testing::Values(CasoLog{true, "BCR", "S"}, CasoLog{false, "C", "N"},
                                         CasoLog{false, "BR", "N"}, CasoLog{true, "", "S"}));

// A record on which no setter was called.
TEST_F(InstallLogTest, EmptyRecordIsSavedWithEmptyTextsAndNoDate) {
  IInstallLogPtr L = TInstallLog::New();
  TDatabase::SaveLog(*FConn, *L);
  TQueryPtr Q = TDatabase::Get(*FConn, QStringLiteral("SELECT usuario_nome, data_hora, flags_instalacao FROM "
                                                      "didizuruvi_vidaveve_log"));
  ASSERT_EQ(Q->RecordCount(), 1);
  // Unset texts come back as empty strings rather than NULL, while the unset date comes back NULL,
  // as an invalid QVariant.
  EXPECT_EQ(Q->Field(0), QVariant(QString()));
  EXPECT_FALSE(Q->Field(1).isValid());
  EXPECT_EQ(Q->Field(2), QVariant(QString()));
}

} // namespace
