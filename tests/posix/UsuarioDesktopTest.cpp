// Whose terminal it is, decided from made-up environments and a made-up password
// database; and where that user's desktop is.
#include "posix/UsuarioDesktop.h"

#include <gtest/gtest.h>

namespace {

using Platform::TContaDoSistema;

// A made-up password database: 1001 has group 100 and a home with a trailing slash, 1002 has an
// empty home, and any uid not listed is unknown.
std::optional<TContaDoSistema> Conta(uid_t Uid) {
  switch (Uid) {
  case 0:
    return TContaDoSistema{0, 0, "root", "/root"};
  case 1000:
    return TContaDoSistema{1000, 1000, "maria", "/home/maria"};
  case 1001:
    return TContaDoSistema{1001, 100, "joao", "/home/joao/"};
  case 1002:
    return TContaDoSistema{1002, 1002, "semcasa", ""};
  default:
    return std::nullopt;
  }
}

// Pkexec and Sudo are the uid texts of those variables (nullptr when unset), Real is the real uid
// and Root says whether the process runs as root. The expected values show that an empty or
// unknown home becomes "/", and that ".wine/" is appended without doubling a slash: "/home/joao/"
// gives "/home/joao/.wine/".
TEST(UsuarioDesktop, PkexecThenSudoThenTheRunningUser) {
  const struct {
    const char *Caso;
    const char *Pkexec;
    const char *Sudo;
    const char *Prefixo;
    uid_t Real;
    bool Root;
    uid_t Uid;
    gid_t Gid;
    const char *Home;
    const char *PrefixoEsperado;
  } Casos[] = {
      {"relaunched by pkexec", "1000", nullptr, nullptr, 0, true, 1000, 1000, "/home/maria",
       "/home/maria/.wine/"},
      {"pkexec wins over sudo", "1000", "1001", nullptr, 0, true, 1000, 1000, "/home/maria",
       "/home/maria/.wine/"},
      {"kapinst under sudo", nullptr, "1001", nullptr, 0, true, 1001, 100, "/home/joao/",
       "/home/joao/.wine/"},
      {"the prefix the user had is kept", "1000", nullptr, "/home/maria/prefixos/kap", 0, true, 1000, 1000,
       "/home/maria", "/home/maria/prefixos/kap/"},
      {"root by itself", nullptr, nullptr, nullptr, 0, true, 0, 0, "/root", "/root/.wine/"},
      {"an ordinary user", nullptr, nullptr, nullptr, 1000, false, 1000, 1000, "/home/maria",
       "/home/maria/.wine/"},
      {"not root: the variables cannot name someone else", "0", "1001", nullptr, 1000, false, 1000, 1000,
       "/home/maria", "/home/maria/.wine/"},
      {"not a number: passed over", "maria", "1001x", nullptr, 0, true, 0, 0, "/root", "/root/.wine/"},
      {"a negative number is no user", "-1", "", nullptr, 0, true, 0, 0, "/root", "/root/.wine/"},
      {"an unknown user is passed over for the next", "4242", "1001", nullptr, 0, true, 1001, 100,
       "/home/joao/", "/home/joao/.wine/"},
      {"a user without a home", nullptr, "1002", nullptr, 0, true, 1002, 1002, "/", "/.wine/"},
      {"nobody known at all", nullptr, nullptr, nullptr, 4243, false, 4243, 4243, "/", "/.wine/"},
      {"an empty prefix counts as none", nullptr, "1000", "", 0, true, 1000, 1000, "/home/maria",
       "/home/maria/.wine/"},
  };
  // The made-up database Conta is passed in, so no case depends on the accounts of the machine
  // running the test.
  for (const auto &C : Casos) {
    SCOPED_TRACE(C.Caso);
    const Platform::TUsuarioDesktop U =
        Platform::EscolherUsuarioDesktop(C.Pkexec, C.Sudo, C.Prefixo, C.Real, C.Root, Conta);
    EXPECT_EQ(U.Uid, C.Uid);
    EXPECT_EQ(U.Gid, C.Gid);
    EXPECT_EQ(U.Home, C.Home);
    EXPECT_EQ(U.PrefixoWine, C.PrefixoEsperado);
  }
}

// "$HOME" is replaced by the home given; an absolute path is kept as it is, while a relative path,
// an unclosed quote, a missing key or empty text all give "".
TEST(UsuarioDesktop, TheDesktopFolderOfUserDirs) {
  const struct {
    std::string Texto;
    std::string Esperada;
  } Casos[] = {
      {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\nXDG_DESKTOP_DIR=\"$HOME/Área de trabalho\"\n",
       "/home/maria/Área de trabalho"},
      {"XDG_DESKTOP_DIR=\"/srv/mesa\"\n", "/srv/mesa"},
      {"XDG_DESKTOP_DIR=\"relativo\"\n", ""},
      {"XDG_DESKTOP_DIR=\"$HOME/sem fim\n", ""},
      {"XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n", ""},
      {"", ""},
  };
  for (const auto &C : Casos)
    EXPECT_EQ(Platform::PastaDesktopDe(C.Texto, "/home/maria"), C.Esperada) << C.Texto;
}

} // namespace
