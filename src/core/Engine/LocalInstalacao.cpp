/*
 * Builds the installation root and terminal folder paths, lists the fixed drives, and makes a
 * missing root. CriarRaiz walks up from the requested path to the nearest existing folder,
 * collecting the missing names, then opens that folder as a Platform::TPastaSegura and creates
 * each missing level beneath it in order. Every failure leaves as an EInOutError whose message the
 * user reads.
 */
#include "Engine/LocalInstalacao.h"

#include "ArquivoSeguro.h"
#include "Engine/NomesInstalacao.h"
#include "Exceptions.h"
#include "Helper/Caminhos.h"
#include "Platform.h"
#include "Threading/ThreadDaJanela.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>

TLocalInstalacao::TLocalInstalacao(const QString &Drive) : FDrive(Drive) {}

TLocalInstalacao TLocalInstalacao::DaRaiz(const QString &Raiz) {
  TLocalInstalacao Local;
  Local.FRaiz = Raiz;
  return Local;
}

QString TLocalInstalacao::Raiz() const {
  if (!FRaiz.isEmpty())
    return FRaiz;
  if (FDrive.isEmpty())
    return QString();
  // A root given to DaRaiz wins over the drive; from the drive "D:" this gives "D:\SistemaKAP\".
  return ComSeparadorFinal(FDrive) + NomeRaiz() + SeparadorDePastas();
}

QString TLocalInstalacao::PastaTerminal(const QString &Raiz, TTipoServidor Tipo) {
  return Raiz + (Tipo == TTipoServidor::tsEscritorio ? TNomesInstalacao::_DIR_ESCRITORIO
                                                     : TNomesInstalacao::_DIR_RETAGUARDA);
}

QStringList TLocalInstalacao::Drives() {
  // Listing drives can stall on a drive that does not answer, so the call is checked to be off the
  // window's thread.
  TThreadDaJanela::ExigirFora("TLocalInstalacao::Drives");
  QStringList Drives;
  for (const std::string &Drive : Platform::Get().FixedDrives())
    Drives << QString::fromStdString(Drive);
  return Drives;
}

bool TLocalInstalacao::RaizExiste(const QString &Raiz) {
  TThreadDaJanela::ExigirFora("TLocalInstalacao::RaizExiste");
  return QFileInfo(Raiz).isDir();
}

namespace {

[[noreturn]] void Recusar(const QString &Motivo) { throw EInOutError(Motivo); }

QString Nativo(const QString &Caminho) { return QDir::toNativeSeparators(Caminho); }

// The sub-folder Nome of Pasta (the folder at Caminho), made when missing. A folder
// that exists and yet takes no new entry, and says it with "no such entry" (/proc,
// /sys), is named for what it is rather than for a folder that does not exist.
Platform::TPastaSegura Criar(const Platform::TPastaSegura &Pasta, const QString &Caminho,
                             const QString &Nome) {
  Platform::TDonoArquivo Dono;
  // Only the mode is set here; the rest of the owner stays as default-constructed.
  Dono.Modo = 0755;
  try {
    return Pasta.Subpasta(Nome.toStdString(), &Dono);
  } catch (const Platform::EArquivo &E) {
    // ENOENT while creating inside a folder that is already open means that folder takes no new
    // entries, not that it is missing.
    if (E.Codigo() == ENOENT)
      Recusar(QStringLiteral("Não foi possível criar a pasta \"%1\": a pasta \"%2\" não aceita pastas novas.")
                  .arg(Nativo(QDir(Caminho).filePath(Nome)), Nativo(Caminho)));
    // Any other error keeps the platform's own message.
    Recusar(QString::fromStdString(E.what()));
  }
}

} // namespace

void TLocalInstalacao::CriarRaiz(const QString &Raiz, bool Acima) {
  TThreadDaJanela::ExigirFora("TLocalInstalacao::CriarRaiz");
  // The path is made absolute and cleaned first, so ".." and doubled separators do not count as
  // levels to create.
  QString Existente = QDir::cleanPath(QFileInfo(Raiz).absoluteFilePath());
  QStringList Faltam;
  while (!QFileInfo(Existente).isDir()) {
    const QFileInfo Info(Existente);
    if (Info.exists())
      Recusar(QStringLiteral("\"%1\" é um arquivo, não uma pasta.").arg(Nativo(Existente)));
    // Reaching the top without meeting any folder means the root's drive itself is missing.
    if (Info.path() == Existente || Info.fileName().isEmpty())
      Recusar(QStringLiteral("A unidade de \"%1\" não existe.").arg(Nativo(Raiz)));
    // For "/srv/a/b" with only "/srv" present, Faltam ends as ["a", "b"] and Existente as "/srv".
    Faltam.prepend(Info.fileName());
    Existente = Info.path();
  }
  // Without Acima only the last level may be missing: in that example, "/srv/a" is reported as not
  // existing.
  if (Faltam.size() > 1 && !Acima)
    Recusar(
        QStringLiteral("A pasta \"%1\" não existe.").arg(Nativo(QDir(Existente).filePath(Faltam.first()))));
  // A lambda lets the folder be initialised inside a try block; Recusar never returns, so every
  // path either returns a folder or throws.
  Platform::TPastaSegura Pasta = [&] {
    try {
      return Platform::TPastaSegura::Abrir(ComSeparadorFinal(Nativo(Existente)).toStdString());
    } catch (const Platform::EArquivo &E) {
      Recusar(QString::fromStdString(E.what()));
    }
  }();
  // Each level is created under the folder object returned for the previous one; Existente follows
  // along only for Criar's messages.
  for (const QString &Nome : Faltam) {
    Pasta = Criar(Pasta, Existente, Nome);
    Existente = QDir(Existente).filePath(Nome);
  }
}
