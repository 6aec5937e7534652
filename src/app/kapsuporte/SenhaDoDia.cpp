// kapsuporte senha-do-dia --cnpj CNPJ [--data AAAA-MM-DD]: prints the password of the
// day of that tax number in the form the support person types into the wizard
// (enciphered with the daily-password key). Valid on that date only; today by default.
#include "Argumentos.h"
#include "Comandos.h"
#include "Lib/ULoginConfigSistemaHelper.h"

#include <QDate>
#include <QRegularExpression>

namespace {

struct TArgumentosSenhaDoDia {
  QString CNPJ;
  QDate Data = QDate::currentDate();
};

QDate LerData(const QString &Texto) {
  static const QRegularExpression Formato(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  const QDate Data = QDate::fromString(Texto, QStringLiteral("yyyy-MM-dd"));
  if (!Formato.match(Texto).hasMatch() || !Data.isValid())
    throw EUsoIncorreto{QStringLiteral("data inválida (use AAAA-MM-DD): ") + Texto};
  return Data;
}

TArgumentosSenhaDoDia LerArgumentos(const QStringList &Argumentos) {
  TArgumentosSenhaDoDia Lidos;
  bool TemCNPJ = false;
  for (qsizetype I = 0; I < Argumentos.size(); ++I) {
    const QString &Opcao = Argumentos.at(I);
    if (Opcao != QLatin1String("--cnpj") && Opcao != QLatin1String("--data"))
      throw EUsoIncorreto{QStringLiteral("argumento inesperado: ") + Opcao};
    if (I + 1 >= Argumentos.size())
      throw EUsoIncorreto{Opcao + QStringLiteral(" sem valor")};
    const QString &Valor = Argumentos.at(++I);
    if (Opcao == QLatin1String("--data")) {
      Lidos.Data = LerData(Valor);
    } else {
      Lidos.CNPJ = Valor;
      TemCNPJ = true;
    }
  }
  if (!TemCNPJ)
    throw EUsoIncorreto{QStringLiteral("falta --cnpj")};
  if (Lidos.CNPJ.trimmed().isEmpty())
    throw EUsoIncorreto{QStringLiteral("CNPJ em branco")};
  return Lidos;
}

} // namespace

int SenhaDoDia(const QStringList &Argumentos) {
  const TArgumentosSenhaDoDia Lidos = LerArgumentos(Argumentos);
  Imprimir(TLoginConfigSistemaHelper::GerarSenhaDigitada(Lidos.CNPJ, Lidos.Data));
  return 0;
}
