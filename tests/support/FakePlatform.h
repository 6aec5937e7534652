// A recording stand-in for the operating system, for tests.
//
//   FakePlatformGuard Fake;                 // installs a fresh fake, restores on exit
//   Fake->SetArguments("<Log>");            // raw line: "<exe path>" <Log>
//   Fake->DebuggerPresent = true;           // answers are plain public fields
//   ... code under test ...
//   EXPECT_EQ(Fake->RunAsAdminCalls.size(), 1u); // side effects are recorded
//
// The guard gives every test its own temporary folder: the executable "lives" in
// Root()/bin/, the desktop is Root()/Desktop/, the Windows folders are under
// Root()/windows/; all of them exist. Answers may be changed at any time; the recorded
// calls are guarded by Lock, so read them after the work under test has finished (or
// take Lock). Extend the fake with new fields as new facilities appear.
//
// The address sweep and the console are passed to the real platform: the tests of the
// search sweep real listeners on loopback, and a console has no lasting effect.
#pragma once

#include "Platform.h"

#include <QTemporaryDir>

#include <map>
#include <mutex>

class FakePlatform : public Platform::IPlatform {
public:
  // Answers.
  std::string ExePath = "/opt/kap/DidizuruviVidaveve"; // the guard puts it in its folder
  std::string RawLine;                                 // see SetArguments
  std::string Desktop = "/home/usuario/Desktop/";
  bool DebuggerPresent = false;
  std::optional<Platform::TWindowsVersion> Version;
  std::string SystemDir = "/wine/drive_c/windows/system32/";
  std::string SysWow64Dir = "/wine/drive_c/windows/syswow64/"; // "": a 32-bit system
  std::string WindowsDir = "/wine/drive_c/windows/";
  std::string FontsDir = "/wine/drive_c/windows/Fonts/";
  std::string Computer = "TERMINAL01";
  std::vector<std::string> Addresses;
  std::optional<std::vector<Platform::TNetInterface>> Interfaces = std::vector<Platform::TNetInterface>{};
  std::vector<Platform::TNetAdapter> Adapters;
  std::vector<std::string> Drives = {"/"};
  std::string SystemDriveRoot = "/";
  Platform::TServiceState ServiceAnswer = Platform::TServiceState::NotAvailable;
  std::map<std::string, Platform::TServiceState> ServiceAnswers; // by name; others: ServiceAnswer
  // Results of the recorded actions.
  bool RunAsAdminResult = true;
  Platform::TResultadoRegistro RegisterLibraryResult = Platform::TResultadoRegistro::Registrada;
  Platform::TExecucao32Bits Execucao32 = Platform::TExecucao32Bits::Executa;
  Platform::TFimDoPrograma Sonda32; // how the probe ended, with Execucao32
  // How the program that prepares the system folders ended (Programa empty: none ran).
  Platform::TFimDoPrograma PrepareSystemFoldersProgram;
  bool NeedsPreparing = false; // SystemFoldersNeedPreparing
  // The installation's side effects (system folders, libraries, fonts, shortcuts, hand
  // over) done by the real platform instead: a real installation, with the fake's
  // drives, desktop and network. The Wine prefix is then the process's (WINEPREFIX).
  bool InstalacaoReal = false;
  bool AddFontResult = true;
  bool CreateShortcutResult = true;
  std::optional<Platform::TFimDoPrograma> ShortcutIconTimeOut; // every shortcut's icon tool
  bool DesktopUserMayWriteResult = true;
  bool PrepareSystemFoldersResult = true;
  bool CreateInternetShortcutResult = true;
  bool HandOverResult = true;
  bool OpenUrlResult = true;

  // Recorded actions, in call order.
  struct RunAsAdminCall {
    std::string FileName;
    std::string Parameters;
  };
  struct ServiceCall {
    std::string Host;
    std::string Name;
    int StartWaitMs = 0;
  };
  mutable std::mutex Lock;
  std::vector<RunAsAdminCall> RunAsAdminCalls;
  struct RegisterCall {
    std::string Regsvr32;
    std::string Library;
  };
  std::vector<RegisterCall> RegisteredLibraries;
  int Runs32BitCalls = 0;
  std::vector<std::string> AddedFonts;
  std::vector<Platform::TDefinicaoAtalho> Shortcuts;
  std::vector<Platform::TDefinicaoAtalhoInternet> InternetShortcuts;
  struct HandOverCall {
    std::string Path;
    bool Private = false;
  };
  std::vector<HandOverCall> HandedOver;
  int PrepareSystemFoldersCalls = 0;
  std::vector<std::string> OpenedUrls;
  std::vector<ServiceCall> ServiceCalls;

  // The raw line becomes the quoted executable path, then Arguments after one space
  // (nothing when empty), as the POSIX platform builds it; the cached command line of
  // TConfiguracao is forgotten.
  void SetArguments(const std::string &Arguments);

  char PathSeparator() const override { return '/'; }
  std::string ExecutablePath() override { return ExePath; }
  std::string ExecutableDir() override;
  std::string RawCommandLine() override { return RawLine; }
  std::string DesktopPath() override { return Desktop; }
  bool RunAsAdmin(const std::string &FileName, const std::string &Parameters) override;
  bool IsDebuggerPresent() override { return DebuggerPresent; }
  std::optional<Platform::TWindowsVersion> GetWindowsVersion() override { return Version; }
  std::string SystemDirectory() override { return InstalacaoReal ? FNative->SystemDirectory() : SystemDir; }
  std::string WindowsDirectory() override {
    return InstalacaoReal ? FNative->WindowsDirectory() : WindowsDir;
  }
  std::string FontsDirectory() override { return InstalacaoReal ? FNative->FontsDirectory() : FontsDir; }
  std::string ComputerName() override { return Computer; }
  std::vector<std::string> HostAddresses() override { return Addresses; }
  std::optional<std::vector<Platform::TNetInterface>> NetworkInterfaces() override { return Interfaces; }
  std::vector<Platform::TNetAdapter> NetworkAdapters() override { return Adapters; }
  void SweepAddresses(const Platform::TAddressRange &Range, const Platform::TSweepOptions &Options,
                      Platform::ICancellation &Cancel, const Platform::TSweepResult &OnResult) override {
    FNative->SweepAddresses(Range, Options, Cancel, OnResult);
  }
  std::vector<std::string> FixedDrives() override { return Drives; }
  std::string SystemDrive() override { return SystemDriveRoot; }
  bool IsTerminal(Platform::TStdStream Stream) override { return FNative->IsTerminal(Stream); }
  bool HideInputEcho() override { return FNative->HideInputEcho(); }
  void RestoreInputEcho() override { FNative->RestoreInputEcho(); }
  void WriteText(Platform::TStdStream Stream, const std::string &Text) override {
    FNative->WriteText(Stream, Text);
  }
  void RewriteLine(Platform::TStdStream Stream, const std::string &Text) override {
    FNative->RewriteLine(Stream, Text);
  }
  bool SystemFoldersNeedPreparing() override {
    return InstalacaoReal ? FNative->SystemFoldersNeedPreparing() : NeedsPreparing;
  }
  Platform::TPreparoDoSistema PrepareSystemFolders() override;
  // SystemDir and SysWow64Dir.
  Platform::TPastasDeSistema SystemFolders() override;
  // The file's real header; the folders are the fake's SystemDir and SysWow64Dir.
  Platform::TArquiteturaPE FileArchitecture(const std::string &Path) override;
  Platform::TDestinoBiblioteca LibraryDestination(const std::string &LibraryPath) override;
  Platform::TResposta32Bits Runs32BitPrograms() override;
  // Copies like the real platform (never over an existing file), in the test's folders.
  bool CopyToSystemFolder(const std::string &Source, const std::string &Destination) override;
  // RegisterLibraryResult, as a regsvr32 that answered it.
  Platform::TFimDoPrograma RegisterLibrary(const std::string &Regsvr32,
                                           const std::string &LibraryPath) override;
  // The libraries registered, without the regsvr32 each was given.
  std::vector<std::string> Registered() const;
  bool AddFont(const std::string &FontPath) override;
  bool DesktopUserMayWrite(const std::string &) override { return DesktopUserMayWriteResult; }
  Platform::TAtalhoCriado CreateShortcut(const Platform::TDefinicaoAtalho &Definicao) override;
  bool CreateInternetShortcut(const Platform::TDefinicaoAtalhoInternet &Definicao) override;
  bool HandOver(const std::string &Path, bool Private) override;
  bool OpenUrl(const std::string &Url) override;
  Platform::TServiceState EnsureServiceRunning(const std::string &Host, const std::string &Name,
                                               int StartWaitMs) override;

private:
  std::unique_ptr<Platform::IPlatform> FNative = Platform::CreateNative();
};

// Installs a new FakePlatform for the life of the guard, with its own temporary folder,
// and puts the previous platform back at the end. TConfiguracao forgets its cached
// command line on both occasions.
class FakePlatformGuard {
public:
  FakePlatformGuard();
  ~FakePlatformGuard();
  FakePlatformGuard(const FakePlatformGuard &) = delete;
  FakePlatformGuard &operator=(const FakePlatformGuard &) = delete;

  FakePlatform &operator*() const { return *FFake; }
  FakePlatform *operator->() const { return FFake; }
  QString Root() const;   // the temporary folder, with separator
  QString ExeDir() const; // Root() + "bin/"

private:
  QTemporaryDir FRoot;
  FakePlatform *FFake; // owned by the platform registry while installed
  std::unique_ptr<Platform::IPlatform> FPrevious;
};
