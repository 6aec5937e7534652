#include "Engine/LocalInstalacao.h"

#include "ArquivoSeguro.h"
#include "Engine/NomesInstalacao.h"
#include "Helper/Caminhos.h"
#include "Platform.h"
#include "Threading/ThreadDaJanela.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

TLocalInstalacao::TLocalInstalacao(const QString &Drive) : FDrive(Drive) {}

QString TLocalInstalacao::Raiz() const {
  if (FDrive.isEmpty())
    return QString();
  return ComSeparadorFinal(FDrive) + NomeRaiz() + SeparadorDePastas();
}

QString TLocalInstalacao::PastaTerminal(const QString &Raiz, TTipoServidor Tipo) {
  return Raiz + (Tipo == TTipoServidor::tsEscritorio ? TNomesInstalacao::_DIR_ESCRITORIO
                                                     : TNomesInstalacao::_DIR_RETAGUARDA);
}

QStringList TLocalInstalacao::Drives() {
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

bool TLocalInstalacao::CriarRaiz(const QString &Raiz, bool Acima) {
  TThreadDaJanela::ExigirFora("TLocalInstalacao::CriarRaiz");
  QString Existente = QDir::cleanPath(QFileInfo(Raiz).absoluteFilePath());
  QStringList Faltam;
  while (!QFileInfo(Existente).isDir()) {
    const QFileInfo Info(Existente);
    if (Info.path() == Existente || Info.fileName().isEmpty())
      return false; // not even the drive is there
    Faltam.prepend(Info.fileName());
    Existente = Info.path();
  }
  if (Faltam.size() > 1 && !Acima)
    return false;
  try {
    Platform::TDonoArquivo Dono;
    Dono.Modo = 0755;
    Platform::TPastaSegura Pasta =
        Platform::TPastaSegura::Abrir(ComSeparadorFinal(QDir::toNativeSeparators(Existente)).toStdString());
    for (const QString &Nome : Faltam)
      Pasta = Pasta.Subpasta(Nome.toStdString(), &Dono);
  } catch (const std::exception &) {
    // Said by the answer: the caller tells the user its own way.
  }
  return QFileInfo(Raiz).isDir();
}
