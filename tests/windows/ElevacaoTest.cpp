// The elevated wizard and the desktop: how it writes there and how it opens links, for
// every situation the system can answer (a table: Wine shows only one of them, elevated
// with a split token and no desktop shell), then what Wine can show for real.
#include "ApoioWindows.h"
#include "ArquivoSeguro.h"
#include "Platform.h"
#include "windows/UsuarioDoDesktop.h"

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <vector>

using namespace ApoioWindows;
using Platform::TAberturaDeEndereco;
using Platform::TEscritaNoDesktop;
using Platform::TSituacaoElevacao;
using Platform::TUsuarioDaSessao;

namespace {

TSituacaoElevacao Situacao(bool Elevado, bool Ligado, bool LigadoAge, TUsuarioDaSessao Usuario,
                           bool TokenDoShell, bool ShellPresente) {
  TSituacaoElevacao S;
  S.Elevado = Elevado;
  S.TokenLigado = Ligado;
  S.TokenLigadoAge = LigadoAge;
  S.Usuario = Usuario;
  S.TokenDoShell = TokenDoShell;
  S.ShellPresente = ShellPresente;
  return S;
}

struct TCasoEscrita {
  const char *Nome;
  TSituacaoElevacao Situacao;
  TEscritaNoDesktop Esperada;
};

TEST(PlatformWindowsElevacao, HowTheDesktopIsWrittenInEverySituation) {
  using U = TUsuarioDaSessao;
  using E = TEscritaNoDesktop;
  const std::vector<TCasoEscrita> Casos = {
      {"not elevated: the user's own rights", Situacao(false, false, false, U::Mesmo, true, true),
       E::ComoEstou},
      {"not elevated, no session known", Situacao(false, false, false, U::Desconhecido, false, false),
       E::ComoEstou},
      {"the consent prompt, a linked token that acts (Wine)",
       Situacao(true, true, true, U::Mesmo, false, false), E::PeloTokenLigado},
      {"the same without a session user", Situacao(true, true, true, U::Desconhecido, false, false),
       E::PeloTokenLigado},
      {"the consent prompt on Windows: an identification token, the shell's token",
       Situacao(true, true, false, U::Mesmo, true, true), E::PeloTokenDoShell},
      {"a linked token that cannot act and no shell", Situacao(true, true, false, U::Mesmo, false, false),
       E::PastaDoProprioUsuario},
      {"an administrator's credentials typed for another user",
       Situacao(true, true, true, U::Outro, false, true), E::PastaDoUsuarioDaSessao},
      {"another user's session without a split token", Situacao(true, false, false, U::Outro, false, true),
       E::PastaDoUsuarioDaSessao},
      {"no split token (prompt off, built-in administrator)",
       Situacao(true, false, false, U::Mesmo, false, true), E::ComoEstou},
      {"elevated, no split token, no session", Situacao(true, false, false, U::Desconhecido, false, false),
       E::PastaDoProprioUsuario},
  };
  for (const TCasoEscrita &Caso : Casos) {
    SCOPED_TRACE(Caso.Nome);
    EXPECT_EQ(Platform::EscolherEscritaNoDesktop(Caso.Situacao), Caso.Esperada);
  }
}

struct TCasoAbertura {
  const char *Nome;
  TSituacaoElevacao Situacao;
  TAberturaDeEndereco Esperada;
};

TEST(PlatformWindowsElevacao, HowALinkIsOpenedInEverySituation) {
  using U = TUsuarioDaSessao;
  using A = TAberturaDeEndereco;
  const std::vector<TCasoAbertura> Casos = {
      {"not elevated", Situacao(false, false, false, U::Mesmo, true, true), A::Direta},
      {"not elevated, no shell", Situacao(false, false, false, U::Desconhecido, false, false), A::Direta},
      {"elevated with the desktop's shell", Situacao(true, true, false, U::Mesmo, true, true), A::PeloShell},
      {"elevated for another user, with the shell", Situacao(true, true, true, U::Outro, false, true),
       A::PeloShell},
      {"elevated without a shell (Wine): never as administrator",
       Situacao(true, true, true, U::Mesmo, false, false), A::Nenhuma},
  };
  for (const TCasoAbertura &Caso : Casos) {
    SCOPED_TRACE(Caso.Nome);
    EXPECT_EQ(Platform::EscolherAbertura(Caso.Situacao), Caso.Esperada);
  }
}

// A file that holds a secret: full control for the system, the administrators, this
// process's user and the desktop session's, once each; nothing from the folder.
TEST(PlatformWindowsElevacao, AFileWithASecretIsForItsUsersAlone) {
  const std::string Base = "D:P(A;;FA;;;SY)(A;;FA;;;BA)";
  EXPECT_EQ(Platform::DescritorPrivado("S-1-5-21-1-2-3-1001", "S-1-5-21-1-2-3-1001"),
            Base + "(A;;FA;;;S-1-5-21-1-2-3-1001)");
  EXPECT_EQ(Platform::DescritorPrivado("S-1-5-21-1-2-3-500", "S-1-5-21-1-2-3-1001"),
            Base + "(A;;FA;;;S-1-5-21-1-2-3-500)(A;;FA;;;S-1-5-21-1-2-3-1001)");
  EXPECT_EQ(Platform::DescritorPrivado("S-1-5-21-1-2-3-500", ""), Base + "(A;;FA;;;S-1-5-21-1-2-3-500)");
  EXPECT_EQ(Platform::DescritorPrivado("", ""), Base);

  // Written so, read back by its writer. Wine keeps no permissions of a file: what the
  // file got is read back on Windows only.
  TPastaTemporaria Pasta("kap-privado");
  const Platform::TPastaSegura P = Platform::TPastaSegura::Abrir(Pasta.Caminho());
  P.Gravar("connection.conf", "[connection]\r\n", Platform::TDonoArquivo{{}, {}, 0600});
  std::string Lido;
  ASSERT_TRUE(LerArquivo(Pasta.Caminho() + "connection.conf", Lido));
  EXPECT_EQ(Lido, "[connection]\r\n");
  if (!SobWine()) {
    PSECURITY_DESCRIPTOR Descritor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(Largo(Pasta.Caminho() + "connection.conf").c_str(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                                    &Descritor),
              DWORD(ERROR_SUCCESS));
    LPWSTR Texto = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        Descritor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &Texto, nullptr));
    const std::string Sddl = Utf8(Texto);
    LocalFree(Texto);
    LocalFree(Descritor);
    EXPECT_EQ(Sddl.rfind("D:P", 0), 0u) << Sddl;
    for (const char *Outros : {";;;AU)", ";;;BU)", ";;;WD)"})
      EXPECT_EQ(Sddl.find(Outros), std::string::npos) << Sddl;
  }
}

// Wine runs every program elevated with a split token whose unelevated half acts: the
// desktop is then written acting as that half, the same user without the elevation.
TEST(PlatformWindowsElevacao, TheDesktopIsWrittenActingAsTheUnelevatedToken) {
  const TSituacaoElevacao S = Platform::LerSituacaoElevacao();
  if (!S.Elevado || !S.TokenLigado || !S.TokenLigadoAge)
    GTEST_SKIP() << "not elevated with a linked token that acts";
  EXPECT_EQ(Platform::EscolherEscritaNoDesktop(S), TEscritaNoDesktop::PeloTokenLigado);
  HANDLE Processo = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &Processo));
  unsigned char UsuarioProcesso[256] = {};
  DWORD Tamanho = 0;
  ASSERT_TRUE(GetTokenInformation(Processo, TokenUser, UsuarioProcesso, sizeof(UsuarioProcesso), &Tamanho));
  CloseHandle(Processo);
  bool Rodou = false;
  EXPECT_TRUE(Platform::AgirNoDesktop(TEscritaNoDesktop::PeloTokenLigado, [&] {
    Rodou = true;
    HANDLE Thread = nullptr;
    EXPECT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &Thread));
    TOKEN_ELEVATION_TYPE Tipo = TokenElevationTypeDefault;
    DWORD N = 0;
    EXPECT_TRUE(GetTokenInformation(Thread, TokenElevationType, &Tipo, sizeof(Tipo), &N));
    EXPECT_EQ(Tipo, TokenElevationTypeLimited);
    unsigned char UsuarioThread[256] = {};
    EXPECT_TRUE(GetTokenInformation(Thread, TokenUser, UsuarioThread, sizeof(UsuarioThread), &N));
    EXPECT_TRUE(EqualSid(reinterpret_cast<TOKEN_USER *>(UsuarioThread)->User.Sid,
                         reinterpret_cast<TOKEN_USER *>(UsuarioProcesso)->User.Sid));
    CloseHandle(Thread);
    return true;
  }));
  EXPECT_TRUE(Rodou);
  // Afterwards the thread is itself again.
  HANDLE Thread = nullptr;
  EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &Thread));

  // The shortcuts still land, and a folder that is not there takes none.
  TPastaTemporaria Desktop("kap-desktop");
  const auto P = Platform::CreateNative();
  EXPECT_TRUE(P->DesktopUserMayWrite(Desktop.Caminho()));
  EXPECT_FALSE(P->DesktopUserMayWrite(Desktop.Caminho() + "nao-existe\\"));
  Platform::TDefinicaoAtalhoInternet D;
  D.Destination = Desktop.Caminho() + "Tolv Prela Kap - YouTube.URL";
  D.Url = "https://www.youtube.com/playlist?list=PLx";
  EXPECT_TRUE(P->CreateInternetShortcut(D));
  EXPECT_TRUE(Existe(D.Destination));
}

// Elevated, with no desktop shell to start the browser as the user (a Wine prefix has
// none), a link is not opened at all rather than opened as administrator.
TEST(PlatformWindowsElevacao, AnElevatedRunWithoutADesktopShellOpensNoLink) {
  const TSituacaoElevacao S = Platform::LerSituacaoElevacao();
  if (!S.Elevado || S.ShellPresente)
    GTEST_SKIP() << "needs an elevated run without a desktop shell";
  EXPECT_FALSE(Platform::CreateNative()->OpenUrl("https://www.example.com/"));
}

} // namespace
