/*
 * Builds one fixed-width line per network adapter from the platform's list. GetFirstMacAdress cuts
 * the address back out of the first line by the same widths, so both depend on TamanhoDescricao
 * and TamanhoEndereco.
 */
#include "Helper/MacAddress.h"

#include "Platform.h"

namespace {

QString Endereco(const std::vector<std::uint8_t> &Hardware) {
  QString Texto;
  for (std::size_t I = 0; I < 6; ++I) {
    // Shorter addresses are filled with zero bytes and longer ones are cut at six: {0x0A, 0x1B}
    // gives "0A1B00000000".
    const std::uint8_t Byte = I < Hardware.size() ? Hardware[I] : 0;
    Texto += QStringLiteral("%1").arg(Byte, 2, 16, QLatin1Char('0')).toUpper();
  }
  return Texto;
}

} // namespace

QStringList TMacAddressHelper::GetMacAddressList() {
  QStringList Lista;
  for (const Platform::TNetAdapter &A : Platform::Get().NetworkAdapters()) {
    const QString Descricao = QString::fromStdString(A.Description).left(TamanhoDescricao);
    Lista << Descricao.leftJustified(TamanhoDescricao, QLatin1Char(' ')) +
                 Endereco(A.HardwareAddress).leftJustified(TamanhoEndereco, QLatin1Char(' '));
  }
  return Lista;
}

QString TMacAddressHelper::GetFirstMacAdress() {
  const QStringList Lista = GetMacAddressList();
  if (Lista.isEmpty())
    return QString();
  return Lista.first().mid(TamanhoDescricao, TamanhoEndereco).remove(QLatin1Char(' '));
}
