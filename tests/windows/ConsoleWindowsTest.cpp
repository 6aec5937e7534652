// Text written to the standard streams: a console takes characters (its code page
// plays no part), a pipe or a file the UTF-8 bytes. And the drives of the host that
// Wine shows, which the options step does not offer.
#include "ApoioWindows.h"
#include "Platform.h"
#include "windows/Console.h"
#include "windows/Discos.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ApoioWindows;

namespace {

TEST(ConsoleWindows, WhatEachKindOfStreamTakes) {
  const struct {
    DWORD Tipo;
    bool ModoDeConsole;
    Platform::TEscritaPadrao Escrita;
  } Casos[] = {
      {FILE_TYPE_CHAR, true, Platform::TEscritaPadrao::Caracteres}, // a console
      {FILE_TYPE_CHAR, false, Platform::TEscritaPadrao::Bytes},     // NUL, a serial port
      {FILE_TYPE_PIPE, false, Platform::TEscritaPadrao::Bytes},     // a pipe (mintty, a script)
      {FILE_TYPE_DISK, false, Platform::TEscritaPadrao::Bytes},     // a file
      {FILE_TYPE_UNKNOWN, false, Platform::TEscritaPadrao::Bytes},  // no stream
      {FILE_TYPE_PIPE, true, Platform::TEscritaPadrao::Bytes},      // never seen: bytes are safe
  };
  for (const auto &C : Casos) {
    SCOPED_TRACE(std::to_string(C.Tipo) + (C.ModoDeConsole ? " console" : ""));
    EXPECT_EQ(Platform::EscritaPara(C.Tipo, C.ModoDeConsole), C.Escrita);
  }
}

// Into a file and into a pipe the text goes as its UTF-8 bytes, whole.
TEST(ConsoleWindows, FilesAndPipesGetTheUtf8Bytes) {
  const std::string Texto = "kapinst: Faixa de IP inválida; LOJA DEMONSTRAÇÃO – 日本\n";
  TPastaTemporaria Pasta;
  const std::string Caminho = Pasta.Caminho() + "saída.txt";
  const HANDLE Arquivo = CreateFileW(Largo(Caminho).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(Arquivo, INVALID_HANDLE_VALUE);
  Platform::EscreverNoPadrao(Arquivo, Texto);
  CloseHandle(Arquivo);
  std::string Lido;
  ASSERT_TRUE(LerArquivo(Caminho, Lido));
  EXPECT_EQ(Lido, Texto);

  HANDLE Leitura = nullptr, Escrita = nullptr;
  ASSERT_TRUE(CreatePipe(&Leitura, &Escrita, nullptr, 0));
  Platform::EscreverNoPadrao(Escrita, Texto);
  CloseHandle(Escrita);
  std::string DoCano;
  char Buffer[256];
  DWORD N = 0;
  while (ReadFile(Leitura, Buffer, sizeof(Buffer), &N, nullptr) && N > 0)
    DoCano.append(Buffer, N);
  CloseHandle(Leitura);
  EXPECT_EQ(DoCano, Texto);
}

TEST(DiscosWindows, DrivesThatShowTheHostAreKnownByTheirUnixFolder) {
  const std::string Windows = "/home/ana/.wine/dosdevices/c:/windows";
  const struct {
    const char *Drive;
    const char *PastaWindows;
    bool DoHospedeiro;
  } Casos[] = {
      {"/", Windows.c_str(), true},          // Z:, the host's root
      {"/home/ana/", Windows.c_str(), true}, // a drive added for the home
      {"/media/pendrive/", Windows.c_str(), true},
      {"/home/ana/.wine/dosdevices/c:/", Windows.c_str(), false}, // C:
      {"/home/ana/.wine/dosdevices/d:/", Windows.c_str(), false}, // another drive of the prefix
      {"/home/ana/.wine/drive_c/", "/home/ana/.wine/drive_c/windows", false},
      {"/home/ana/.wine-outro/dosdevices/c:/", Windows.c_str(), true}, // not this prefix
      {"", Windows.c_str(), false},                                    // Windows: no Unix name
      {"/", "", false},                                                // the prefix is not known
      {"/", "C:\\Windows", false},
  };
  for (const auto &C : Casos) {
    SCOPED_TRACE(std::string(C.Drive) + " with " + C.PastaWindows);
    EXPECT_EQ(Platform::DriveDoHospedeiro(C.Drive, C.PastaWindows), C.DoHospedeiro);
  }
}

// Wine's Z: (the host's root) is a drive of the system but not one to install on.
TEST(DiscosWindows, TheHostsRootIsNotOffered) {
  if (!SobWine())
    GTEST_SKIP() << "only Wine shows the host's folders as drives";
  if (GetDriveTypeW(L"Z:\\") != DRIVE_FIXED)
    GTEST_SKIP() << "this Wine prefix has no Z: drive";
  const std::vector<std::string> Discos = Platform::CreateNative()->FixedDrives();
  EXPECT_EQ(std::count_if(Discos.begin(), Discos.end(),
                          [](const std::string &D) { return D == "Z:\\" || D == "z:\\"; }),
            0);
  EXPECT_FALSE(Discos.empty()); // C: stays
}

} // namespace
