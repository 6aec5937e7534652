#include "Engine/ReconstrucaoArquivo.h"

#include "Exceptions.h"
#include "Interrupcao.h"
#include "Service/Database.h"

#include <QCryptographicHash>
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

} // namespace

// The checksum and the disk write of a piece run while the next piece comes from the
// server, so at most two pieces are held: the one arriving and the one being written.
bool TReconstrucaoArquivo::Executar(TConnection &Conn, const TArquivoPacote &Arquivo,
                                    const Platform::PastaSegura &Pasta, const QString &Nome,
                                    const Platform::DonoArquivo &Dono) {
  try {
    Platform::ArquivoNovo Saida(Pasta, Nome.toStdString(), Dono);
    QCryptographicHash Md5(QCryptographicHash::Md5);
    std::future<void> Gravacao;
    // The write in flight must end before Saida goes away, whatever happens here.
    struct TAguardar {
      std::future<void> &F;
      ~TAguardar() {
        if (F.valid())
          F.wait();
      }
    } Aguardar{Gravacao};
    for (qint32 Parte = 1; Parte <= Arquivo.Partes; ++Parte) {
      if (Platform::Interrupcao::Solicitada())
        throw EOperationCanceled();
      QByteArray Bytes = LerParte(Conn, Arquivo.ExecutavelId, Parte);
      if (Gravacao.valid())
        Gravacao.get(); // raises the failure of the previous write
      Gravacao = std::async(std::launch::async, [&Md5, &Saida, Bytes = std::move(Bytes)] {
        Md5.addData(Bytes);
        Saida.Gravar(Bytes.constData(), size_t(Bytes.size()));
      });
    }
    if (Gravacao.valid())
      Gravacao.get();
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
