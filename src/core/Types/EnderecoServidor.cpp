/*
 * Reads "host[:port]" text into a checked host and port. TentarLer trims the text, splits it at
 * the first colon, checks the host and then the port, and fills Motivo with the first reason
 * found. Ler wraps TentarLer and raises that reason as EEnderecoServidorInvalido.
 */
#include "Types/EnderecoServidor.h"

namespace {

// 1 to 65535 written in the digits 0-9 and nothing else; leading zeros do no harm.
std::optional<quint16> LerPorta(QStringView Texto) {
  if (Texto.isEmpty())
    return std::nullopt;
  int Valor = 0;
  for (const QChar C : Texto) {
    if (C < QLatin1Char('0') || C > QLatin1Char('9'))
      return std::nullopt;
    // The check after each digit keeps Valor from overflowing, however many digits come; leading
    // zeros keep it at 0 until a nonzero digit, so "0080" gives 80.
    Valor = Valor * 10 + (C.unicode() - '0');
    if (Valor > 65535)
      return std::nullopt;
  }
  // All zeros, such as "000", end here.
  if (Valor < 1)
    return std::nullopt;
  return quint16(Valor);
}

// A blank or a control character never belongs to a host name: such a text would only
// cost a name lookup that cannot succeed.
bool HostAceitavel(QStringView Host) {
  for (const QChar C : Host) {
    if (C.isSpace() || C.category() == QChar::Other_Control || C.category() == QChar::Other_Format)
      return false;
  }
  return true;
}

} // namespace

EEnderecoServidorInvalido::EEnderecoServidorInvalido(QString Texto, QString Motivo)
    : EDAError(CodigoHostIncorreto, std::move(Motivo)), FTexto(std::move(Texto)) {}

std::optional<TEnderecoServidor> TEnderecoServidor::TentarLer(const QString &Texto, QString &Motivo) {
  Motivo.clear();
  const QString Valor = Texto.trimmed();
  // Only the first colon splits: "h:1:2" hands "1:2" to LerPorta, which refuses the second colon
  // as a non-digit.
  const qsizetype DoisPontos = Valor.indexOf(QLatin1Char(':'));
  const QStringView Host = QStringView(Valor).left(DoisPontos < 0 ? Valor.size() : DoisPontos);
  // With no colon the port stays PortaPadrao; a trailing colon hands LerPorta an empty text, which
  // fails.
  std::optional<quint16> NumeroPorta = PortaPadrao;
  if (DoisPontos >= 0)
    NumeroPorta = LerPorta(QStringView(Valor).mid(DoisPontos + 1));
  // The host is checked before the port, so ":abc" reports the missing host.
  if (Host.isEmpty())
    Motivo = QStringLiteral("falta o nome ou IP do servidor");
  else if (!HostAceitavel(Host))
    Motivo = QStringLiteral("o nome ou IP do servidor não pode ter espaços nem caracteres de controle");
  else if (!NumeroPorta)
    Motivo = QStringLiteral("a porta deve ser um número de 1 a 65535");
  if (!Motivo.isEmpty())
    return std::nullopt;
  TEnderecoServidor Endereco;
  // FTexto keeps the port as written: "h:0080" stays so while FPorta is 80.
  Endereco.FTexto = Valor;
  Endereco.FHost = Host.toString();
  Endereco.FPorta = *NumeroPorta;
  return Endereco;
}

TEnderecoServidor TEnderecoServidor::Ler(const QString &Texto) {
  QString Motivo;
  std::optional<TEnderecoServidor> Endereco = TentarLer(Texto, Motivo);
  if (!Endereco)
    throw EEnderecoServidorInvalido(Texto, Motivo);
  return *Endereco;
}
