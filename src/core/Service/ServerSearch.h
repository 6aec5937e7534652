// One automatic search over a range: a TCP sweep of port 3306 (the platform's) and,
// for each address that accepted, on the worker pool with at most MaximoLogins at a
// time, the probe login to "atualizador" and the identification of the host's
// databases (TServerProbe). An address whose
// TCP attempt failed gets its "= False" probe line without a login. A cancelled
// token (or an error, such as the log file failing) stops the search: no address is
// probed any more, attempts in flight are abandoned without a line, logins under way
// end, queued ones never start, and the errors are raised at the end.
#pragma once

#include "Threading/CancelToken.h"
#include "Threading/ThreadList.h"
#include "Types/IPRange.h"
#include "Types/Servidores.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

// The search is itself the cancellation its sweep asks between steps: it stops on its
// caller's token, and on its own when an identification failed.
class TServerSearch final : public Platform::ICancellation {
public:
  static constexpr int MaximoLogins = 32; // logins and identifications at a time

  // Progress: addresses whose probe ended, of Total, and the servers found so far.
  // Called on the thread that runs the search, about every 100 ms and once more at
  // the end.
  using TProgresso = std::function<void(std::uint64_t Sondados, std::uint64_t Total, qsizetype Encontrados)>;

  TServerSearch(ICancelTokenPtr CancelToken, QString Usuario, QString Senha, TProgresso Progresso);
  TServidores Run(const TIPRange &Range);
  // After Run: the addresses whose identification did not complete, sorted (see
  // ServerService::GetAllNetwork).
  QStringList Incompletos() const;

  // The token was cancelled or the search stopped itself; reports progress on the way.
  bool IsCancelled() override;

private:
  void AoTerminarSonda(const TIPRange &Range, std::uint64_t Index, bool Aceitou);
  void Enfileirar(const QString &IP);
  void AtenderFila();
  void EsperarLogins();
  void Identificar(const QString &IP);
  void Falhou(std::exception_ptr Erro);
  void InformarProgresso(bool Sempre);

  ICancelTokenPtr FCancelToken;
  QString FUsuario;
  QString FSenha;
  TProgresso FProgresso;
  TThreadList<TServidor> FResultado;
  TThreadList<QString> FIncompletos;
  std::atomic<bool> FParado{false};
  std::atomic<std::uint64_t> FSondados{0};
  std::uint64_t FTotal = 0;
  std::chrono::steady_clock::time_point FUltimoProgresso;
  std::mutex FFilaLock; // the addresses waiting for a login, and the logins running
  std::condition_variable FLoginsTerminados;
  std::deque<QString> FFila;
  int FLoginsAtivos = 0;
  std::mutex FErrosLock;
  std::vector<std::exception_ptr> FErros;
};
