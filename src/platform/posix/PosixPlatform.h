// The platform on Linux and other POSIX systems. The retail programs are Windows
// programs run through Wine, so the installation facilities map onto the Wine prefix
// and the freedesktop desktop. One source file per group of facilities.
#pragma once

#include "Platform.h"

namespace Platform {

class TPosixPlatform : public IPlatform {
public:
  // Process and start-up (Processo.cpp).
  char PathSeparator() const override { return '/'; }
  std::string ExecutablePath() override;
  std::string ExecutableDir() override;
  std::string RawCommandLine() override;
  std::string DesktopPath() override;
  bool RunAsAdmin(const std::string &FileName, const std::string &Parameters) override;
  bool IsDebuggerPresent() override;
  std::optional<TWindowsVersion> GetWindowsVersion() override { return std::nullopt; }

  // Wine prefix folders (Wine.cpp).
  std::string SystemDirectory() override;
  std::string WindowsDirectory() override;
  std::string FontsDirectory() override;

  // Network (Rede.cpp).
  std::string ComputerName() override;
  std::vector<std::string> HostAddresses() override;
  std::optional<std::vector<TNetInterface>> NetworkInterfaces() override;
  std::vector<TNetAdapter> NetworkAdapters() override;

  // Address sweep (Varredura.cpp).
  void SweepAddresses(const TAddressRange &Range, const TSweepOptions &Options, ICancellation &Cancel,
                      const TSweepResult &OnResult) override;

  // Disks (Discos.cpp).
  std::vector<std::string> FixedDrives() override;
  std::string SystemDrive() override { return "/"; }

  // Console (Terminal.cpp).
  bool IsTerminal(TStdStream Stream) override;
  bool HideInputEcho() override;
  void RestoreInputEcho() override;
  void RewriteLine(TStdStream Stream, const std::string &Text) override;
  void WriteText(TStdStream Stream, const std::string &Text) override;

  // Wine work, as the desktop user in their prefix (Wine.cpp).
  bool SystemFoldersNeedPreparing() override;
  TPreparoDoSistema PrepareSystemFolders() override;
  TPastasDeSistema SystemFolders() override;
  TDestinoBiblioteca LibraryDestination(const std::string &LibraryPath) override;
  TResposta32Bits Runs32BitPrograms() override;
  bool CopyToSystemFolder(const std::string &Source, const std::string &Destination) override;
  TFimDoPrograma RegisterLibrary(const std::string &Regsvr32, const std::string &LibraryPath) override;
  // The first bytes of a file, read as the desktop user (CabecalhoPE.cpp).
  TArquiteturaPE FileArchitecture(const std::string &Path) override;

  // Installation side effects on the desktop and in the terminal folder (Instalacao.cpp).
  bool AddFont(const std::string &FontPath) override; // Fontes.cpp
  bool DesktopUserMayWrite(const std::string &Folder) override;
  TAtalhoCriado CreateShortcut(const TDefinicaoAtalho &Definicao) override;
  bool CreateInternetShortcut(const TDefinicaoAtalhoInternet &Definicao) override;
  bool HandOver(const std::string &Path, bool Private) override;
  bool OpenUrl(const std::string &Url) override;

  // Services: the database runs outside any service manager we could reach.
  TServiceState EnsureServiceRunning(const std::string &, const std::string &, int) override {
    return TServiceState::NotAvailable;
  }

private:
  std::string Sonda32(); // the 32-bit probe program, "" when it is not installed
};

} // namespace Platform
