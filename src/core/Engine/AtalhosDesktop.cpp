/*
 * Builds the desktop shortcuts for a server kind. An office server gets one shortcut, to
 * SistemaKap.exe run as administrator. Any other kind gets four: three Vemar programs, then
 * SistemaKap.exe as administrator.
 */
#include "Engine/AtalhosDesktop.h"

#include "Engine/NomesInstalacao.h"
#include "Helper/Caminhos.h"

namespace {

Platform::TDefinicaoAtalho Atalho(const QString &Desktop, const QString &Nome, const QString &Pasta,
                                  const QString &Programa, const QString &Descricao, bool Admin) {
  Platform::TDefinicaoAtalho Definicao;
  Definicao.Destination = (Desktop + Nome).toStdString();
  // Desktop is used as given, so it needs its trailing separator. Pasta gets the separator here,
  // both before the program name and as the working folder.
  Definicao.Target = (Pasta + SeparadorDePastas() + Programa).toStdString();
  Definicao.WorkingDir = (Pasta + SeparadorDePastas()).toStdString();
  Definicao.Description = Descricao.toStdString();
  Definicao.RunAsAdmin = Admin;
  return Definicao;
}

} // namespace

QList<Platform::TDefinicaoAtalho> TAtalhosDesktop::Para(TTipoServidor Tipo, const QString &Pasta,
                                                        const QString &Desktop) {
  using N = TNomesInstalacao;
  if (Tipo == TTipoServidor::tsEscritorio)
    return {Atalho(Desktop, N::_ATALHO_ESCRITORIO, Pasta, QStringLiteral("SistemaKap.exe"),
                   QStringLiteral("SistemaKAP Escritorio"), true)};
  // This order is the creation order the header promises; only the last shortcut asks for
  // administrator rights.
  return {
      Atalho(Desktop, N::_ATALHO_BALCAO, Pasta, QStringLiteral("VemarBalcao.exe"), QStringLiteral("Vemar"),
             false),
      Atalho(Desktop, N::_ATALHO_CAIXA, Pasta, QStringLiteral("Vemar.exe"), QStringLiteral("Vemar"), false),
      Atalho(Desktop, N::_ATALHO_VEMAR_NFE, Pasta, QStringLiteral("VemarNFe.exe"), QStringLiteral("Vemar"),
             false),
      Atalho(Desktop, N::_ATALHO_RETAGUARDA, Pasta, QStringLiteral("SistemaKap.exe"),
             QStringLiteral("SistemaKAP"), true)};
}
