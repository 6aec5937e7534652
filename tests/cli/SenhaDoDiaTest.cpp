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

// Wrong usage: LinhaDeComandoTest.cpp, with the other programs.

} // namespace
