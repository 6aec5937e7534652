// The newest released update package of a server's "atualizador" database and its
// installation into a terminal folder: the files rebuilt and checked in temporary
// folders, the zip archives extracted, the other files copied, version.upd written.
#pragma once

#include "Engine/ArquivoPacote.h"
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
  // connection or one of the queries fails.
  TPacoteAtualizador(const TServidor &Servidor, TRelatorFalha Relator);

  qint64 PacoteId() const { return FPacoteId; }
  qint64 Versao() const { return FVersao; }
  const QList<TArquivoPacote> &Arquivos() const { return FArquivos; }

  // One folder pass into Dir (with separator). A file that cannot be rebuilt, fails its
  // checksum, cannot be extracted or copied is reported and left out; the temporary
  // folders are removed in every case. Raises when the temporary folders or
  // version.upd cannot be made.
  void InstalarEm(const QString &Dir);

  // Dir + "UpdateTemp" and its "Unzip" folder, with the platform's separator.
  static QString DirTemp(const QString &Dir) { return Dir + QStringLiteral("UpdateTemp") + Separador(); }
  static QString DirTempUnzip(const QString &Dir) {
    return DirTemp(Dir) + QStringLiteral("Unzip") + Separador();
  }

private:
  static QChar Separador() { return QLatin1Char(Platform::Get().PathSeparator()); }
  void LerPacote();
  void Baixar(const QString &Dir);
  void BaixarArquivo(const QString &Dir, const TArquivoPacote &Arquivo);
  void Extrair(const QString &Dir);
  void GravarVersao(const QString &Dir);
  void Copiar(const QString &Dir);
  void CopiarArquivo(const QString &Dir, const QString &NomeTemp);

  TConnectionPtr FConn;
  TRelatorFalha FRelator;
  qint64 FPacoteId = 0;
  qint64 FVersao = 0;
  QList<TArquivoPacote> FArquivos;
};
