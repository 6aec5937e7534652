/*
 * Rebuilds one stored file of a package by streaming its pieces into a new file while hashing
 * them. The file is kept only when the MD5 matches.
 */
#include "Engine/ReconstrucaoArquivo.h"

#include "Engine/BaixaPartes.h"
#include "Engine/PontoDeTeste.h"
#include "Exceptions.h"

#include <QCryptographicHash>

bool TReconstrucaoArquivo::Executar(TBaixaPartes &Baixa, const TArquivoPacote &Arquivo,
                                    const Platform::TPastaSegura &Pasta, const QString &Nome,
                                    const Platform::TDonoArquivo &Dono,
                                    const std::function<void(qint64 Bytes)> &AoReceberParte) {
  try {
    Platform::TArquivoNovo Saida(Pasta, Nome.toStdString(), Dono, Platform::TArquivoNovo::Modo::Direto);
    QCryptographicHash Md5(QCryptographicHash::Md5);
    Baixa.Baixar(Arquivo.ExecutavelId, Arquivo.Partes, [&](const char *Dados, qint64 Tamanho) {
      Md5.addData(QByteArrayView(Dados, Tamanho));
      Saida.Gravar(Dados, size_t(Tamanho));
      if (AoReceberParte)
        AoReceberParte(Tamanho);
    });
    // This test point sits after the last piece and before the check, so a test can kill the run
    // there.
    PontoDeTeste("conferencia");
    // A file whose checksum differs is not kept at all.
    const QString Calculado = QString::fromLatin1(Md5.result().toHex());
    // Returning before Concluir is how a mismatching file is left unkept.
    if (Arquivo.Md5.compare(Calculado, Qt::CaseInsensitive) != 0)
      return false;
    Saida.Concluir(false);
    return true;
  } catch (const Platform::EArquivo &E) {
    throw EInOutError(QString::fromUtf8(E.what()));
  }
}
