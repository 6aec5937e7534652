/*
 * Keeps one process-wide TConnectionInfo behind a recursive mutex: getConnectionInfo creates it
 * and reads the settings file on its first call, and Liberar drops it together with any connection
 * it opened. Carregar reads each key through LerValor, which decodes the stored hex text, then
 * converts the numeric and database-kind keys. GetConexao opens the connection lazily through
 * TDao, using GetDatabaseIP to replace a "localhost" host with this machine's own address when one
 * is found.
 */
#include "Lib/UConnectionInfoClass.h"

#include "Formatos/IniFile.h"
#include "Lib/UDao.h"
#include "Lib/util.h"
#include "Platform.h"
#include "Service/Network.h"

#include <mutex>

namespace {
std::recursive_mutex InstanciaLock;
std::unique_ptr<TConnectionInfo> Instancia;
const QString Secao = QStringLiteral("connection");
} // namespace

TConnectionInfo &TConnectionInfo::getConnectionInfo() {
  std::lock_guard<std::recursive_mutex> Guarda(InstanciaLock);
  if (!Instancia) {
    Instancia.reset(new TConnectionInfo());
    Instancia->Carregar();
  }
  return *Instancia;
}

void TConnectionInfo::Liberar() {
  std::lock_guard<std::recursive_mutex> Guarda(InstanciaLock);
  Instancia.reset();
}

QString TConnectionInfo::NomeArquivo() {
  return QString::fromStdString(Platform::Get().ExecutableDir()) + QStringLiteral("connection.conf");
}

QString TConnectionInfo::LerValor(const TIniFile &Ini, const QString &Chave) {
  return HexToString(Ini.ReadString(Secao, Chave, QString()));
}

void TConnectionInfo::Carregar() {
  const TIniFile Ini(NomeArquivo());
  FDatabaseIP = LerValor(Ini, QStringLiteral("DatabaseIP"));
  FMacAdress = LerValor(Ini, QStringLiteral("MacAdress"));
  // A missing or non-numeric CodFisica becomes 0.
  FCodFisica = StrToIntDef(LerValor(Ini, QStringLiteral("CodFisica")), 0);
  FDatabasename = LerValor(Ini, QStringLiteral("Databasename"));
  FUsuario = LerValor(Ini, QStringLiteral("Usuario"));
  FSenha = LerValor(Ini, QStringLiteral("Senha"));
  FNomeComputador = LerValor(Ini, QStringLiteral("Name"));
  FCnpj = LerValor(Ini, QStringLiteral("Cnpj"));
  // A missing or unknown kind becomes tbIndefinido.
  FTipoBanco = StringToTipoBanco(LerValor(Ini, QStringLiteral("TipoBanco")));
  FHostnameLocal = LerValor(Ini, QStringLiteral("HostnameLocal"));
  // The folder comes from the running program rather than the file, and the terminal kind is set
  // to ttBalcao whatever the file holds.
  FDiretorio = QString::fromStdString(Platform::Get().ExecutableDir());
  FTipoTerminal = TTipoTerminal::ttBalcao;
}

QString TConnectionInfo::GetDatabaseIP() const {
  if (FDatabaseIP.toLower() != QLatin1String("localhost"))
    return FDatabaseIP;
  const QString Local = NetworkService::GetIPAddress();
  // When no address is found, the configured text is returned as written; for example, "LocalHost"
  // stays "LocalHost".
  return Local.isEmpty() ? FDatabaseIP : Local;
}

TGlobalConnection &TConnectionInfo::GetConexao() {
  // Only the first call opens the connection, using the host and credentials as they are then;
  // later calls return the same object.
  if (!FConexao)
    FConexao = TDao::GetConnection(GetDatabaseIP(), FDatabasename, FUsuario, FSenha);
  return *FConexao;
}
