// kapsuporte senha-do-dia: the typed password of the day that the wizard accepts on
// that date only.
#include "Lib/ULoginConfigSistemaHelper.h"
#include "support/Programas.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using Programas::TSaida;

TSaida SenhaDoDia(const QStringList &Argumentos) {
  return Programas::Executar(Programas::Caminho(QStringLiteral("kapsuporte")),
                             QStringList({QStringLiteral("senha-do-dia")}) + Argumentos);
}

QDateTime Dia(const QDate &Data) { return QDateTime(Data, QTime(10, 0)); }

TEST(KapsuporteSenhaDoDia, AcceptedOnTheGivenDateOnly) {
  const QDate Data(2024, 2, 29);
  const TSaida S = SenhaDoDia({"--cnpj", "12.345.678/0001-95", "--data", "2024-02-29"});
  ASSERT_EQ(S.Status, 0) << S.Erro.toStdString();
  const QString Digitada = S.Saida.trimmed();
  EXPECT_EQ(Digitada.size(), 22);
  EXPECT_TRUE(S.Erro.isEmpty());
  EXPECT_TRUE(TLoginConfigSistemaHelper::IsSenhaDoDia(QStringLiteral("12345678000195"), Dia(Data), Digitada));
  EXPECT_FALSE(TLoginConfigSistemaHelper::IsSenhaDoDia(QStringLiteral("12345678000195"), Dia(Data.addDays(1)),
                                                       Digitada));
  EXPECT_FALSE(TLoginConfigSistemaHelper::IsSenhaDoDia(QStringLiteral("12345678000195"),
                                                       Dia(Data.addDays(-1)), Digitada));
}

TEST(KapsuporteSenhaDoDia, TodayByDefault) {
  const QDate Antes = QDate::currentDate();
  const TSaida S = SenhaDoDia({"--cnpj", "12345678000195"});
  ASSERT_EQ(S.Status, 0) << S.Erro.toStdString();
  const QString Digitada = S.Saida.trimmed();
  const bool Hoje =
      TLoginConfigSistemaHelper::IsSenhaDoDia(QStringLiteral("12345678000195"), Dia(Antes), Digitada);
  const bool Depois = TLoginConfigSistemaHelper::IsSenhaDoDia(QStringLiteral("12345678000195"),
                                                              Dia(QDate::currentDate()), Digitada);
  EXPECT_TRUE(Hoje || Depois); // the run may cross midnight
}

// The wizard's check uses the tax number's digits only, whatever the layout the store's
// server holds it in: so does the generator. Another count of digits than a CNPJ's
// gives the password such a number has, with a word about it.
TEST(KapsuporteSenhaDoDia, AnyLayoutOfTheDigitsGivesTheirPassword) {
  const QDate Data(2024, 3, 15);
  const struct {
    const char *CNPJ;
    const char *Digitos;
    bool Aviso;
  } Casos[] = {
      {"12.345.678.0001.95", "12345678000195", false},
      {" 12 345 678 / 0001 - 95 ", "12345678000195", false},
      {"CNPJ 12345678/000195", "12345678000195", false},
      {"12.345.678/0001-9", "1234567800019", true},
      {"123456780001950", "123456780001950", true},
  };
  for (const auto &C : Casos) {
    SCOPED_TRACE(C.CNPJ);
    const TSaida S = SenhaDoDia({"--cnpj", QString::fromUtf8(C.CNPJ), "--data", "2024-03-15"});
    ASSERT_EQ(S.Status, 0) << S.Erro.toStdString();
    EXPECT_TRUE(TLoginConfigSistemaHelper::IsSenhaDoDia(QString::fromLatin1(C.Digitos), Dia(Data),
                                                        S.Saida.trimmed()));
    if (C.Aviso)
      EXPECT_EQ(S.Erro,
                QStringLiteral("kapsuporte: aviso: o CNPJ tem %1 dígito(s), não 14; a senha vale para a "
                               "filial cujo CNPJ no servidor tenha esses mesmos dígitos\n")
                    .arg(qstrlen(C.Digitos)));
    else
      EXPECT_EQ(S.Erro, QString());
  }
}

// Wrong usage: LinhaDeComandoTest.cpp, with the other programs.

} // namespace
