// The Windows platform's answers about the process, the system and the machine,
// checked against what Windows itself says.
#include "ApoioWindows.h"
#include "Platform.h"
#include "windows/Programas.h"

#include <iphlpapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <thread>
#include <vector>

using namespace ApoioWindows;

namespace {

std::string Minusculas(std::string Texto) {
  std::transform(Texto.begin(), Texto.end(), Texto.begin(),
                 [](unsigned char C) { return char(std::tolower(C)); });
  return Texto;
}

bool EhPasta(const std::string &Caminho) {
  const DWORD Attr = GetFileAttributesW(Largo(Caminho).c_str());
  return Attr != INVALID_FILE_ATTRIBUTES && (Attr & FILE_ATTRIBUTE_DIRECTORY);
}

std::string Variavel(const wchar_t *Nome) {
  wchar_t Valor[1024] = {};
  const DWORD N = GetEnvironmentVariableW(Nome, Valor, 1024);
  return N == 0 || N >= 1024 ? std::string() : Utf8(Valor);
}

// The event a child of the waiting test makes once it runs (Papel: "filho", "neto").
std::wstring EventoDoFilho(const std::string &Pai, const char *Papel) {
  return Largo("Local\\KapTesteEspera-" + Pai + "-" + Papel);
}

bool EventoExiste(const std::wstring &Nome) {
  const HANDLE Evento = OpenEventW(SYNCHRONIZE, FALSE, Nome.c_str());
  if (!Evento)
    return false;
  CloseHandle(Evento);
  return true;
}

std::string EstePrograma() {
  wchar_t Caminho[MAX_PATH] = {};
  const DWORD N = GetModuleFileNameW(nullptr, Caminho, MAX_PATH);
  return Utf8(std::wstring(Caminho, N));
}

// The child of AProgramThatDoesNotAnswerIsStoppedWithWhatItStarted: starts a copy of
// itself (the grandchild), says it runs and never ends.
TEST(PlatformWindowsFilho, NeverEnds) {
  const std::string Pai = Variavel(L"KAP_ESPERA_PAI"), Papel = Variavel(L"KAP_ESPERA_PAPEL");
  if (Pai.empty())
    GTEST_SKIP() << "run by AProgramThatDoesNotAnswerIsStoppedWithWhatItStarted only";
  if (Papel == "filho") {
    SetEnvironmentVariableW(L"KAP_ESPERA_PAPEL", L"neto");
    std::wstring Linha = L"\"" + Largo(EstePrograma()) + L"\" --gtest_filter=PlatformWindowsFilho.NeverEnds";
    STARTUPINFOW Inicio{};
    Inicio.cb = sizeof(Inicio);
    PROCESS_INFORMATION Processo{};
    ASSERT_TRUE(CreateProcessW(nullptr, Linha.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &Inicio, &Processo));
    CloseHandle(Processo.hThread);
    CloseHandle(Processo.hProcess);
  }
  const HANDLE Evento = CreateEventW(nullptr, TRUE, TRUE, EventoDoFilho(Pai, Papel.c_str()).c_str());
  ASSERT_NE(Evento, nullptr);
  Sleep(INFINITE);
}

// The programs the platform waits for (regsvr32) are waited for within their limit, and
// one that runs out is stopped with every program it started; how each ended is told.
TEST(PlatformWindows, HowAnAwaitedProgramEndedIsToldApart) {
  const std::string Cmd = Platform::CreateNative()->SystemDirectory() + "cmd.exe";
  using C = Platform::TFimDoPrograma::TComo;
  const Platform::TFimDoPrograma Sete = Platform::ExecutarEsperando(Cmd, "/c exit 7", "cmd.exe", 60000);
  EXPECT_EQ(Sete.Como, C::Terminou);
  EXPECT_EQ(Sete.Valor, 7);
  EXPECT_EQ(Sete.Programa, "cmd.exe");
  const Platform::TFimDoPrograma Ausente =
      Platform::ExecutarEsperando("C:\\nao-existe\\regsvr32.exe", "/s x.dll", "regsvr32.exe", 60000);
  EXPECT_EQ(Ausente.Como, C::NaoIniciado);
  EXPECT_EQ(Ausente.Programa, "regsvr32.exe");
}

TEST(PlatformWindows, AProgramThatDoesNotAnswerIsStoppedWithWhatItStarted) {
  const std::string Pai = std::to_string(GetCurrentProcessId());
  SetEnvironmentVariableW(L"KAP_ESPERA_PAI", Largo(Pai).c_str());
  SetEnvironmentVariableW(L"KAP_ESPERA_PAPEL", L"filho");
  // The limit bounds how long the children may take to start; the test looks for them
  // meanwhile, and finds them gone afterwards.
  constexpr int Limite = 20000;
  Platform::TFimDoPrograma Fim;
  std::thread Espera([&] {
    Fim = Platform::ExecutarEsperando(EstePrograma(), "--gtest_filter=PlatformWindowsFilho.NeverEnds",
                                      "filho", Limite);
  });
  bool Vistos = false;
  for (int I = 0; I < Limite / 50 && !Vistos; ++I) {
    Vistos = EventoExiste(EventoDoFilho(Pai, "filho")) && EventoExiste(EventoDoFilho(Pai, "neto"));
    if (!Vistos)
      Sleep(50);
  }
  Espera.join();
  SetEnvironmentVariableW(L"KAP_ESPERA_PAI", nullptr);
  SetEnvironmentVariableW(L"KAP_ESPERA_PAPEL", nullptr);
  EXPECT_TRUE(Vistos) << "the child and the grandchild did not start within the limit";
  EXPECT_EQ(Fim.Como, Platform::TFimDoPrograma::TComo::SemResposta);
  EXPECT_EQ(Fim.Programa, "filho");
  EXPECT_EQ(Fim.LimiteMs, Limite);
  bool Foram = false;
  for (int I = 0; I < 200 && !Foram; ++I) { // their handles close as they end
    Foram = !EventoExiste(EventoDoFilho(Pai, "filho")) && !EventoExiste(EventoDoFilho(Pai, "neto"));
    if (!Foram)
      Sleep(25);
  }
  EXPECT_TRUE(Foram) << "a program the child started outlived it";
}

// The child of the command-line tests: writes what it was given.
TEST(PlatformWindowsFilho, WritesItsRawCommandLine) {
  const std::string Saida = Variavel(L"KAP_LINHA_SAIDA");
  if (Saida.empty())
    GTEST_SKIP() << "run by RawCommandLineIsTheOneGiven and RelaunchHandsTheParametersOver only";
  ASSERT_TRUE(GravarArquivo(Saida, Platform::CreateNative()->RawCommandLine()));
}

// The child of ProgressLineWithoutAConsole: two progress lines on its standard output.
TEST(PlatformWindowsFilho, RewritesItsProgressLine) {
  if (Variavel(L"KAP_REESCREVER").empty())
    GTEST_SKIP() << "run by ProgressLineWithoutAConsole only";
  const auto P = Platform::CreateNative();
  EXPECT_FALSE(P->IsTerminal(Platform::TStdStream::Output));
  P->RewriteLine(Platform::TStdStream::Output, "ação 1");
  P->RewriteLine(Platform::TStdStream::Output, "ação 2");
}

// Starts this test program with Linha and the child test writing to Saida, and
// waits for it.
void ExecutarFilho(const std::string &Programa, std::wstring Linha, const std::string &Saida) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"KAP_LINHA_SAIDA", Largo(Saida).c_str()));
  STARTUPINFOW Inicio{};
  Inicio.cb = sizeof(Inicio);
  PROCESS_INFORMATION Processo{};
  const BOOL Iniciado = CreateProcessW(Largo(Programa).c_str(), Linha.data(), nullptr, nullptr, FALSE, 0,
                                       nullptr, nullptr, &Inicio, &Processo);
  SetEnvironmentVariableW(L"KAP_LINHA_SAIDA", nullptr);
  ASSERT_TRUE(Iniciado);
  WaitForSingleObject(Processo.hProcess, 60000);
  DWORD Codigo = 1;
  GetExitCodeProcess(Processo.hProcess, &Codigo);
  CloseHandle(Processo.hThread);
  CloseHandle(Processo.hProcess);
  EXPECT_EQ(Codigo, 0u);
}

// What the process was started with, quotes and spacing included. The child runs
// its one test only: a skipped test's line in this test's output would make CTest
// take this one as skipped.
TEST(PlatformWindows, RawCommandLineIsTheOneGiven) {
  const auto P = Platform::CreateNative();
  TPastaTemporaria Pasta;
  const std::string Programa = P->ExecutablePath();
  ASSERT_FALSE(Programa.empty());
  const std::vector<std::string> Linhas = {
      "\"" + Programa +
          "\" --gtest_filter=PlatformWindowsFilho.WritesItsRawCommandLine \"ação com espaço\" b",
      "\"" + Programa +
          "\" --gtest_filter=PlatformWindowsFilho.WritesItsRawCommandLine  <DesktopUsuario>C:\\Área de "
          "Trabalho\\</DesktopUsuario>",
  };
  for (std::size_t I = 0; I < Linhas.size(); ++I) {
    SCOPED_TRACE(Linhas[I]);
    const std::string Saida = Pasta.Caminho() + "linha" + std::to_string(I) + ".txt";
    ExecutarFilho(Programa, Largo(Linhas[I]), Saida);
    std::string Lida;
    ASSERT_TRUE(LerArquivo(Saida, Lida));
    EXPECT_EQ(Lida, Linhas[I]);
  }
}

// Under Wine the "runas" verb starts the program as it is (there is no elevation):
// the launch is handed over with the parameters as given, and not awaited.
TEST(PlatformWindows, RelaunchHandsTheParametersOver) {
  if (!SobWine())
    GTEST_SKIP() << "on Windows the relaunch asks the user for elevation";
  const auto P = Platform::CreateNative();
  TPastaTemporaria Pasta;
  const std::string Saida = Pasta.Caminho() + "relancado.txt";
  const std::string Parametros = "--gtest_filter=PlatformWindowsFilho.WritesItsRawCommandLine "
                                 "<DesktopUsuario>C:\\Área\\</DesktopUsuario>";
  ASSERT_TRUE(SetEnvironmentVariableW(L"KAP_LINHA_SAIDA", Largo(Saida).c_str()));
  const bool Entregue = P->RunAsAdmin(P->ExecutablePath(), Parametros);
  SetEnvironmentVariableW(L"KAP_LINHA_SAIDA", nullptr);
  ASSERT_TRUE(Entregue);
  std::string Lida;
  for (int Espera = 0; Espera < 600 && (!LerArquivo(Saida, Lida) || Lida.empty()); ++Espera)
    Sleep(100);
  EXPECT_NE(Lida.find(Parametros), std::string::npos) << Lida;
  // Give the child time to end before its folder goes.
  for (int Espera = 0; Espera < 50 && !DeleteFileW(Largo(Saida).c_str()); ++Espera)
    Sleep(100);
}

// Into a file or a pipe the progress line goes as UTF-8 text after a carriage return,
// each new line over the last.
TEST(PlatformWindows, ProgressLineWithoutAConsole) {
  const auto P = Platform::CreateNative();
  TPastaTemporaria Pasta;
  const std::string Saida = Pasta.Caminho() + "saida.txt";
  SECURITY_ATTRIBUTES Heranca{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE Arquivo = CreateFileW(Largo(Saida).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &Heranca,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(Arquivo, INVALID_HANDLE_VALUE);
  STARTUPINFOW Inicio{};
  Inicio.cb = sizeof(Inicio);
  Inicio.dwFlags = STARTF_USESTDHANDLES;
  Inicio.hStdOutput = Arquivo;
  Inicio.hStdError = Arquivo;
  Inicio.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  std::wstring Linha =
      L"\"" + Largo(P->ExecutablePath()) + L"\" --gtest_filter=PlatformWindowsFilho.Rewrites*";
  ASSERT_TRUE(SetEnvironmentVariableW(L"KAP_REESCREVER", L"1"));
  PROCESS_INFORMATION Processo{};
  const BOOL Iniciado = CreateProcessW(Largo(P->ExecutablePath()).c_str(), Linha.data(), nullptr, nullptr,
                                       TRUE, 0, nullptr, nullptr, &Inicio, &Processo);
  SetEnvironmentVariableW(L"KAP_REESCREVER", nullptr);
  CloseHandle(Arquivo);
  ASSERT_TRUE(Iniciado);
  WaitForSingleObject(Processo.hProcess, 60000);
  DWORD Codigo = 1;
  GetExitCodeProcess(Processo.hProcess, &Codigo);
  CloseHandle(Processo.hThread);
  CloseHandle(Processo.hProcess);
  EXPECT_EQ(Codigo, 0u);
  std::string Texto;
  ASSERT_TRUE(LerArquivo(Saida, Texto));
  EXPECT_NE(Texto.find("\ração 1\ração 2"), std::string::npos) << Texto;
}

TEST(PlatformWindows, ExecutableFolderHoldsTheProgram) {
  const auto P = Platform::CreateNative();
  const std::string Programa = P->ExecutablePath();
  EXPECT_TRUE(Existe(Programa)) << Programa;
  EXPECT_EQ(P->ExecutableDir(), Programa.substr(0, Programa.rfind('\\') + 1));
  EXPECT_EQ(P->PathSeparator(), '\\');
  EXPECT_FALSE(P->IsDebuggerPresent());
}

// The version the kernel publishes to every process (the shared user data page),
// which no compatibility layer changes.
TEST(PlatformWindows, VersionIsTheSystemsOwn) {
  const auto Versao = Platform::CreateNative()->GetWindowsVersion();
  ASSERT_TRUE(Versao.has_value());
  EXPECT_EQ(Versao->PlatformId, 2u); // VER_PLATFORM_WIN32_NT
  const auto *Compartilhada = reinterpret_cast<const volatile std::uint32_t *>(0x7FFE0000);
  EXPECT_EQ(Versao->Major, Compartilhada[0x26C / 4]);
  EXPECT_EQ(Versao->Minor, Compartilhada[0x270 / 4]);
  EXPECT_GE(Versao->Major, 6u);
}

TEST(PlatformWindows, SystemFoldersAreTheShells) {
  const auto P = Platform::CreateNative();
  const std::string Windows = P->WindowsDirectory();
  ASSERT_FALSE(Windows.empty());
  EXPECT_EQ(Windows.back(), '\\');
  EXPECT_TRUE(EhPasta(Windows)) << Windows;
  EXPECT_EQ(Minusculas(P->SystemDirectory()), Minusculas(Windows + "system32\\"));
  EXPECT_EQ(Minusculas(P->FontsDirectory()), Minusculas(Windows + "Fonts\\"));
  const std::string Desktop = P->DesktopPath();
  ASSERT_FALSE(Desktop.empty());
  EXPECT_EQ(Desktop.back(), '\\');
  EXPECT_TRUE(EhPasta(Desktop)) << Desktop;
  EXPECT_TRUE(P->PrepareSystemFolders().Prontas);
  EXPECT_EQ(P->SystemFolders().Sistema, P->SystemDirectory());
}

TEST(PlatformWindows, FixedDrivesStartWithTheSystems) {
  const auto P = Platform::CreateNative();
  const std::vector<std::string> Discos = P->FixedDrives();
  ASSERT_FALSE(Discos.empty());
  const std::string Sistema = P->SystemDrive();
  EXPECT_EQ(Minusculas(Sistema), Minusculas(P->WindowsDirectory().substr(0, 3)));
  EXPECT_EQ(Minusculas(Discos.front()), Minusculas(Sistema));
  for (const std::string &Disco : Discos) {
    ASSERT_EQ(Disco.size(), 3u) << Disco;
    EXPECT_EQ(Disco.substr(1), ":\\");
    EXPECT_EQ(GetDriveTypeW(Largo(Disco).c_str()), UINT(DRIVE_FIXED)) << Disco;
  }
  EXPECT_EQ(std::count(Discos.begin(), Discos.end(), Discos.front()), 1);
}

TEST(PlatformWindows, ComputerAndNetwork) {
  const auto P = Platform::CreateNative();
  const std::string Nome = P->ComputerName();
  EXPECT_FALSE(Nome.empty());
  EXPECT_LE(Nome.size(), 15u);

  const std::regex Ipv4(R"(\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3})");
  const std::vector<std::string> Enderecos = P->HostAddresses();
  ASSERT_FALSE(Enderecos.empty());
  for (const std::string &E : Enderecos)
    EXPECT_TRUE(std::regex_match(E, Ipv4)) << E;

  const auto Interfaces = P->NetworkInterfaces();
  ASSERT_TRUE(Interfaces.has_value());
  ASSERT_FALSE(Interfaces->empty());
  for (const Platform::TNetInterface &I : *Interfaces) {
    EXPECT_NE(I.Address, 0u);
    if (I.Loopback) {
      EXPECT_EQ(I.Address >> 24, 127u);
      EXPECT_FALSE(I.BroadcastSupport);
    }
    if (I.BroadcastSupport) {
      EXPECT_EQ(I.Broadcast, I.Address | ~I.Netmask);
    }
  }
  // The machine's identity is the first adapter's hardware address: the same table
  // as the IP Helper's own, in its order.
  const std::vector<Platform::TNetAdapter> Adaptadores = P->NetworkAdapters();
  ULONG Tamanho = 0;
  GetAdaptersInfo(nullptr, &Tamanho);
  std::vector<unsigned char> Buffer(Tamanho + 1, 0);
  std::size_t Esperados = 0;
  if (Tamanho > 0 && GetAdaptersInfo(reinterpret_cast<IP_ADAPTER_INFO *>(Buffer.data()), &Tamanho) == 0) {
    for (auto *A = reinterpret_cast<IP_ADAPTER_INFO *>(Buffer.data()); A; A = A->Next, ++Esperados) {
      ASSERT_LT(Esperados, Adaptadores.size());
      EXPECT_EQ(Adaptadores[Esperados].HardwareAddress,
                std::vector<std::uint8_t>(A->Address, A->Address + std::min<UINT>(A->AddressLength, 8)));
    }
  }
  EXPECT_EQ(Adaptadores.size(), Esperados);
}

TEST(PlatformWindows, ServiceControlOfAnUnknownServiceIsNotConfirmed) {
  const auto P = Platform::CreateNative();
  EXPECT_EQ(P->EnsureServiceRunning("", "kap-servico-que-nao-existe", 100),
            Platform::TServiceState::NotConfirmed);
  EXPECT_EQ(P->EnsureServiceRunning("a\\b", "MySQL", 100), Platform::TServiceState::NotConfirmed);
}

// Wine has its own services: one that runs already is confirmed at once, one that is
// stopped is started and awaited.
TEST(PlatformWindows, ServiceControlConfirmsOrStartsAService) {
  if (!SobWine())
    GTEST_SKIP() << "the services asked for are Wine's";
  const auto P = Platform::CreateNative();
  EXPECT_EQ(P->EnsureServiceRunning("", "PlugPlay", 5000), Platform::TServiceState::Running);
  const SC_HANDLE Gerenciador = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  ASSERT_TRUE(Gerenciador);
  const SC_HANDLE Servico = OpenServiceW(Gerenciador, L"Spooler", SERVICE_QUERY_STATUS);
  SERVICE_STATUS Estado{};
  const bool Parado =
      Servico && QueryServiceStatus(Servico, &Estado) && Estado.dwCurrentState == SERVICE_STOPPED;
  if (Servico)
    CloseServiceHandle(Servico);
  CloseServiceHandle(Gerenciador);
  if (!Parado)
    GTEST_SKIP() << "no stopped service to start";
  EXPECT_EQ(P->EnsureServiceRunning("", "Spooler", 10000), Platform::TServiceState::Running);
}

TEST(PlatformWindows, ConsoleChecksAnswerWithoutAConsole) {
  const auto P = Platform::CreateNative();
  // Standard input is /dev/null here: no console, nothing to hide.
  if (!P->IsTerminal(Platform::TStdStream::Input)) {
    EXPECT_FALSE(P->HideInputEcho());
  }
  P->RestoreInputEcho();
}

} // namespace
