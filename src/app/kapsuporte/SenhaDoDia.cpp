// kapsuporte senha-do-dia --cnpj CNPJ [--data AAAA-MM-DD]: prints the password of the
// day of that tax number in the form the support person types into the wizard
// (enciphered with the daily-password key). Valid on that date only; today by default.
#include "Comandos.h"
#include "Comum/Saida.h"
#include "Lib/ULoginConfigSistemaHelper.h"

#include <QDate>
#include <QRegularExpression>

namespace {

QDate LerData(const QString &Texto) {
  static const QRegularExpression Formato(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  const QDate Data = QDate::fromString(Texto, QStringLiteral("yyyy-MM-dd"));
  if (!Formato.match(Texto).hasMatch() || !Data.isValid())
    throw EUsoIncorreto{QStringLiteral("data inválida (use AAAA-MM-DD): ") + Texto};
  return Data;
}

int SenhaDoDia(const TArgumentos &Argumentos) {
  const QString CNPJ = *Argumentos.Valor("cnpj");
  if (CNPJ.trimmed().isEmpty())
    throw EUsoIncorreto{QStringLiteral("CNPJ em branco")};
  const std::optional<QString> Data = Argumentos.Valor("data");
  Imprimir(TLoginConfigSistemaHelper::GerarSenhaDigitada(CNPJ, Data ? LerData(*Data) : QDate::currentDate()));
  return 0;
}

const TOpcao Opcoes[] = {
    {"cnpj", "CNPJ", "o CNPJ da filial", true},
    {"data", "AAAA-MM-DD", "o dia em que a senha vale (hoje, por padrão)"},
};
const TStatus Status[] = {{0, "a senha do dia, cifrada como se digita no assistente, na saída padrão"}};

} // namespace

const TComando &ComandoSenhaDoDia() {
  static const TComando Comando{
      "senha-do-dia", "mostra a senha do dia cifrada do CNPJ na data", Opcoes, {}, Status, {}, SenhaDoDia};
  return Comando;
}
