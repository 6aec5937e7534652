// Queries, statements and the values they deliver, on both roads to the server: the
// plain text statement and the prepared statement with bound parameters.
#include "Exceptions.h"
#include "Service/Database.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QString Banco = QStringLiteral("db_consulta");

class ConsultaTest : public testing::Test {
protected:
  // Runs once for the whole suite. Row 1 of valores has a value in every column and row 2 has only
  // its id, so all its other columns are NULL. textos is the write target, and its auto-increment
  // id lets each test find its new row through LAST_INSERT_ID.
  static void SetUpTestSuite() {
    TestServers::RecreateDatabase(TestServers::Geral, Banco);
    TConnectionPtr C = TestServers::Admin(TestServers::Geral, Banco);
    TestServers::ExecuteScript(*C, QStringLiteral(R"(
      CREATE TABLE valores (id INT NOT NULL PRIMARY KEY, inteiro INT NULL, grande BIGINT UNSIGNED NULL,
        pequeno TINYINT NULL, decimal_ DECIMAL(10,2) NULL, real_ DOUBLE NULL, texto VARCHAR(60) NULL,
        longo TEXT NULL, data_ DATE NULL, data_hora DATETIME NULL, momento TIMESTAMP NULL DEFAULT NULL,
        bytes VARBINARY(20) NULL, blob_ LONGBLOB NULL);
      INSERT INTO valores VALUES (1, -42, 18446744073709551615, 7, 1234.50, 2.5, 'ação', 'longo',
        '2021-03-25', '2021-03-25 14:05:09', '2021-03-25 14:05:09', x'00FF10', x'DEADBEEF');
      INSERT INTO valores (id) VALUES (2);
      CREATE TABLE textos (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, texto TEXT NULL, bytes LONGBLOB NULL,
        quando DATETIME(3) NULL, dia DATE NULL, numero BIGINT NULL, real_ DOUBLE NULL))"));
  }
  static void TearDownTestSuite() { TestServers::DropDatabase(TestServers::Geral, Banco); }

  // Each test gets a fresh administrator connection, so a test that closes FConn or creates a
  // temporary table leaves nothing behind for the next one.
  void SetUp() override { FConn = TestServers::Admin(TestServers::Geral, Banco); }

  // The first row of Sql, read the plain way (Preparado false) or as a prepared statement.
  TQueryPtr Ler(const QString &Sql, bool Preparado) {
    // The prepared road binds 1 to the statement's marker; the plain road puts the 1 in with
    // QString::arg, so "WHERE id = %1" becomes "WHERE id = 1". Each road therefore needs its own
    // Sql form, with a :name marker or with %1.
    return Preparado ? TDatabase::Get(*FConn, Sql, {1}) : TDatabase::Get(*FConn, Sql.arg(1));
  }

  TConnectionPtr FConn;
};

// Parameterised on the road: each TEST_P below runs once with plain text (false) and once prepared
// (true).
class ValoresTest : public ConsultaTest, public testing::WithParamInterface<bool> {};

TEST_P(ValoresTest, ColumnsArriveWithTheirTypes) {
  const QString Sql = GetParam() ? QStringLiteral("SELECT * FROM valores WHERE id = :id")
                                 : QStringLiteral("SELECT * FROM valores WHERE id = %1");
  TQueryPtr Q = Ler(Sql, GetParam());
  ASSERT_TRUE(Q->Active());
  ASSERT_EQ(Q->RecordCount(), 1);
  // INT and TINYINT columns both arrive as LongLong.
  EXPECT_EQ(Q->FieldByName(QStringLiteral("inteiro")).typeId(), QMetaType::LongLong);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("inteiro")).toLongLong(), -42);
  // Field names are matched without regard to case.
  EXPECT_EQ(Q->FieldByName(QStringLiteral("PEQUENO")).toLongLong(), 7);
  // The largest BIGINT UNSIGNED value does not fit in a qint64, so it is compared as text.
  EXPECT_EQ(Q->FieldByName(QStringLiteral("grande")).toString(), QStringLiteral("18446744073709551615"));
  // DECIMAL arrives as a string that keeps its scale: "1234.50", not 1234.5.
  EXPECT_EQ(Q->FieldByName(QStringLiteral("decimal_")), QVariant(QStringLiteral("1234.50")));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("real_")).toDouble(), 2.5);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("texto")), QVariant(QStringLiteral("ação")));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("longo")), QVariant(QStringLiteral("longo")));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("data_")), QVariant(QDate(2021, 3, 25)));
  const QDateTime Esperada(QDate(2021, 3, 25), QTime(14, 5, 9));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("data_hora")), QVariant(Esperada));
  // TIMESTAMP and DATETIME columns deliver the same QDateTime.
  EXPECT_EQ(Q->FieldByName(QStringLiteral("momento")), QVariant(Esperada));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("bytes")), QVariant(QByteArray::fromHex("00FF10")));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("blob_")), QVariant(QByteArray::fromHex("DEADBEEF")));
  // An unknown field name gives an invalid variant instead of an exception.
  EXPECT_FALSE(Q->FieldByName(QStringLiteral("nao_existe")).isValid());
  // The index is zero-based and also ignores case: texto is the seventh column, so its index is 6.
  EXPECT_EQ(Q->FieldIndex(QStringLiteral("Texto")), 6);
}

TEST_P(ValoresTest, NullIsAnInvalidVariant) {
  // With 1 bound or pasted in, ":id + 1" selects row 2, whose columns other than id are all NULL.
  const QString Sql = GetParam() ? QStringLiteral("SELECT * FROM valores WHERE id = :id + 1")
                                 : QStringLiteral("SELECT * FROM valores WHERE id = %1 + 1");
  TQueryPtr Q = Ler(Sql, GetParam());
  ASSERT_EQ(Q->RecordCount(), 1);
  // The loop starts at 1 to skip id, which holds 2; every other column must be an invalid variant.
  for (int I = 1; I < Q->FieldCount(); ++I)
    EXPECT_FALSE(Q->Field(I).isValid()) << Q->FieldName(I).toStdString();
  // Moving past the only row sets Eof, and Field then gives an invalid variant rather than
  // failing.
  Q->Next();
  EXPECT_TRUE(Q->Eof());
  EXPECT_FALSE(Q->Field(0).isValid());
}

// The names turn false into "Texto" and true into "Preparado" in the test names.
INSTANTIATE_TEST_SUITE_P(Ambos, ValoresTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &I) {
                           return I.param ? "Preparado" : "Texto";
                         });

TEST_F(ConsultaTest, BlankTextOpensNothingAndNeverReachesTheServer) {
  FConn->Close(); // any contact with the server would now fail
  // Null, spaces-only and whitespace-only texts all count as blank.
  for (const QString &Texto : {QString(), QStringLiteral("   "), QStringLiteral("\t\r\n ")}) {
    EXPECT_FALSE(TDatabase::GetValue(*FConn, Texto).isValid());
    EXPECT_FALSE(TDatabase::GetValue(*FConn, Texto, {}).isValid());
    TQueryPtr Q = TDatabase::Get(*FConn, Texto);
    EXPECT_FALSE(Q->Active());
    EXPECT_TRUE(Q->IsEmpty());
    EXPECT_FALSE(TDatabase::GetExists(*FConn, Texto));
  }
  // Proves the connection really is closed, so the blank results above were produced without the
  // server.
  EXPECT_THROW(TDatabase::GetValue(*FConn, QStringLiteral("SELECT 1")), EDAError);
}

TEST_F(ConsultaTest, GetValueAndGetExists) {
  // Surrounding spaces do not make text blank. GetValue gives the first column of the first row:
  // id 1 as a qint64.
  EXPECT_EQ(TDatabase::GetValue(*FConn, QStringLiteral("  SELECT id, texto FROM valores ORDER BY id  ")),
            QVariant(qint64(1)));
  // No rows and a NULL value both give an invalid variant, so a caller cannot tell the two apart
  // from the result.
  EXPECT_FALSE(TDatabase::GetValue(*FConn, QStringLiteral("SELECT id FROM valores WHERE id = 0")).isValid());
  EXPECT_FALSE(
      TDatabase::GetValue(*FConn, QStringLiteral("SELECT texto FROM valores WHERE id = 2")).isValid());
  EXPECT_EQ(TDatabase::GetValue(*FConn, QStringLiteral("SELECT texto FROM valores WHERE id = :id"), {1}),
            QVariant(QStringLiteral("ação")));
  EXPECT_FALSE(TDatabase::GetExists(*FConn, QStringLiteral("SELECT id FROM valores WHERE id = 0")));
  EXPECT_TRUE(TDatabase::GetExists(*FConn, QStringLiteral("SELECT id FROM valores WHERE id = 2")));
  // GetExists is true when the statement returns at least one row, so SHOW statements work with it
  // as well.
  EXPECT_TRUE(TDatabase::GetExists(*FConn, QStringLiteral("SHOW TABLES LIKE \"valores\"")));
  EXPECT_FALSE(TDatabase::GetExists(*FConn, QStringLiteral("SHOW TABLES LIKE \"nenhuma\"")));
}

TEST_F(ConsultaTest, QueryWalksItsRows) {
  TQueryPtr Q = TDatabase::Get(*FConn, QStringLiteral("SELECT id FROM valores ORDER BY id DESC"));
  QList<qint64> Ids;
  for (; !Q->Eof(); Q->Next())
    Ids << Q->Field(0).toLongLong();
  EXPECT_EQ(Ids, (QList<qint64>{2, 1}));
  // First rewinds to the first row in the DESC order, which is id 2.
  Q->First();
  EXPECT_EQ(Q->Field(0).toLongLong(), 2);
  Q->Close();
  EXPECT_FALSE(Q->Active());
}

TEST_F(ConsultaTest, ServerErrorsCarryTheirNumber) {
  try {
    TDatabase::Get(*FConn, QStringLiteral("SELECT * FROM nao_existe"));
    FAIL() << "no error";
  } catch (const std::exception &E) {
    EXPECT_TRUE(TDatabase::IsTableNotExists(E));
    // The prepared road raises the same class with the server's number.
    EXPECT_EQ(ExceptionClassName(E), QStringLiteral("EDAError"));
  }
  try {
    TDatabase::ExecuteSql(*FConn, QStringLiteral("UPDATE nao_existe SET a = :a"), {1});
    FAIL() << "no error";
  } catch (const EDAError &E) {
    EXPECT_EQ(E.ErrorCode(), 1146);
  }
  try {
    TDatabase::GetValue(*FConn, QStringLiteral("SELEC 1"));
    FAIL() << "no error";
  } catch (const EDAError &E) {
    // A syntax error carries 1064 and is not taken for a missing table.
    EXPECT_EQ(E.ErrorCode(), 1064);
    EXPECT_FALSE(TDatabase::IsTableNotExists(E));
  }
  // The connection stays usable after an error.
  EXPECT_EQ(TDatabase::GetValue(*FConn, QStringLiteral("SELECT 5")).toLongLong(), 5);
}

TEST_F(ConsultaTest, TableNotExistsOnlyForTheLibraryError) {
  // IsTableNotExists decides by type and number only: EDAError with 1146 is true, while a
  // table-missing message with another number, a std::runtime_error mentioning 1146 and an
  // EConvertError are all false.
  EXPECT_TRUE(TDatabase::IsTableNotExists(EDAError(1146, QStringLiteral("x"))));
  EXPECT_FALSE(TDatabase::IsTableNotExists(EDAError(1049, QStringLiteral("Table 'a.b' doesn't exist"))));
  EXPECT_FALSE(TDatabase::IsTableNotExists(std::runtime_error("Table 'a.b' doesn't exist (1146)")));
  EXPECT_FALSE(TDatabase::IsTableNotExists(EConvertError(QStringLiteral("1146"))));
}

TEST_F(ConsultaTest, ExecuteSqlGivesTheAffectedRows) {
  // A temporary table exists only on this connection and goes away with it.
  TDatabase::ExecuteSql(*FConn, QStringLiteral("CREATE TEMPORARY TABLE t (a INT)"));
  EXPECT_EQ(TDatabase::ExecuteSql(*FConn, QStringLiteral("INSERT INTO t VALUES (1), (2), (3)")), 3);
  // Values bind in the markers' order, d = 10 and m = 1; rows 2 and 3 pass "a > 1", so 2 rows are
  // affected.
  EXPECT_EQ(TDatabase::ExecuteSql(*FConn, QStringLiteral("UPDATE t SET a = a + :d WHERE a > :m"), {10, 1}),
            2);
  // A statement that matches nothing gives 0, not an error.
  EXPECT_EQ(TDatabase::ExecuteSql(*FConn, QStringLiteral("DELETE FROM t WHERE a = 99")), 0);
}

// Texts that would break a pasted statement are stored and read back unchanged.
TEST_F(ConsultaTest, ParametersAreBoundNotPasted) {
  // Quotes, backslashes, accented letters, a character that needs four bytes in UTF-8,
  // statement-like text, marker-like text and a null QString must all reach the column unchanged.
  const QStringList Textos{QStringLiteral("O'Brien \"aspas\" `crase`"),
                           QStringLiteral("barra \\ invertida \\' e \\\\"),
                           QStringLiteral("ação, coração, ÇÃÕ — €"),
                           QStringLiteral("emoji 😀 fora do BMP"),
                           QStringLiteral("'); DROP TABLE textos; --"),
                           QStringLiteral(":nome e ? e %s"),
                           QString()};
  for (const QString &T : Textos) {
    TDatabase::ExecuteSql(*FConn, QStringLiteral("INSERT INTO textos (texto) VALUES (:texto)"), {T});
    // The new row's id is read back on the same connection and then bound as the parameter of the
    // second query.
    const QVariant Lido =
        TDatabase::GetValue(*FConn, QStringLiteral("SELECT texto FROM textos WHERE id = :id"),
                            {TDatabase::GetValue(*FConn, QStringLiteral("SELECT LAST_INSERT_ID()"))});
    EXPECT_EQ(Lido.toString(), T);
    EXPECT_TRUE(Lido.isValid()) << "an empty text is not NULL";
    // Comparing through a bound parameter must match exactly the one row just written.
    EXPECT_EQ(TDatabase::GetValue(*FConn, QStringLiteral("SELECT COUNT(*) FROM textos WHERE texto = :t"), {T})
                  .toLongLong(),
              1);
  }
}

TEST_F(ConsultaTest, MarkersInsideQuotesAndCommentsAreText) {
  // Markers inside single quotes, double quotes, block comments and line comments are left as
  // text; only :sim takes the one value, so one value is the right count here.
  const QVariant V = TDatabase::GetValue(
      *FConn, QStringLiteral("SELECT CONCAT(':nao', \":nem\", /* :coment */ :sim) -- :fim"),
      {QStringLiteral("!")});
  EXPECT_EQ(V.toString(), QStringLiteral(":nao:nem!"));
}

TEST_F(ConsultaTest, NullDateTimeAndNumbersAsParameters) {
  // quando is DATETIME(3), so the 123 milliseconds must survive the round trip.
  const QDateTime Quando(QDate(2022, 12, 31), QTime(23, 59, 58, 123));
  TDatabase::ExecuteSql(
      *FConn,
      QStringLiteral("INSERT INTO textos (texto, bytes, quando, dia, numero, real_) "
                     "VALUES (:t, :b, :q, :d, :n, :r)"),
      {QVariant(), QVariant(), Quando, QDate(1999, 1, 2), qint64(9007199254740993LL), 0.25});
  TQueryPtr Q = TDatabase::Get(*FConn, QStringLiteral("SELECT * FROM textos WHERE id = LAST_INSERT_ID()"));
  ASSERT_EQ(Q->RecordCount(), 1);
  EXPECT_FALSE(Q->FieldByName(QStringLiteral("texto")).isValid());
  EXPECT_FALSE(Q->FieldByName(QStringLiteral("bytes")).isValid());
  EXPECT_EQ(Q->FieldByName(QStringLiteral("quando")), QVariant(Quando));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("dia")), QVariant(QDate(1999, 1, 2)));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("numero")).toLongLong(), 9007199254740993LL);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("real_")).toDouble(), 0.25);
}

TEST_F(ConsultaTest, BinaryValuesSurviveWhole) {
  // Six bytes including NUL, 0xFF and both quote kinds; the explicit length keeps the NUL from
  // ending the array.
  QByteArray Pequeno("\0\x01\xff'\\\"", 6);
  // One MiB filled by a formula; because 131 is odd, every byte value from 0 to 255 appears in
  // each run of 256 bytes.
  QByteArray Grande(1024 * 1024, Qt::Uninitialized);
  for (int I = 0; I < Grande.size(); ++I)
    Grande[I] = char((I * 131 + 7) & 0xFF);
  // QByteArray("") is empty but not null, and must come back as an empty byte array, not as NULL
  // or text.
  for (const QByteArray &B : {Pequeno, Grande, QByteArray("")}) {
    TDatabase::ExecuteSql(*FConn, QStringLiteral("INSERT INTO textos (bytes) VALUES (:b)"), {B});
    const QVariant Id = TDatabase::GetValue(*FConn, QStringLiteral("SELECT LAST_INSERT_ID()"));
    // The same row is read on both roads, and each road must give QByteArray with the exact bytes.
    const QVariant Texto = TDatabase::GetValue(
        *FConn, QStringLiteral("SELECT bytes FROM textos WHERE id = %1").arg(Id.toLongLong()));
    const QVariant Preparado =
        TDatabase::GetValue(*FConn, QStringLiteral("SELECT bytes FROM textos WHERE id = :id"), {Id});
    EXPECT_EQ(Texto.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(Texto.toByteArray(), B);
    EXPECT_EQ(Preparado.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(Preparado.toByteArray(), B);
  }
}

TEST_F(ConsultaTest, WrongNumberOfValuesIsAnError) {
  // Too few or too many values for the markers is an EDAError.
  EXPECT_THROW(TDatabase::GetValue(*FConn, QStringLiteral("SELECT :a, :b"), {1}), EDAError);
  EXPECT_THROW(TDatabase::GetValue(*FConn, QStringLiteral("SELECT :a"), {1, 2}), EDAError);
  // Each marker occurrence takes the next value in order, even when the name repeats: ":a + :a"
  // with {1, 2} gives 1 + 2 = 3.
  EXPECT_EQ(TDatabase::GetValue(*FConn, QStringLiteral("SELECT :a + :a"), {1, 2}).toLongLong(), 3);
}

} // namespace
