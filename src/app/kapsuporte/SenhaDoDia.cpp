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
  static const QRegularExpression Formato(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
  const QDate Data = QDate::fromString(Texto, QStringLiteral("yyyy-MM-dd"));
  if (!Formato.match(Texto).hasMatch() || !Data.isValid())
    throw EUsoIncorreto{QStringLiteral("data inválida (use AAAA-MM-DD): ") + Texto};
  return Data;
}

// Fourteen digits, bare or in the usual form 00.000.000/0000-00. Anything else would
// still give a password (the digits are picked from fixed places), one that no store
// server would ever accept.
QString LerCNPJ(const QString &Texto) {
  static const QRegularExpression Formato(
      QStringLiteral("^([0-9]{14}|[0-9]{2}\\.[0-9]{3}\\.[0-9]{3}/[0-9]{4}-[0-9]{2})$"));
  const QString CNPJ = Texto.trimmed();
  if (CNPJ.isEmpty())
    throw EUsoIncorreto{QStringLiteral("CNPJ em branco")};
  if (!Formato.match(CNPJ).hasMatch())
    throw EUsoIncorreto{
        QStringLiteral("CNPJ inválido (14 dígitos, com ou sem a pontuação 00.000.000/0000-00): ") + Texto};
  return CNPJ;
}

int SenhaDoDia(const TArgumentos &Argumentos) {
  const QString CNPJ = LerCNPJ(*Argumentos.Valor("cnpj"));
  const std::optional<QString> Data = Argumentos.Valor("data");
  Imprimir(TLoginConfigSistemaHelper::GerarSenhaDigitada(CNPJ, Data ? LerData(*Data) : QDate::currentDate()));
  return 0;
}

const TOpcao Opcoes[] = {
    {"cnpj", "CNPJ", "o CNPJ da filial: 14 dígitos, com ou sem a pontuação 00.000.000/0000-00", true},
    {"data", "AAAA-MM-DD", "o dia em que a senha vale (hoje, por padrão)"},
};
const TStatus Status[] = {{0, "a senha do dia, cifrada como se digita no assistente, na saída padrão"}};

} // namespace

const TComando &ComandoSenhaDoDia() {
  static const TComando Comando{
      "senha-do-dia", "mostra a senha do dia cifrada do CNPJ na data", Opcoes, {}, Status, {}, SenhaDoDia};
  return Comando;
}
