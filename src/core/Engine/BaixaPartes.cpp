#include "Engine/BaixaPartes.h"

#include "Exceptions.h"
#include "Platform.h"
#include "Service/Database.h"
#include "Soquete.h"
#include "Threading/Task.h"

#include <QtGlobal>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using TRelogio = std::chrono::steady_clock;
using namespace std::chrono_literals;

// What the caller and the readers of one file share, under Lock.
struct TEstado {
  TEstado(qint64 Id, qint32 N) : ExecutavelId(Id), Partes(N) {}
  const qint64 ExecutavelId;
  const qint32 Partes;
  std::mutex Lock;
  std::condition_variable Mudou;
  qint32 ProximaAPedir = 1;
  qint32 Entregues = 0; // pieces the caller is done with
  int Permitidos = 1;   // readers 0 .. Permitidos - 1 may ask for another piece
  int Ativos = 0;
  bool Parar = false;
  struct TPeca {
    const char *Dados = nullptr;
    qint64 Tamanho = 0;
  };
  std::map<qint32, TPeca> Prontas;
  std::map<qint32, std::exception_ptr> Falhas; // null: the server has no such piece
};

QString Sql(qint64 ExecutavelId, qint32 Parte) {
  return QStringLiteral("SELECT binario FROM executavel_det WHERE executavel_id = %1 AND parte_id = %2")
      .arg(ExecutavelId)
      .arg(Parte);
}

// One reader: asks for the next piece nobody asked for, hands it over from its
// connection's buffer and waits until the caller is done with it; until no piece is
// left, it is told to stop, or a read fails (noted for that piece).
void Ler(TEstado &E, TConnection &Conn, int Indice) {
  for (;;) {
    qint32 Parte = 0;
    {
      const std::lock_guard<std::mutex> Guard(E.Lock);
      if (E.Parar || Indice >= E.Permitidos || E.ProximaAPedir > E.Partes)
        break;
      Parte = E.ProximaAPedir++;
    }
    std::exception_ptr Falha;
    bool Achou = false;
    try {
      Achou = TDatabase::GetBlob(Conn, Sql(E.ExecutavelId, Parte), [&](const char *Dados, qint64 Tamanho) {
        std::unique_lock<std::mutex> Guard(E.Lock);
        E.Prontas[Parte] = {Dados, Tamanho};
        E.Mudou.notify_all();
        E.Mudou.wait(Guard, [&] { return E.Parar || E.Entregues >= Parte; });
      });
    } catch (...) {
      Falha = std::current_exception();
    }
    if (!Achou || Falha) {
      const std::lock_guard<std::mutex> Guard(E.Lock);
      E.Falhas.emplace(Parte, Falha);
      E.Mudou.notify_all();
      break;
    }
  }
  const std::lock_guard<std::mutex> Guard(E.Lock);
  --E.Ativos;
  E.Mudou.notify_all();
}

// The download of one file: its readers, and what ends them on every way out.
class TDownload {
public:
  TDownload(TConexoesPacote &Conexoes, qint64 ExecutavelId, qint32 Partes)
      : FConexoes(Conexoes), FEstado(std::make_shared<TEstado>(ExecutavelId, Partes)) {}
  ~TDownload() { Encerrar(false); }
  TDownload(const TDownload &) = delete;
  TDownload &operator=(const TDownload &) = delete;

  TEstado &Estado() { return *FEstado; }

  void Iniciar(int Indice) {
    TConnection *Conn = FConexoes.Conexao(Indice);
    if (!Conn)
      return;
    FSoquetes.push_back(TDatabase::Socket(*Conn));
    {
      const std::lock_guard<std::mutex> Guard(FEstado->Lock);
      ++FEstado->Ativos;
    }
    FLeitores.push_back(TTask::Run([E = FEstado, Conn, Indice] { Ler(*E, *Conn, Indice); }));
  }

  // The readers told to stop and awaited. A reader may be waiting on the server (a
  // server gone, a trickling link): its socket is shut first when FecharSoquetes.
  void Encerrar(bool FecharSoquetes) {
    {
      const std::lock_guard<std::mutex> Guard(FEstado->Lock);
      FEstado->Parar = true;
      FEstado->Mudou.notify_all();
    }
    if (FecharSoquetes) {
      for (const std::intptr_t Soquete : FSoquetes)
        Platform::Soquete::Encerrar(Soquete);
    }
    for (const ITaskPtr &Leitor : FLeitores) {
      try {
        Leitor->Wait();
      } catch (...) {
      }
    }
    FLeitores.clear();
  }

  // What the system counts as received on the readers' sockets; none when it cannot.
  std::optional<quint64> BytesRecebidos() const {
    std::optional<quint64> Soma;
    for (const std::intptr_t Soquete : FSoquetes) {
      if (const std::optional<std::uint64_t> Bytes = Platform::Soquete::BytesRecebidos(Soquete))
        Soma = Soma.value_or(0) + *Bytes;
    }
    return Soma;
  }

private:
  TConexoesPacote &FConexoes;
  std::shared_ptr<TEstado> FEstado;
  std::vector<std::intptr_t> FSoquetes;
  std::vector<ITaskPtr> FLeitores;
};

// The watch over a wait: progress is a piece taken or MinimoDeProgresso more bytes on
// the sockets; without it for the limit, the download ends.
class TVigia {
public:
  TVigia(TDownload &Download, TRelatorProgresso &Progresso, Platform::ICancellation &Cancelamento,
         QString Servidor)
      : FDownload(Download), FProgresso(Progresso), FCancelamento(Cancelamento),
        FServidor(std::move(Servidor)), FLimite(TBaixaPartes::LimiteSemProgresso()),
        FAviso(std::min<std::chrono::milliseconds>(5s, FLimite / 3)), FMarca(Download.BytesRecebidos()) {}

  void Progrediu() {
    FUltimo = TRelogio::now();
    FMarca = FDownload.BytesRecebidos();
  }

  // Before each piece, and at least once a second while the caller waits for one.
  void VerificarInterrupcao() {
    if (FCancelamento.IsCancelled()) {
      FDownload.Encerrar(true);
      throw EOperationCanceled();
    }
  }

  void Verificar(qint32 Parte) {
    VerificarInterrupcao();
    const std::optional<quint64> Bytes = FDownload.BytesRecebidos();
    if (Bytes &&
        (!FMarca || *Bytes < *FMarca || *Bytes - *FMarca >= quint64(TBaixaPartes::MinimoDeProgresso)))
      Progrediu();
    const auto Parado = std::chrono::duration_cast<std::chrono::milliseconds>(TRelogio::now() - FUltimo);
    if (Parado >= FLimite) {
      FDownload.Encerrar(true);
      throw EConexaoPerdida(
          QStringLiteral("O servidor \"%1\" não enviou dados por %2 s ao baixar a parte %3 do arquivo; a "
                         "conexão foi encerrada.")
              .arg(FServidor)
              .arg(qint64(std::chrono::duration_cast<std::chrono::seconds>(FLimite).count()))
              .arg(Parte));
    }
    if (Parado >= FAviso)
      FProgresso.Parado(std::chrono::duration_cast<std::chrono::seconds>(Parado).count());
  }

private:
  TDownload &FDownload;
  TRelatorProgresso &FProgresso;
  Platform::ICancellation &FCancelamento;
  QString FServidor;
  std::chrono::milliseconds FLimite;
  std::chrono::milliseconds FAviso;
  TRelogio::time_point FUltimo = TRelogio::now();
  std::optional<quint64> FMarca;
};

// The failure of Parte as the user reads it. A connection that was lost makes the other
// readers' wait pointless: their sockets are shut before they are awaited.
[[noreturn]] void Falhar(TDownload &Download, qint32 Parte, const std::exception_ptr &Falha,
                         const QString &Servidor) {
  if (!Falha) {
    Download.Encerrar(false);
    throw EInOutError(QStringLiteral("A parte %1 do arquivo não está no servidor.").arg(Parte));
  }
  try {
    std::rethrow_exception(Falha);
  } catch (const EDAError &E) {
    const bool Perdida = TDatabase::IsConexaoPerdida(E.ErrorCode());
    Download.Encerrar(Perdida);
    if (Perdida)
      throw EConexaoPerdida(
          QStringLiteral(
              "A conexão com o servidor \"%1\" foi perdida ao baixar a parte %2 do arquivo (%3: %4).")
              .arg(Servidor)
              .arg(Parte)
              .arg(E.ErrorCode())
              .arg(E.Message()));
    throw EInOutError(
        QStringLiteral("Não foi possível ler a parte %1 do arquivo no servidor \"%2\" (%3: %4).")
            .arg(Parte)
            .arg(Servidor)
            .arg(E.ErrorCode())
            .arg(E.Message()));
  }
}

} // namespace

TBaixaPartes::TBaixaPartes(TConexoesPacote &Conexoes, TRelatorProgresso &Progresso,
                           Platform::ICancellation &Cancelamento)
    : FConexoes(Conexoes), FProgresso(Progresso), FCancelamento(Cancelamento) {}

std::chrono::milliseconds TBaixaPartes::LimiteSemProgresso() {
  bool Ok = false;
  const int Segundos = qEnvironmentVariableIntValue("KAP_LIMITE_SEM_PROGRESSO", &Ok);
  return std::chrono::seconds(Ok && Segundos > 0 ? Segundos : 60);
}

void TBaixaPartes::Baixar(qint64 ExecutavelId, qint32 Partes,
                          const std::function<void(const char *, qint64)> &Receber) {
  if (Partes <= 0)
    return;
  TDownload Download(FConexoes, ExecutavelId, Partes);
  TEstado &E = Download.Estado();
  TVigia Vigia(Download, FProgresso, FCancelamento, FConexoes.Servidor());
  Download.Iniciar(0);
  for (qint32 Parte = 1; Parte <= Partes; ++Parte) {
    Vigia.VerificarInterrupcao();
    TEstado::TPeca Peca;
    {
      std::unique_lock<std::mutex> Guard(E.Lock);
      auto Verificado = TRelogio::now();
      for (;;) {
        if (const auto Pronta = E.Prontas.find(Parte); Pronta != E.Prontas.end()) {
          Peca = Pronta->second;
          break;
        }
        const auto Falha = E.Falhas.find(Parte);
        if (Falha != E.Falhas.end() || E.Ativos == 0) {
          // No reader left for this piece: the first failure noted says why.
          const std::exception_ptr Motivo =
              Falha != E.Falhas.end() ? Falha->second
              : E.Falhas.empty()      ? std::make_exception_ptr(EInOutError(
                                            QStringLiteral("A leitura da parte %1 do arquivo parou.").arg(Parte)))
                                      : E.Falhas.begin()->second;
          Guard.unlock();
          Falhar(Download, Parte, Motivo, FConexoes.Servidor());
        }
        E.Mudou.wait_for(Guard, 1s);
        if (TRelogio::now() - Verificado >= 1s) {
          Guard.unlock();
          Vigia.Verificar(Parte);
          Verificado = TRelogio::now();
          Guard.lock();
        }
      }
    }
    Receber(Peca.Dados, Peca.Tamanho);
    Vigia.Progrediu();
    // As many readers as pieces of this size fit the budget, the first one always.
    const int Permitidos =
        int(std::clamp<qint64>(Orcamento / std::max<qint64>(Peca.Tamanho, 1), 1, TConexoesPacote::Maximo));
    int Antes = 0;
    {
      const std::lock_guard<std::mutex> Guard(E.Lock);
      E.Entregues = Parte;
      E.Prontas.erase(Parte);
      Antes = E.Permitidos;
      E.Permitidos = Parte == 1 ? Permitidos : std::min(E.Permitidos, Permitidos);
      E.Mudou.notify_all();
    }
    // More readers only for a file with more pieces to come.
    for (int Indice = Antes; Parte == 1 && Parte < Partes && Indice < Permitidos; ++Indice)
      Download.Iniciar(Indice);
  }
}
