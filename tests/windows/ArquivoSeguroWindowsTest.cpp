// Files written with privilege on Windows: a file, link or junction planted at the name
// is replaced and never written through, names with accents round-trip, a folder is
// locked by one run, a half-written file leaves nothing behind.
#include "ApoioWindows.h"
#include "ArquivoSeguro.h"

#include <aclapi.h>
#include <io.h>
#include <sddl.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace ApoioWindows;
using Platform::EArquivo;
using Platform::TArquivoNovo;
using Platform::TDonoArquivo;
using Platform::TPastaSegura;

namespace {

std::string Conteudo(const std::string &Caminho) {
  std::string Bytes;
  return LerArquivo(Caminho, Bytes) ? Bytes : std::string("<nenhum>");
}

DWORD Atributos(const std::string &Caminho) { return GetFileAttributesW(Largo(Caminho).c_str()); }

// A symbolic link made the way Windows allows without privilege in developer mode;
// false where the system refuses it.
bool LinkSimbolico(const std::string &Link, const std::string &Alvo, bool Pasta) {
  if (!CreateSymbolicLinkW(Largo(Link).c_str(), Largo(Alvo).c_str(),
                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE |
                               (Pasta ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0)))
    return false;
  const DWORD Attr = Atributos(Link);
  return Attr != INVALID_FILE_ATTRIBUTES && (Attr & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Under Wine: a Unix symbolic link planted from outside Windows, as another user of
// the machine would plant it ("ln -s", started as the Unix program it is). Wine shows
// such a link as the file it points at, so only the effect can be checked.
bool LinkUnix(const std::string &Link, const std::string &Alvo) {
  using TNomeUnix = char *(__cdecl *)(const wchar_t *);
  const auto NomeUnix = reinterpret_cast<TNomeUnix>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!NomeUnix || !Existe("Z:\\bin\\ln"))
    return false;
  char *LinkUnix = NomeUnix(Largo(Link).c_str());
  char *AlvoUnix = NomeUnix(Largo(Alvo).c_str());
  const bool Nomes = LinkUnix && AlvoUnix;
  std::wstring Linha = Nomes ? Largo(std::string("ln -s \"") + AlvoUnix + "\" \"" + LinkUnix + "\"") : L"";
  HeapFree(GetProcessHeap(), 0, LinkUnix);
  HeapFree(GetProcessHeap(), 0, AlvoUnix);
  if (!Nomes)
    return false;
  STARTUPINFOW Inicio{};
  Inicio.cb = sizeof(Inicio);
  PROCESS_INFORMATION Processo{};
  if (!CreateProcessW(L"Z:\\bin\\ln", Linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &Inicio,
                      &Processo))
    return false;
  if (Processo.hThread)
    CloseHandle(Processo.hThread);
  if (Processo.hProcess)
    CloseHandle(Processo.hProcess);
  // A Unix program gives no process to wait for: the link appears when it is done.
  for (int Espera = 0; Espera < 100 && !Existe(Link); ++Espera)
    Sleep(50);
  return Existe(Link);
}

// A junction (mount point) from Link to the folder Alvo, as "mklink /J" makes it.
bool Juncao(const std::string &Link, const std::string &Alvo) {
  if (!CreateDirectoryW(Largo(Link).c_str(), nullptr))
    return false;
  const HANDLE H = CreateFileW(Largo(Link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (H == INVALID_HANDLE_VALUE)
    return false;
  std::wstring Destino = L"\\??\\" + Largo(Alvo);
  if (Destino.back() == L'\\')
    Destino.pop_back();
  const std::wstring Impresso = Destino.substr(4);
  std::vector<unsigned char> Buffer(1024, 0);
  auto *Cabecalho = reinterpret_cast<DWORD *>(Buffer.data());
  Cabecalho[0] = IO_REPARSE_TAG_MOUNT_POINT;
  auto *Dados = reinterpret_cast<USHORT *>(Buffer.data() + 8);
  const USHORT TamDestino = USHORT(Destino.size() * 2), TamImpresso = USHORT(Impresso.size() * 2);
  Dados[0] = 0;                      // SubstituteNameOffset
  Dados[1] = TamDestino;             // SubstituteNameLength
  Dados[2] = USHORT(TamDestino + 2); // PrintNameOffset
  Dados[3] = TamImpresso;            // PrintNameLength
  auto *Caminhos = reinterpret_cast<wchar_t *>(Buffer.data() + 16);
  std::copy(Destino.begin(), Destino.end(), Caminhos);
  std::copy(Impresso.begin(), Impresso.end(), Caminhos + Destino.size() + 1);
  const USHORT TamanhoDados = USHORT(8 + TamDestino + 2 + TamImpresso + 2);
  reinterpret_cast<USHORT *>(Buffer.data() + 4)[0] = TamanhoDados;
  DWORD Devolvidos = 0;
  const BOOL Ok = DeviceIoControl(H, FSCTL_SET_REPARSE_POINT, Buffer.data(), DWORD(8 + TamanhoDados), nullptr,
                                  0, &Devolvidos, nullptr);
  CloseHandle(H);
  const DWORD Attr = Atributos(Link);
  if (!Ok || Attr == INVALID_FILE_ATTRIBUTES || !(Attr & FILE_ATTRIBUTE_REPARSE_POINT)) {
    RemoveDirectoryW(Largo(Link).c_str());
    return false;
  }
  return true;
}

std::vector<std::string> Entradas(const std::string &Pasta) {
  std::vector<std::string> Nomes;
  WIN32_FIND_DATAW Dados{};
  const HANDLE Busca = FindFirstFileW(Largo(Pasta + "*").c_str(), &Dados);
  if (Busca == INVALID_HANDLE_VALUE)
    return Nomes;
  do {
    const std::string Nome = Utf8(Dados.cFileName);
    if (Nome != "." && Nome != "..")
      Nomes.push_back(Nome);
  } while (FindNextFileW(Busca, &Dados));
  FindClose(Busca);
  std::sort(Nomes.begin(), Nomes.end());
  return Nomes;
}

class ArquivoSeguroWindows : public ::testing::Test {
protected:
  void SetUp() override {
    Pasta = Raiz.Caminho() + "Área de Trabalho\\";
    Fora = Raiz.Caminho() + "fora\\";
    ASSERT_TRUE(CreateDirectoryW(Largo(Pasta).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Largo(Fora).c_str(), nullptr));
    ASSERT_TRUE(GravarArquivo(Fora + "segredo", "original"));
  }

  std::string PastaRaiz() const { return Raiz.Caminho(); }

  TPastaTemporaria Raiz;
  std::string Pasta, Fora;
};

TEST_F(ArquivoSeguroWindows, NamesWithAccentsRoundTrip) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  EXPECT_EQ(P.Caminho(), Pasta);
  P.Gravar("Balcão ç.txt", "conteúdo", P.DonoDaPasta(0644));
  EXPECT_EQ(Conteudo(Pasta + "Balcão ç.txt"), "conteúdo");
  EXPECT_EQ(P.Ler("Balcão ç.txt"), std::optional<std::string>("conteúdo"));
  EXPECT_EQ(P.Arquivos(), std::vector<std::string>({"Balcão ç.txt"}));
  EXPECT_EQ(P.TipoDe("Balcão ç.txt"), TPastaSegura::Tipo::Arquivo);
  const TDonoArquivo Dono;
  const TPastaSegura Sub = P.Subpasta("Configuração", &Dono);
  EXPECT_EQ(Sub.Caminho(), Pasta + "Configuração\\");
  EXPECT_EQ(P.TipoDe("Configuração"), TPastaSegura::Tipo::Pasta);
  // Forward slashes are taken as the separator.
  std::string ComBarras = Pasta;
  std::replace(ComBarras.begin(), ComBarras.end(), '\\', '/');
  EXPECT_EQ(TPastaSegura::Abrir(ComBarras).Arquivos(), std::vector<std::string>({"Balcão ç.txt"}));
}

TEST_F(ArquivoSeguroWindows, APlantedFileIsReplacedWhole) {
  ASSERT_TRUE(GravarArquivo(Pasta + "Caixa.lnk", "antigo e mais comprido"));
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  P.Gravar("Caixa.lnk", "novo", P.DonoDaPasta(0644));
  EXPECT_EQ(Conteudo(Pasta + "Caixa.lnk"), "novo");
  // No temporary file stays.
  EXPECT_EQ(Entradas(Pasta), std::vector<std::string>({"Caixa.lnk"}));
}

TEST_F(ArquivoSeguroWindows, APlantedLinkIsReplacedNotWrittenThrough) {
  if (!LinkSimbolico(Pasta + "Caixa.lnk", Fora + "segredo", false))
    GTEST_SKIP() << "this system makes no symbolic links for an unprivileged user";
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  EXPECT_EQ(P.TipoDe("Caixa.lnk"), TPastaSegura::Tipo::Link);
  EXPECT_EQ(P.Ler("Caixa.lnk"), std::nullopt); // never read through
  P.Gravar("Caixa.lnk", "novo", P.DonoDaPasta(0644));
  EXPECT_EQ(Conteudo(Fora + "segredo"), "original");
  EXPECT_EQ(Conteudo(Pasta + "Caixa.lnk"), "novo");
  EXPECT_FALSE(Atributos(Pasta + "Caixa.lnk") & FILE_ATTRIBUTE_REPARSE_POINT);
}

TEST_F(ArquivoSeguroWindows, AUnixLinkPlantedUnderWineIsReplacedNotWrittenThrough) {
  if (!SobWine())
    GTEST_SKIP() << "Unix links exist under Wine only";
  if (!LinkUnix(Pasta + "Caixa.lnk", Fora + "segredo"))
    GTEST_SKIP() << "no Unix program could plant the link";
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  P.Gravar("Caixa.lnk", "novo", P.DonoDaPasta(0644));
  EXPECT_EQ(Conteudo(Fora + "segredo"), "original");
  EXPECT_EQ(Conteudo(Pasta + "Caixa.lnk"), "novo");
  EXPECT_EQ(Entradas(Pasta), std::vector<std::string>({"Caixa.lnk"}));
}

TEST_F(ArquivoSeguroWindows, APlantedJunctionIsReplacedNotFollowed) {
  if (!Juncao(Pasta + "SistemaKAP_ret", Fora))
    GTEST_SKIP() << "this system makes no junctions";
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  EXPECT_EQ(P.TipoDe("SistemaKAP_ret"), TPastaSegura::Tipo::Link);
  // A folder through it is refused, a file at its name replaces it.
  EXPECT_THROW(P.Subpasta("SistemaKAP_ret"), EArquivo);
  EXPECT_THROW(TPastaSegura::Abrir(Pasta + "SistemaKAP_ret"), EArquivo);
  P.Gravar("SistemaKAP_ret", "novo", P.DonoDaPasta(0644));
  EXPECT_EQ(Conteudo(Pasta + "SistemaKAP_ret"), "novo");
  EXPECT_EQ(Entradas(Fora), std::vector<std::string>({"segredo"}));
  // Removed itself, the folder it pointed at untouched.
  ASSERT_TRUE(DeleteFileW(Largo(Pasta + "SistemaKAP_ret").c_str()));
  ASSERT_TRUE(Juncao(Pasta + "UpdateTemp", Fora));
  P.Remover("UpdateTemp");
  EXPECT_EQ(P.TipoDe("UpdateTemp"), TPastaSegura::Tipo::Nenhum);
  EXPECT_EQ(Conteudo(Fora + "segredo"), "original");
}

TEST_F(ArquivoSeguroWindows, WrongNamesAndPathsAreRefused) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  for (const char *Nome : {"", ".", "..", "a\\b", "a/b", "C:x", "fim.", "fim "}) {
    SCOPED_TRACE(Nome);
    EXPECT_THROW(P.Gravar(Nome, "x", TDonoArquivo{}), EArquivo);
    EXPECT_THROW(P.Subpasta(Nome), EArquivo);
  }
  EXPECT_THROW(TPastaSegura::Abrir(Pasta + "nao-existe"), EArquivo);
  EXPECT_THROW(TPastaSegura::Abrir(Fora + "segredo"), EArquivo); // a file
  EXPECT_THROW(P.Subpasta("falta"), EArquivo);                   // missing, no owner given
  try {
    TPastaSegura::Abrir(Pasta + "nao-existe");
  } catch (const EArquivo &E) {
    EXPECT_EQ(E.Codigo(), ENOENT);
    EXPECT_NE(std::string(E.what()).find("não existe"), std::string::npos) << E.what();
  }
}

TEST_F(ArquivoSeguroWindows, RemovingAFolderEmptiesItFirst) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  const TDonoArquivo Dono;
  {
    const TPastaSegura A = P.Subpasta("ação", &Dono);
    A.Gravar("um", "1", Dono);
    const TPastaSegura B = A.Subpasta("b", &Dono);
    B.Gravar("dois", "2", Dono);
    ASSERT_TRUE(SetFileAttributesW(Largo(B.Caminho() + "dois").c_str(), FILE_ATTRIBUTE_READONLY));
  }
  P.Gravar("solto", "3", Dono);
  P.Remover("ação");
  P.Remover("nada aqui"); // nothing there is fine
  EXPECT_EQ(Entradas(Pasta), std::vector<std::string>({"solto"}));
  P.Esvaziar();
  EXPECT_TRUE(Entradas(Pasta).empty());
}

// A tree 300 folders deep (longer than MAX_PATH, which Wine and a Windows with long paths
// make) goes whole: the removal walks it without recursion, reopening the folders it let
// go on the way down.
TEST_F(ArquivoSeguroWindows, AFolderOfAnyDepthIsRemoved) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  const TDonoArquivo Dono;
  {
    TPastaSegura Atual = P.Subpasta("fundo", &Dono);
    for (int Nivel = 0; Nivel < 300; ++Nivel) {
      try {
        Atual = Atual.Subpasta("p", &Dono);
      } catch (const EArquivo &E) {
        GTEST_SKIP() << "this system makes no folder " << Nivel << " levels down: " << E.what();
      }
      if (Nivel % 100 == 0)
        Atual.Gravar("f.txt", "x", Dono);
    }
  }
  P.Remover("fundo");
  EXPECT_TRUE(Entradas(Pasta).empty());
}

// A failure for lack of space is noted on its thread, whoever words it; no other one.
TEST_F(ArquivoSeguroWindows, ALackOfSpaceIsNoted) {
  const Platform::TFaltaDeEspaco Desde;
  (void)EArquivo(EACCES, "outra falha");
  EXPECT_FALSE(Desde.Houve());
  (void)EArquivo(ENOSPC, "disco cheio");
  EXPECT_TRUE(Desde.Houve());
  // An elevated run acts for no other account: its own folders are all it trusts.
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  EXPECT_EQ(P.PrivadaDaInstalacao(), P.Privada());
}

TEST_F(ArquivoSeguroWindows, ANewFileNotConcludedLeavesNothing) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  {
    TArquivoNovo Arquivo(P, "parcial.bin", TDonoArquivo{});
    Arquivo.Gravar("abc", 3);
    EXPECT_EQ(Arquivo.Gravados(), 3u);
    EXPECT_EQ(Entradas(Pasta).size(), 1u); // the temporary file, under another name
  }
  EXPECT_TRUE(Entradas(Pasta).empty());
  // A folder at the name is not replaced.
  const TDonoArquivo Dono;
  P.Subpasta("pasta", &Dono);
  EXPECT_THROW(P.Gravar("pasta", "x", Dono), EArquivo);
  EXPECT_EQ(Entradas(Pasta), std::vector<std::string>({"pasta"}));
}

// Files finished without their own flush, then one flush for the folder's disk: where
// the volume may be opened it is flushed, and a flush that worked raises nothing.
TEST_F(ArquivoSeguroWindows, FilesLeftToOneFlushAreWrittenByIt) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  for (const char *Nome : {"um.bin", "dois.bin"}) {
    TArquivoNovo Arquivo(P, Nome, TDonoArquivo{});
    Arquivo.Gravar("abc", 3);
    Arquivo.Concluir(false);
  }
  EXPECT_NO_THROW(P.Sincronizar());
  EXPECT_EQ(Conteudo(Pasta + "um.bin"), "abc");
  EXPECT_EQ(Conteudo(Pasta + "dois.bin"), "abc");
}

TEST_F(ArquivoSeguroWindows, MovedBetweenFolders) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  const TPastaSegura F = TPastaSegura::Abrir(Fora);
  P.Gravar("mover.txt", "movido", TDonoArquivo{});
  P.Mover("mover.txt", F, "segredo");
  EXPECT_EQ(Conteudo(Fora + "segredo"), "movido");
  EXPECT_TRUE(Entradas(Pasta).empty());
}

TEST_F(ArquivoSeguroWindows, ReadThroughADescriptor) {
  const TPastaSegura P = TPastaSegura::Abrir(Fora);
  Platform::TDescritor Fd = P.AbrirParaLer("segredo");
  ASSERT_GE(Fd.Valor(), 0);
  char Bytes[16] = {};
  EXPECT_EQ(_read(Fd.Valor(), Bytes, sizeof(Bytes)), 8);
  EXPECT_EQ(std::string(Bytes), "original");
  EXPECT_TRUE(Fd.Fechar());
  EXPECT_THROW(P.AbrirParaLer("nao-existe"), EArquivo);
  EXPECT_EQ(P.Ler("nao-existe"), std::nullopt);
  EXPECT_THROW(P.Ler("segredo", 3), EArquivo); // over the limit
  EXPECT_GT(P.EspacoLivre(), 0u);
}

TEST_F(ArquivoSeguroWindows, OneLockPerFolder) {
  {
    const TPastaSegura Primeira = TPastaSegura::Abrir(Pasta);
    ASSERT_TRUE(Primeira.Travar());
    EXPECT_TRUE(Primeira.Travar()); // its own lock again
    {
      const TPastaSegura Segunda = TPastaSegura::Abrir(Pasta);
      EXPECT_FALSE(Segunda.Travar());
    }
    const TPastaSegura Outra = TPastaSegura::Abrir(Fora);
    EXPECT_TRUE(Outra.Travar());
  }
  // Released with the folder's object.
  const TPastaSegura Depois = TPastaSegura::Abrir(Pasta);
  EXPECT_TRUE(Depois.Travar());
}

// The folder held cannot be renamed away under the writer.
TEST_F(ArquivoSeguroWindows, AHeldFolderCannotBeSwapped) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  EXPECT_FALSE(MoveFileExW(Largo(Pasta.substr(0, Pasta.size() - 1)).c_str(),
                           Largo(Raiz.Caminho() + "outra").c_str(), 0));
  P.Gravar("ok", "1", TDonoArquivo{});
  EXPECT_EQ(Conteudo(Pasta + "ok"), "1");
}

} // namespace

namespace {

TEST_F(ArquivoSeguroWindows, LogsAreAppendedToAndASecondNameIsRefused) {
  const std::string Log = Pasta + "instalação.log";
  Platform::AcrescentarAoArquivo(Log, "um\r\n");
  Platform::AcrescentarAoArquivo(Log, "dois\r\n");
  EXPECT_EQ(Conteudo(Log), "um\r\ndois\r\n");
  // A second name of someone else's file would make the append land there.
  if (!CreateHardLinkW(Largo(Pasta + "forjado.log").c_str(), Largo(Fora + "segredo").c_str(), nullptr))
    GTEST_SKIP() << "this system makes no hard links here";
  EXPECT_THROW(Platform::AcrescentarAoArquivo(Pasta + "forjado.log", "forjado\r\n"), EArquivo);
  EXPECT_EQ(Conteudo(Fora + "segredo"), "original");
  EXPECT_THROW(Platform::AcrescentarAoArquivo(Pasta, "x"), EArquivo); // no file name
}

} // namespace

namespace {

// The roots of the drives and a path relative to the current folder open too; a
// duplicate is a handle of its own on the same folder.
TEST_F(ArquivoSeguroWindows, RootsRelativePathsAndDuplicates) {
  const TPastaSegura Unidade = TPastaSegura::Abrir("C:\\");
  EXPECT_EQ(Unidade.Caminho(), "C:\\");
  EXPECT_GT(Unidade.EspacoLivre(), 0u);
  EXPECT_EQ(Unidade.TipoDe("windows"), TPastaSegura::Tipo::Pasta);

  wchar_t Antes[MAX_PATH] = {};
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, Antes), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(Largo(PastaRaiz()).c_str()));
  const TPastaSegura Relativa = TPastaSegura::Abrir("Área de Trabalho");
  SetCurrentDirectoryW(Antes);
  EXPECT_EQ(Relativa.Caminho(), Pasta);

  const TPastaSegura Copia = Relativa.Duplicar();
  Copia.Gravar("pela copia", "1", TDonoArquivo{});
  EXPECT_EQ(Relativa.Arquivos(), std::vector<std::string>({"pela copia"}));
  EXPECT_THROW(Relativa.Subpasta("pela copia"), EArquivo); // a file, not a folder
}

} // namespace

namespace {

// What a killed run left under the one form of temporary name goes; the rest stays.
TEST_F(ArquivoSeguroWindows, TemporaryNamesLeftBehindAreSweptAndNothingElse) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  const std::string Deixado = Platform::NomeTemporario("VemarNFe.exe");
  const std::string PastaTemp = Platform::NomeTemporario("sub");
  ASSERT_TRUE(GravarArquivo(Pasta + Deixado, "meio arquivo"));
  ASSERT_TRUE(CreateDirectoryW(Largo(Pasta + PastaTemp).c_str(), nullptr));
  for (const char *Nome : {"VemarNFe.exe", ".VemarNFe.exe.novo", "dados.fdb"})
    ASSERT_TRUE(GravarArquivo(Pasta + Nome, "fica"));
  EXPECT_EQ(P.RemoverTemporarios(), 1u);
  std::vector<std::string> Esperadas = {".VemarNFe.exe.novo", "VemarNFe.exe", "dados.fdb", PastaTemp};
  std::sort(Esperadas.begin(), Esperadas.end());
  EXPECT_EQ(Entradas(Pasta), Esperadas);
}

// The staging folder's files: made at their names, gone when not finished, replaced by
// a second one; the folders and files of a pass move whole where nothing is.
TEST_F(ArquivoSeguroWindows, DirectFilesAndMovesWithoutReplacing) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta);
  const TPastaSegura F = TPastaSegura::Abrir(Fora);
  {
    TArquivoNovo Parcial(P, "a.exe", TDonoArquivo{}, TArquivoNovo::Modo::Direto);
    Parcial.Gravar("abc", 3);
    EXPECT_EQ(Entradas(Pasta), std::vector<std::string>({"a.exe"}));
  }
  EXPECT_TRUE(Entradas(Pasta).empty());
  for (const char *Texto : {"primeiro", "segundo"}) {
    TArquivoNovo Arquivo(P, "a.exe", TDonoArquivo{}, TArquivoNovo::Modo::Direto);
    Arquivo.Gravar(Texto, strlen(Texto));
    Arquivo.Concluir(false);
  }
  EXPECT_EQ(Conteudo(Pasta + "a.exe"), "segundo");
  const TDonoArquivo Dono;
  P.Subpasta("sub", &Dono).Gravar("x.dll", "x", Dono); // let go: a folder held open does not move
  using T = TPastaSegura::Tipo;
  EXPECT_EQ(P.Entradas(), (std::vector<std::pair<std::string, T>>{{"a.exe", T::Arquivo}, {"sub", T::Pasta}}));
  EXPECT_TRUE(P.Privada());
  P.MoverSemSubstituir("a.exe", F, "a.exe");
  EXPECT_THROW(P.MoverSemSubstituir("sub", F, "segredo"), EArquivo);
  EXPECT_EQ(Conteudo(Fora + "segredo"), "original");
  P.MoverSemSubstituir("sub", F, "sub");
  EXPECT_EQ(Conteudo(Fora + "sub\\x.dll"), "x");
  EXPECT_EQ(Conteudo(Fora + "a.exe"), "segundo");
  EXPECT_TRUE(Entradas(Pasta).empty());
}

} // namespace

namespace {

// The DACL of Caminho in SDDL.
std::string Dacl(const std::string &Caminho) {
  PSECURITY_DESCRIPTOR Descritor = nullptr;
  if (GetNamedSecurityInfoW(Largo(Caminho).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &Descritor) != ERROR_SUCCESS)
    return "<ilegível>";
  LPWSTR Texto = nullptr;
  const bool Ok = ConvertSecurityDescriptorToStringSecurityDescriptorW(
      Descritor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &Texto, nullptr);
  const std::string Sddl = Ok ? Utf8(Texto) : "<ilegível>";
  LocalFree(Texto);
  LocalFree(Descritor);
  return Sddl;
}

} // namespace

// A folder that takes another's place gets the entries set on the old one itself (a
// protected list that lets the users read; an entry of its own beside what it
// inherits); what it inherits comes from where it is.
TEST_F(ArquivoSeguroWindows, AFolderTakesTheAccessSetOnTheOneItReplaces) {
  const struct {
    const wchar_t *Sddl;
    SECURITY_INFORMATION Heranca;
  } Casos[] = {
      {L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)", PROTECTED_DACL_SECURITY_INFORMATION},
      {L"D:(A;OICI;0x1200a9;;;BU)", UNPROTECTED_DACL_SECURITY_INFORMATION}};
  int N = 0;
  for (const auto &Caso : Casos) {
    SCOPED_TRACE(Utf8(Caso.Sddl));
    const std::string Velha = Pasta + "velha" + std::to_string(N) + "\\",
                      Nova = Pasta + "nova" + std::to_string(N++) + "\\";
    ASSERT_TRUE(CreateDirectoryW(Largo(Velha).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Largo(Nova).c_str(), nullptr));
    PSECURITY_DESCRIPTOR Propria = nullptr;
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorW(Caso.Sddl, SDDL_REVISION_1, &Propria, nullptr));
    BOOL Presente = FALSE, Padrao = FALSE;
    PACL Acl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(Propria, &Presente, &Acl, &Padrao));
    ASSERT_EQ(SetNamedSecurityInfoW(Largo(Velha).data(), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | Caso.Heranca, nullptr, nullptr, Acl, nullptr),
              DWORD(ERROR_SUCCESS));
    LocalFree(Propria);

    const TPastaSegura DaVelha = TPastaSegura::Abrir(Velha), DaNova = TPastaSegura::Abrir(Nova);
    DaNova.CopiarAcessoDe(DaVelha);
    EXPECT_TRUE(DaNova.MesmaMontagem(DaVelha));
    // Wine keeps no permissions of a file: what the folder got is read back on Windows only.
    if (!SobWine()) {
      EXPECT_EQ(Dacl(Nova), Dacl(Velha));
    }
  }
}
