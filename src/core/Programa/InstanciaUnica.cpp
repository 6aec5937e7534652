#include "Programa/InstanciaUnica.h"

#include <QDir>
#include <QLockFile>

TInstanciaUnica::TInstanciaUnica(const QString &Pasta, const QString &Nome)
    : FTrava(std::make_unique<QLockFile>(QDir(Pasta).filePath(Nome + QStringLiteral(".lock")))) {
  // Held for as long as the wizard runs: never stale by age, only by a dead process.
  FTrava->setStaleLockTime(0);
}

TInstanciaUnica::~TInstanciaUnica() = default;

bool TInstanciaUnica::Adquirir() {
  if (FTrava->tryLock(0))
    return true;
  return FTrava->error() != QLockFile::LockFailedError;
}
