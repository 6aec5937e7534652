// The newest released update package of a server's "atualizador" database and its
// installation into a terminal folder: the files rebuilt and checked in temporary
// folders, the zip archives extracted, the other files copied, version.upd written.
#pragma once

#include "ArquivoSeguro.h"
#include "Engine/ArquivoPacote.h"
#include "Engine/RelatorProgresso.h"
#include "Helper/Caminhos.h"
#include "Platform.h"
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
  // connection or one of the queries fails. Dono: owner and mode of the files installed.
  TPacoteAtualizador(const TServidor &Servidor, TRelatorFalha Relator, Platform::DonoArquivo Dono = {});

  qint64 PacoteId() const { return FPacoteId; }
  qint64 Versao() const { return FVersao; }
  const QList<TArquivoPacote> &Arquivos() const { return FArquivos; }

  // Where the folder passes report their figures; none by default.
  void SetProgresso(TRelatorProgresso *Progresso) { FProgresso = Progresso; }
  // What the passes so far did: files placed in terminal folders, bytes downloaded.
  qint64 ArquivosInstalados() const { return FArquivosInstalados; }
  qint64 BytesBaixados() const { return FBytesBaixados; }

  // One folder pass into Dir (with separator). A file that cannot be rebuilt, fails its
  // checksum, cannot be extracted or copied is reported and left out; version.upd is
  // written only when every file of the package was installed (else the folder keeps
  // the version it had, and a failure entry says so); the temporary folders are
  // removed in every case. Raises when the temporary folders cannot be made (a link
  // where one is expected is refused, never followed), and EOperationCanceled when
  // the run is interrupted.
  void InstalarEm(const QString &Dir);

  // Dir + "UpdateTemp" and its "Unzip" folder, with the platform's separator.
  static QString DirTemp(const QString &Dir) {
    return Dir + QStringLiteral("UpdateTemp") + SeparadorDePastas();
  }
  static QString DirTempUnzip(const QString &Dir) {
    return DirTemp(Dir) + QStringLiteral("Unzip") + SeparadorDePastas();
  }

private:
  void LerPacote();
  void Relatar(const TerroInstalacao &Erro);
  void BaixarArquivo(const Platform::PastaSegura &Temp, const Platform::PastaSegura &Unzip,
                     const TArquivoPacote &Arquivo);
  void Extrair(const Platform::PastaSegura &Unzip, const Platform::PastaSegura &Terminal);
  qint64 ArquivosAInstalar(const Platform::PastaSegura &Temp, const Platform::PastaSegura &Unzip) const;
  void Copiar(const Platform::PastaSegura &Temp, const Platform::PastaSegura &Terminal);
  void GravarVersao(const Platform::PastaSegura &Temp, const Platform::PastaSegura &Terminal);

  TConnectionPtr FConn;
  TRelatorFalha FRelator;
  Platform::DonoArquivo FDono;
  TRelatorProgresso FSemProgresso;
  TRelatorProgresso *FProgresso = &FSemProgresso;
  qint64 FArquivosInstalados = 0;
  qint64 FBytesBaixados = 0;
  qint64 FPacoteId = 0;
  qint64 FVersao = 0;
  QList<TArquivoPacote> FArquivos;
  int FFalhas = 0; // failures of the current folder pass
};
