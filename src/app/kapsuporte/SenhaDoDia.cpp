// kapsuporte senha-do-dia --cnpj CNPJ [--data AAAA-MM-DD]: prints the password of the
// day of that tax number in the form the support person types into the wizard
// (enciphered with the daily-password key). Valid on that date only; today by default.
#include "Comandos.h"
#include "Comum/Saida.h"
#include "Lib/ULoginConfigSistemaHelper.h"

#include <QDate>
#include <QRegularExpression>

namespace {

constexpr qsizetype DigitosCNPJ = 14;

QDate LerData(const QString &Texto) {
  static const QRegularExpression Formato(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
  const QDate Data = QDate::fromString(Texto, QStringLiteral("yyyy-MM-dd"));
  if (!Formato.match(Texto).hasMatch() || !Data.isValid())
    throw EUsoIncorreto{QStringLiteral("data inválida (use AAAA-MM-DD): ") + Texto};
  return Data;
}

// The password depends on the tax number's digits only, the way the wizard checks it
// against the number the store's server holds, whatever its layout there: any layout
// is taken. A text without a digit 0-9 would give a password of the date alone.
// Another count than a CNPJ's 14 gives a password too (it is what the wizard accepts
// for a server that holds such a number), with a word about it.
QString LerCNPJ(const QString &Texto) {
  const QString CNPJ = Texto.trimmed();
  if (CNPJ.isEmpty())
    throw EUsoIncorreto{QStringLiteral("CNPJ em branco")};
  const qsizetype Digitos = TLoginConfigSistemaHelper::SoNumero(CNPJ).size();
  if (Digitos == 0)
    throw EUsoIncorreto{QStringLiteral("CNPJ sem dígitos (0-9): ") + Texto};
  if (Digitos != DigitosCNPJ)
    ImprimirDiagnostico(QStringLiteral("aviso: o CNPJ tem %1 dígito(s), não %2; a senha vale para a filial "
                                       "cujo CNPJ no servidor tenha esses mesmos dígitos")
                            .arg(Digitos)
                            .arg(DigitosCNPJ));
  return CNPJ;
}

int SenhaDoDia(const TArgumentos &Argumentos) {
  const QString CNPJ = LerCNPJ(*Argumentos.Valor("cnpj"));
  const std::optional<QString> Data = Argumentos.Valor("data");
  Imprimir(TLoginConfigSistemaHelper::GerarSenhaDigitada(CNPJ, Data ? LerData(*Data) : QDate::currentDate()));
  return 0;
}

const TOpcao Opcoes[] = {
    {"cnpj", "CNPJ", "o CNPJ da filial, em qualquer forma (só os dígitos contam): 00.000.000/0000-00", true},
    {"data", "AAAA-MM-DD", "o dia em que a senha vale (hoje, por padrão)"},
};
const TStatus Status[] = {{0, "a senha do dia, cifrada como se digita no assistente, na saída padrão"}};

} // namespace

const TComando &ComandoSenhaDoDia() {
  static const TComando Comando{
      "senha-do-dia", "mostra a senha do dia cifrada do CNPJ na data", Opcoes, {}, Status, {}, SenhaDoDia};
  return Comando;
}
