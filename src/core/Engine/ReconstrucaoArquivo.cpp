#include "Engine/ReconstrucaoArquivo.h"

#include "Exceptions.h"
#include "Interrupcao.h"
#include "Service/Database.h"
#include "Threading/Task.h"

#include <QCryptographicHash>
#include <utility>

namespace {

QByteArray LerParte(TConnection &Conn, qint64 ExecutavelId, qint32 Parte) {
  const TQueryPtr Query = TDatabase::Get(
      Conn, QStringLiteral("SELECT binario FROM executavel_det WHERE executavel_id = %1 AND parte_id = %2")
                .arg(ExecutavelId)
                .arg(Parte));
  if (Query->IsEmpty())
    throw EInOutError(QStringLiteral("A parte %1 do arquivo não está no servidor.").arg(Parte));
  return Query->Field(0).toByteArray();
}

// The write in flight, a task of the worker pool. It uses the caller's hash and file:
// whatever ends the loop, it is awaited before they go.
struct TGravacao {
  ITaskPtr Tarefa;
  void Esperar() {
    if (Tarefa)
      std::exchange(Tarefa, nullptr)->Wait(); // raises the failure of that write
  }
  ~TGravacao() {
    try {
      Esperar();
    } catch (...) {
    }
  }
};

} // namespace

// The checksum and the disk write of a piece run while the next piece comes from the
// server, so at most two pieces are held: the one arriving and the one being written.
bool TReconstrucaoArquivo::Executar(TConnection &Conn, const TArquivoPacote &Arquivo,
                                    const Platform::PastaSegura &Pasta, const QString &Nome,
                                    const Platform::DonoArquivo &Dono,
                                    const std::function<void(qint64 Bytes)> &AoReceberParte) {
  try {
    Platform::ArquivoNovo Saida(Pasta, Nome.toStdString(), Dono);
    QCryptographicHash Md5(QCryptographicHash::Md5);
    TGravacao Gravacao; // declared after Saida: the write in flight ends before Saida goes
    for (qint32 Parte = 1; Parte <= Arquivo.Partes; ++Parte) {
      if (Platform::Interrupcao::Solicitada())
        throw EOperationCanceled();
      QByteArray Bytes = LerParte(Conn, Arquivo.ExecutavelId, Parte);
      if (AoReceberParte)
        AoReceberParte(Bytes.size());
      Gravacao.Esperar(); // raises the failure of the previous write
      Gravacao.Tarefa = TTask::Run([&Md5, &Saida, Bytes = std::move(Bytes)] {
        Md5.addData(Bytes);
        Saida.Gravar(Bytes.constData(), size_t(Bytes.size()));
      });
    }
    Gravacao.Esperar();
    // A file whose checksum differs is not put in place at all.
    const QString Calculado = QString::fromLatin1(Md5.result().toHex());
    if (Arquivo.Md5.compare(Calculado, Qt::CaseInsensitive) != 0)
      return false;
    Saida.Concluir();
    return true;
  } catch (const Platform::ErroArquivo &E) {
    throw EInOutError(QString::fromUtf8(E.what()));
  }
}
