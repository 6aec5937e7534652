#include "Engine/ReconstrucaoArquivo.h"

#include "Exceptions.h"
#include "Service/Database.h"

#include <QCryptographicHash>
#include <QFile>
#include <future>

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

void Gravar(QFile &Arquivo, const QByteArray &Bytes) {
  if (Arquivo.write(Bytes) != Bytes.size())
    throw EInOutError(Arquivo.errorString());
}

} // namespace

// The checksum and the disk write of a piece run while the next piece comes from the
// server, so at most two pieces are held: the one arriving and the one being written.
bool TReconstrucaoArquivo::Executar(TConnection &Conn, const TArquivoPacote &Arquivo, const QString &Destino,
                                    const std::function<void(qint64 Bytes)> &AoReceberParte) {
  QFile Saida(Destino);
  if (!Saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EInOutError(Saida.errorString());
  QCryptographicHash Md5(QCryptographicHash::Md5);
  std::future<void> Gravacao;
  for (qint32 Parte = 1; Parte <= Arquivo.Partes; ++Parte) {
    QByteArray Bytes = LerParte(Conn, Arquivo.ExecutavelId, Parte);
    if (AoReceberParte)
      AoReceberParte(Bytes.size());
    if (Gravacao.valid())
      Gravacao.get(); // raises the failure of the previous write
    Gravacao = std::async(std::launch::async, [&Md5, &Saida, Bytes = std::move(Bytes)] {
      Md5.addData(Bytes);
      Gravar(Saida, Bytes);
    });
  }
  if (Gravacao.valid())
    Gravacao.get();
  if (!Saida.flush())
    throw EInOutError(Saida.errorString());
  Saida.close();
  const QString Calculado = QString::fromLatin1(Md5.result().toHex());
  return Arquivo.Md5.compare(Calculado, Qt::CaseInsensitive) == 0;
}
