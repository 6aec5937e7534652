#include "Lib/ULoginConfigSistemaHelper.h"

#include "Formatos/Crypt.h"

#include <array>
#include <exception>

namespace {

// Where each character of the plain password comes from.
enum class TOrigemDigito { CNPJ, Data, Preenchimento };

struct TPosicaoSenhaDoDia {
  TOrigemDigito Origem;
  int Posicao; // 1-based, in the digits of the tax number or in the "yyyy-mm-dd" text
};

// Four digits of the tax number, both day digits, one month digit, two year digits and
// the filler in seventh place. The date text is "yyyy-mm-dd": year 1-4, month 6-7,
// day 9-10.
constexpr std::array<TPosicaoSenhaDoDia, 10> TabelaSenhaDoDia{{
    {TOrigemDigito::CNPJ, 2},
    {TOrigemDigito::Data, 10},
    {TOrigemDigito::CNPJ, 5},
    {TOrigemDigito::Data, 4},
    {TOrigemDigito::Data, 7},
    {TOrigemDigito::CNPJ, 9},
    {TOrigemDigito::Preenchimento, 0},
    {TOrigemDigito::Data, 9},
    {TOrigemDigito::CNPJ, 13},
    {TOrigemDigito::Data, 3},
}};

constexpr char DigitoPreenchimento = '4';

// The character at a 1-based position, or nothing beyond the end.
QString CaractereEm(const QString &Texto, int Posicao) {
  return Posicao >= 1 && Posicao <= Texto.size() ? QString(Texto.at(Posicao - 1)) : QString();
}

} // namespace

QString TLoginConfigSistemaHelper::GetSenhaDoDia(const QString &CNPJ, const QDateTime &DataAtual) {
  QString Resultado;
  if (CNPJ.trimmed().isEmpty())
    return Resultado;
  const QString Data = DataAtual.date().toString(QStringLiteral("yyyy-MM-dd"));
  const QString Digitos = SoNumero(CNPJ);
  for (const TPosicaoSenhaDoDia &P : TabelaSenhaDoDia) {
    switch (P.Origem) {
    case TOrigemDigito::CNPJ:
      Resultado += CaractereEm(Digitos, P.Posicao);
      break;
    case TOrigemDigito::Data:
      Resultado += CaractereEm(Data, P.Posicao);
      break;
    case TOrigemDigito::Preenchimento:
      Resultado += GetValorRandomico();
      break;
    }
  }
  return Resultado;
}

bool TLoginConfigSistemaHelper::IsSenhaDoDia(const QString &ACNPJ, const QDateTime &ADataServidor,
                                             const QString &ADigitado) {
  try {
    if (ACNPJ.trimmed().isEmpty())
      return false;
    const QString Esperada = GetSenhaDoDia(ACNPJ, ADataServidor);
    if (Esperada.trimmed().isEmpty())
      return false;
    if (ADigitado.trimmed().isEmpty())
      return false;
    const QString Decifrada = Crypt(QStringLiteral("D"), ADigitado.trimmed(), ChaveSenhaDoDia());
    return GetSenhaFinal(Decifrada) == GetSenhaFinal(Esperada);
  } catch (const std::exception &) {
    return false;
  }
}

QString TLoginConfigSistemaHelper::GetSenhaFinal(const QString &Value) {
  return Value.left(6) + Value.mid(7, 3);
}

QString TLoginConfigSistemaHelper::SoNumero(const QString &txt) {
  QString Resultado;
  for (const QChar C : txt)
    if (C >= QLatin1Char('0') && C <= QLatin1Char('9'))
      Resultado += C;
  return Resultado;
}

QString TLoginConfigSistemaHelper::GetValorRandomico() { return QString(QLatin1Char(DigitoPreenchimento)); }

QString TLoginConfigSistemaHelper::Crypt(const QString &Action, const QString &Src, const QString &Key) {
  return ::Crypt(Action, Src, Key);
}

QString TLoginConfigSistemaHelper::GerarSenhaDigitada(const QString &CNPJ, const QDate &Data) {
  const QString Plana = GetSenhaDoDia(CNPJ, QDateTime(Data, QTime(0, 0)));
  return Plana.isEmpty() ? QString() : Crypt(QStringLiteral("E"), Plana, ChaveSenhaDoDia());
}
