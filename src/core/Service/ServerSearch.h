// One automatic search over a range: a TCP sweep of port 3306 (TPortScanner) and,
// for each address that accepted, on a small pool of its own, the probe login to
// "atualizador" and the identification of the host's databases. An address whose
// TCP attempt failed gets its "= False" probe line without a login. A cancelled
// token (or an error, such as the log file failing) stops the search: no address is
// probed any more, attempts in flight are abandoned without a line, logins under way
// end, queued ones never start, and the errors are raised at the end.
#pragma once

#include "Service/Server.h"
#include "Threading/ThreadList.h"
#include "Threading/ThreadPool.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <vector>

class TServerSearch {
public:
  static constexpr int MaximoLogins = 32; // logins and identifications at a time

  TServerSearch(ICancelTokenPtr CancelToken, QString Usuario, QString Senha,
                ServerService::TProgressoBusca Progresso);
  TServidores Run(const TIPRange &Range);
  // After Run: the addresses whose identification did not complete, sorted (see
  // ServerService::GetAllNetwork).
  QStringList Incompletos() const;

private:
  void AoTerminarSonda(const TIPRange &Range, std::uint64_t Index, bool Aceitou);
  void Identificar(const QString &IP);
  bool DeveParar();
  void Falhou(std::exception_ptr Erro);
  void InformarProgresso(bool Sempre);

  ICancelTokenPtr FCancelToken;
  QString FUsuario;
  QString FSenha;
  ServerService::TProgressoBusca FProgresso;
  TThreadList<TServidor> FResultado;
  TThreadList<QString> FIncompletos;
  std::atomic<bool> FParado{false};
  std::atomic<std::uint64_t> FSondados{0};
  std::uint64_t FTotal = 0;
  std::chrono::steady_clock::time_point FUltimoProgresso;
  std::mutex FErrosLock;
  std::vector<std::exception_ptr> FErros;
};
