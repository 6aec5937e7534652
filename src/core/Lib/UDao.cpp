/*
 * Implements the recovery of TDao. GetConnection opens a configured connection and, on a database
 * error, passes it to RealizarNovaTentativaAbrirConexao. That routine first tries to confirm the
 * database service, then reconfigures from the system ini settings, and if that also fails it
 * defers to the reconnection routine. GetDataSet loops over query runs, asking
 * RealizarNovaTentativaConsulta whether a lost-connection error justifies another run. Shared
 * state is an atomic flag, raised while the dialog runs, and a mutex-guarded presenter function.
 * Each recovery step is logged under a fixed signature text.
 */
#include "Lib/UDao.h"

#include "Exceptions.h"
#include "Lib/UConfigSistemaKAP.h"
#include "Lib/UConfiguraConexao.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"
#include "Lib/ULogLibHelper.h"
#include "Platform.h"
#include "Threading/Synchronize.h"
#include "Threading/ThreadDaJanela.h"

#include <atomic>
#include <mutex>

namespace {

// Atomic so that any thread can read it through GetRecuperandoConexao while the main thread runs
// the dialog.
std::atomic<bool> RecuperandoConexao{false};
std::mutex ApresentadorLock;
// Empty until SetApresentadorPerdaConexao installs one; while it is empty, the reconnection
// routine answers false.
TApresentadorPerdaConexao Apresentador;

const QString AssinaturaNovaTentativaAbrirConexao =
    QStringLiteral("TDao.RealizarNovaTentativaAbrirConexao(Connection: TGlobalConnection): Boolean;");
const QString AssinaturaNovaTentativaConsulta = QStringLiteral(
    "TDao.RealizarNovaTentativaConsulta(Connection: TGlobalConnection; DescricaoErro: string): Boolean;");
const QString AssinaturaReconectar =
    QStringLiteral("TDao.ReconectarServidorFilialComMensagem(Connection: TGlobalConnection): Boolean;");

// Inside the retail programs only; the wizard never shows the dialog.
bool IsProgramaDoSistema() {
  const QString Caminho = QString::fromStdString(Platform::Get().ExecutablePath()).toLower();
  return Caminho.contains(QLatin1String("sistemakap.exe")) || Caminho.contains(QLatin1String("vemar"));
}

// Returns a copy taken under the lock, so the dialog runs without holding the lock and a
// concurrent replacement cannot affect a call already made.
TApresentadorPerdaConexao ApresentadorAtual() {
  std::lock_guard<std::mutex> Guarda(ApresentadorLock);
  return Apresentador;
}

// Names of the database service, in the order they are tried.
const QStringList NomesServicoBancoDados = {QStringLiteral("MariaDB"), QStringLiteral("MySql"),
                                            QStringLiteral("MySql4")};
// How long a service that had to be started is given to come up.
constexpr int EsperaInicioServicoMs = 5000;

} // namespace

std::unique_ptr<TGlobalConnection> TDao::GetConnection(const QString &AHost, const QString &ADataBaseName,
                                                       const QString &AUserName, const QString &APassword) {
  auto Connection = std::make_unique<TGlobalConnection>();
  TConfiguraConexao::Configurar(*Connection, AHost, ADataBaseName, AUserName, APassword);
  try {
    Connection->Open();
  } catch (const EDAError &) {
    if (!RealizarNovaTentativaAbrirConexao(*Connection))
      throw;
  }
  return Connection;
}

bool TDao::RealizarNovaTentativaAbrirConexao(TGlobalConnection &Connection) {
  // A connection without settings gives an empty host, which GarantirServicoBancoDados ignores.
  GarantirServicoBancoDados(Connection.Param() ? Connection.Param()->GetServidor() : QString());
  // The service check has already run by now; off the window's thread the attempt stops here and
  // the first error stands.
  if (!TThreadDaJanela::EmNomeDaJanela())
    return false;
  const QString Host = TConfigSistemaKAP::GetHostnameLocal();
  const QString Database = TConfigSistemaKAP::GetDatabase();
  const QString Usuario = TConfigSistemaKAP::GetUsuario();
  const QString Senha = TConfigSistemaKAP::GetSenha();
  // Overwrites the original settings on Connection, and they stay replaced whether or not this
  // open succeeds.
  TConfiguraConexao::Configurar(Connection, Host, Database, Usuario, Senha);
  try {
    Connection.Open();
    return true;
  } catch (const std::exception &E) {
    const ILogLibPtr Log = LogAcessoDados();
    TLogLibHelper::AddLogInicioFuncao(Log, AssinaturaNovaTentativaAbrirConexao, 0);
    TLogLibHelper::AddLogExcecao(Log, E);
    const bool Resultado = ReconectarServidorFilialComMensagem(Connection);
    TLogLibHelper::AddLogFimFuncaoBooleana(Log, AssinaturaNovaTentativaAbrirConexao, 0, Resultado);
    return Resultado;
  }
}

void TDao::GarantirServicoBancoDados(const QString &Host) {
  // The service control of the database host confirms or starts the service, trying
  // each name until one runs. A failure only means "not confirmed": the reconnection
  // goes on and shows its own errors. Nothing to do where the platform has none.
  if (Host.trimmed().isEmpty())
    return;
  // For example, NotConfirmed for "MariaDB" moves on to "MySql"; any other state ends the loop.
  for (const QString &Nome : NomesServicoBancoDados) {
    const Platform::TServiceState Estado = Platform::Get().EnsureServiceRunning(
        Host.trimmed().toStdString(), Nome.toStdString(), EsperaInicioServicoMs);
    if (Estado != Platform::TServiceState::NotConfirmed)
      return; // running, or no service control here
  }
}

TQueryPtr TDao::GetDataSet(TGlobalConnection &Connection, const QString &Sql, bool RaiseException,
                           bool CacheUpdates) {
  return GetDataSet(Connection, Sql, QVariantList(), RaiseException, CacheUpdates);
}

TQueryPtr TDao::GetDataSet(TGlobalConnection &Connection, const QString &Sql, const QVariantList &Params,
                           bool RaiseException, bool CacheUpdates) {
  Q_UNUSED(CacheUpdates);
  // Tentativa counts runs. With MaximoTentativasConsulta 3, runs 1 and 2 may be retried, and a
  // failure on run 3 is final whatever its text.
  for (int Tentativa = 1;; ++Tentativa) {
    try {
      return Connection.Query(Sql, Params);
    } catch (const std::exception &E) {
      // The order of the checks matters: RealizarNovaTentativaConsulta logs and may show the
      // dialog, so it is reached only while a retry is still allowed and on the window's thread.
      const bool NovaTentativa = Tentativa < MaximoTentativasConsulta && TThreadDaJanela::EmNomeDaJanela() &&
                                 RealizarNovaTentativaConsulta(Connection, ExceptionMessage(E), Sql);
      if (NovaTentativa)
        continue;
      // A bare throw rethrows the caught exception with its original dynamic type.
      if (RaiseException)
        throw;
      return nullptr;
    }
  }
}

bool TDao::RealizarNovaTentativaConsulta(TGlobalConnection &Connection, const QString &DescricaoErro,
                                         const QString &Sql) {
  const ILogLibPtr Log = LogAcessoDados();
  TLogLibHelper::AddLogInicioFuncao(Log, AssinaturaNovaTentativaConsulta, 0);
  // The retry decision rests only on the error text; the reconnection routine's answer is not used
  // here.
  const bool Perdida = IsErroConexaoPerdida(DescricaoErro);
  TLogLibHelper::AddLog(Log, QStringLiteral("LostConnectionError = ") +
                                 (Perdida ? QStringLiteral("True") : QStringLiteral("False")) +
                                 QStringLiteral("\r\nComandoSql = ") + Sql);
  if (Perdida)
    ReconectarServidorFilialComMensagem(Connection);
  TLogLibHelper::AddLogFimFuncaoBooleana(Log, AssinaturaNovaTentativaConsulta, 0, Perdida);
  return Perdida;
}

bool TDao::IsErroConexaoPerdida(const QString &DescricaoErro) {
  // Lower-cased once so the phrases match in any case; for example, "Lost connection to MySQL
  // server" matches on "lost conne".
  const QString Texto = DescricaoErro.toLower();
  return Texto.contains(QLatin1String("lost conne")) ||
         Texto.contains(QLatin1String("cannot connect to server")) ||
         Texto.contains(QLatin1String("unknown mysql server host"));
}

bool TDao::ReconectarServidorFilialComMensagem(TGlobalConnection &Connection) {
  // Off the window's thread no log is fetched, and a null pointer is passed to the helpers.
  const ILogLibPtr Log = TThreadDaJanela::EmNomeDaJanela() ? LogAcessoDados() : nullptr;
  TLogLibHelper::AddLogInicioFuncao(Log, AssinaturaReconectar, 0);
  bool Resultado = false;
  const TApresentadorPerdaConexao Dialogo = ApresentadorAtual();
  // The dialog itself is shown on the window's thread only.
  if (IsMainThread() && IsProgramaDoSistema() && Dialogo) {
    // Raised before the dialog and lowered on both the normal and the exceptional exit, so an
    // exception from the dialog never leaves it set.
    RecuperandoConexao = true;
    TLogLibHelper::AddLog(Log, QStringLiteral("RecuperandoConexao := True"));
    try {
      Resultado = Dialogo(Connection);
    } catch (...) {
      RecuperandoConexao = false;
      throw;
    }
    RecuperandoConexao = false;
  }
  TLogLibHelper::AddLogFimFuncaoBooleana(Log, AssinaturaReconectar, 0, Resultado);
  return Resultado;
}

bool TDao::GetRecuperandoConexao() { return RecuperandoConexao; }

TApresentadorPerdaConexao TDao::SetApresentadorPerdaConexao(TApresentadorPerdaConexao Novo) {
  std::lock_guard<std::mutex> Guarda(ApresentadorLock);
  // After the swap, Novo holds the previous presenter; it is returned so the caller can reinstall
  // it.
  std::swap(Apresentador, Novo);
  return Novo;
}
