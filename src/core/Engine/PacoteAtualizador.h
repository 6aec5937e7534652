// The newest released update package of a server's "atualizador" database and its
// installation into a terminal folder: the files rebuilt and checked in temporary
// folders, the zip archives extracted, the other files copied, version.upd written.
#pragma once

#include "Engine/ArquivoPacote.h"
#include "Engine/RelatorProgresso.h"
#include "Service/Database.h"
#include "Types/Instalador.h"
#include "Types/Servidores.h"

#include <QList>
#include <QString>
#include <functional>

class TPacoteAtualizador {
public:
  using TRelatorFalha = std::function<void(const TerroInstalacao &)>;

  // Connects to "atualizador" on the server with its credentials and reads the newest
  // released, undeleted package (none: PacoteId and Versao 0, no file). Raises when the
  // connection or one of the queries fails.
  TPacoteAtualizador(const TServidor &Servidor, TRelatorFalha Relator);

  qint64 PacoteId() const { return FPacoteId; }
  qint64 Versao() const { return FVersao; }
  const QList<TArquivoPacote> &Arquivos() const { return FArquivos; }

  // Where the folder passes report their figures; none by default.
  void SetProgresso(TRelatorProgresso *Progresso) { FProgresso = Progresso; }
  // What the passes so far did: files placed in terminal folders, bytes downloaded.
  qint64 ArquivosInstalados() const { return FArquivosInstalados; }
  qint64 BytesBaixados() const { return FBytesBaixados; }

  // One folder pass into Dir (with separator). A file that cannot be rebuilt, fails its
  // checksum, cannot be extracted or copied is reported and left out; the temporary
  // folders are removed in every case. Raises when the temporary folders or
  // version.upd cannot be made.
  void InstalarEm(const QString &Dir);

  static QString DirTemp(const QString &Dir) { return Dir + QStringLiteral("UpdateTemp/"); }
  static QString DirTempUnzip(const QString &Dir) { return DirTemp(Dir) + QStringLiteral("Unzip/"); }

private:
  void LerPacote();
  void Baixar(const QString &Dir);
  void BaixarArquivo(const QString &Dir, const TArquivoPacote &Arquivo);
  void Extrair(const QString &Dir);
  qint64 ArquivosAInstalar(const QString &Dir) const;
  void GravarVersao(const QString &Dir);
  void Copiar(const QString &Dir);
  void CopiarArquivo(const QString &Dir, const QString &NomeTemp);

  TConnectionPtr FConn;
  TRelatorFalha FRelator;
  TRelatorProgresso FSemProgresso;
  TRelatorProgresso *FProgresso = &FSemProgresso;
  qint64 FArquivosInstalados = 0;
  qint64 FBytesBaixados = 0;
  qint64 FPacoteId = 0;
  qint64 FVersao = 0;
  QList<TArquivoPacote> FArquivos;
};
