// Real Windows libraries for the packages of the tests: the registrable library of
// each architecture that the build makes with the mingw-w64 compilers
// (cmake/ProgramasPE.cmake, src/pe/). Its DllRegisterServer notes the library under
// HKEY_CURRENT_USER\Software\KapTestes\Registrados.
#pragma once

#include "support/ArquivosDeTeste.h"

#include <QByteArray>
#include <QString>

namespace BibliotecasPE {

inline QString Caminho(const char *Arquitetura) {
  return qEnvironmentVariable("KAP_BINARY_DIR") + QStringLiteral("/pe/biblioteca-registravel-") +
         QString::fromLatin1(Arquitetura) + QStringLiteral(".dll");
}

// The bytes of the 32-bit ("x86") or 64-bit ("x64") library; "<ausente>" when the
// build did not make it.
inline QByteArray Registravel(const char *Arquitetura) { return ArquivosDeTeste::Ler(Caminho(Arquitetura)); }
inline QByteArray Registravel32() { return Registravel("x86"); }
inline QByteArray Registravel64() { return Registravel("x64"); }

} // namespace BibliotecasPE
