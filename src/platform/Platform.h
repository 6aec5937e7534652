// Everything the operating system does for the installer, behind one interface.
// This header uses the C++ standard library only, so that each side (posix/, windows/)
// builds on its own. Texts are UTF-8; paths end with the platform's separator where
// a folder is meant.
#pragma once

#include "BibliotecasDoSistema.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Windows version record as the system reports it (platform id, major, minor).
struct TWindowsVersion {
  std::uint32_t PlatformId = 0;
  std::uint32_t Major = 0;
  std::uint32_t Minor = 0;
};

// One IPv4 interface of the machine, addresses in host byte order.
struct TNetInterface {
  std::uint32_t Address = 0;
  std::uint32_t Netmask = 0;
  std::uint32_t Broadcast = 0;
  bool Up = false;
  bool BroadcastSupport = false;
  bool Loopback = false;
};

// One network adapter (loopback excluded), in the system's order.
struct TNetAdapter {
  std::string Description;
  std::vector<std::uint8_t> HardwareAddress;
};

// A desktop shortcut to an installed program.
struct TDefinicaoAtalho {
  std::string Target;      // program the shortcut starts
  std::string Destination; // shortcut file as named on Windows, e.g. ".../Balcão.lnk"
  std::string WorkingDir;  // folder of the target, with separator
  std::string Description;
  bool RunAsAdmin = false;
};

// The Internet shortcut to a web address on the desktop.
struct TDefinicaoAtalhoInternet {
  std::string Destination; // as named on Windows, e.g. ".../Tolv Prela Kap - YouTube.URL"
  std::string Url;
  std::string IconUrl; // the site's icon, where the shortcut form has a place for it
};

// What making the system folders ready came to.
struct TPreparoDoSistema {
  bool Prontas = true;
  // The program that was to make them, and how it ended (Programa empty when none ran).
  TFimDoPrograma Programa;
};

// What writing a desktop shortcut came to. A helper program that did not answer in
// time (it was stopped) leaves the shortcut without what it was to add: the target's
// own icon (a generic one then), or the desktop's mark that the launcher is trusted.
struct TAtalhoCriado {
  bool Criado = false;
  std::optional<TFimDoPrograma> IconeSemResposta;
  std::optional<TFimDoPrograma> ConfiancaSemResposta;
};

// Consecutive IPv4 addresses (host byte order) to sweep.
struct TAddressRange {
  std::uint32_t First = 0;
  std::uint64_t Count = 0; // at most 2^32 - First
};

struct TSweepOptions {
  std::uint16_t Port = 3306;
  int TimeOutMs = 1000; // an attempt not answered by then counts as not accepted
  int MaxInFlight = 0;  // attempts at a time; 0: as many as the system's limits allow
};

// The caller's cancellation as a long facility sees it. Asked between steps (at least
// every 50 ms during a sweep); once it answers true the facility stops and returns.
// Core adapts its own token to this; the facility never raises on its behalf.
class ICancellation {
public:
  virtual ~ICancellation() = default;
  virtual bool IsCancelled() = 0;
};

// Called once per address of a sweep whose attempt ended: Index is its position in
// the range, Accepted whether the connection was accepted (otherwise refused,
// unreachable, timed out, or an address that must not be tried). Runs on the
// sweeping thread; an error escaping it ends the sweep and reaches the caller.
using TSweepResult = std::function<void(std::uint64_t Index, bool Accepted)>;

// The process's standard streams.
enum class TStdStream { Input, Output, Error };

// What the control of a service on a host answered.
enum class TServiceState {
  NotAvailable, // the platform has no service control: nothing was asked
  Running,      // confirmed running (already, or after being started)
  NotConfirmed, // host, manager or service unreachable, or it did not start
};

class IPlatform {
public:
  virtual ~IPlatform() = default;

  // Process and start-up.
  virtual char PathSeparator() const = 0;
  virtual std::string ExecutablePath() = 0; // absolute path of the running program
  virtual std::string ExecutableDir() = 0;  // its folder, with separator
  // The raw command line: the program path in double quotes, then the arguments
  // joined with single spaces.
  virtual std::string RawCommandLine() = 0;
  virtual std::string DesktopPath() = 0; // current user's desktop folder, with separator
  // Starts FileName elevated with Parameters passed as one argument (none when
  // empty); does not wait. True when the launch was handed over.
  virtual bool RunAsAdmin(const std::string &FileName, const std::string &Parameters) = 0;
  virtual bool IsDebuggerPresent() = 0;
  virtual std::optional<TWindowsVersion> GetWindowsVersion() = 0; // none off Windows

  // Folders of the system that receives libraries and fonts, with separator.
  virtual std::string SystemDirectory() = 0;
  virtual std::string WindowsDirectory() = 0;
  virtual std::string FontsDirectory() = 0;

  // Network.
  virtual std::string ComputerName() = 0; // at most 15 characters
  // IPv4 addresses of the host name, in resolver order; empty when it does not resolve.
  // Where the name gives only loopback addresses (Debian's 127.0.1.1), the address of
  // the machine on its network instead: the interface of the default route, else the
  // first physical one; "127.0.0.1" when there is no network.
  virtual std::vector<std::string> HostAddresses() = 0;
  // IPv4 interfaces; none when the list cannot be read.
  virtual std::optional<std::vector<TNetInterface>> NetworkInterfaces() = 0;
  virtual std::vector<TNetAdapter> NetworkAdapters() = 0;

  // Address sweep: one TCP connection attempt to Options.Port per address of Range,
  // many at a time, each abandoned after the time-out; every ended attempt goes to
  // OnResult. Addresses of 0.0.0.0/8 (they would reach this machine) are reported
  // as not accepted without an attempt. Once Cancel answers true no attempt starts
  // any more and those in flight are abandoned without a result. An accepted
  // connection is dropped at once, leaving nothing behind. A platform may ask every
  // address first with a bare SYN and attempt connections only where one answered;
  // the results stay those of the attempts.
  virtual void SweepAddresses(const TAddressRange &Range, const TSweepOptions &Options, ICancellation &Cancel,
                              const TSweepResult &OnResult) = 0;

  // Disks: roots of the local fixed drives (with separator), the system's one first.
  virtual std::vector<std::string> FixedDrives() = 0;
  // Root of the drive the system lives on, with separator ("C:\\", "/").
  virtual std::string SystemDrive() = 0;

  // Console.
  virtual bool IsTerminal(TStdStream Stream) = 0;
  // Stops the terminal of standard input from showing what is typed, until
  // RestoreInputEcho. False (and nothing changed) when standard input is no terminal.
  virtual bool HideInputEcho() = 0;
  virtual void RestoreInputEcho() = 0;
  // Writes Text (UTF-8) over the current line of a terminal stream, without a line
  // break: the next call replaces it. Cut to the terminal's width, so that the line
  // never wraps.
  virtual void RewriteLine(TStdStream Stream, const std::string &Text) = 0;
  // Writes Text (UTF-8) to the output or error stream as it is: a console shows it in
  // its characters whatever its code page; a pipe or a file receives the UTF-8 bytes.
  virtual void WriteText(TStdStream Stream, const std::string &Text) = 0;

  // Installation side effects. They are done for the user whose terminal it is (the
  // desktop user), also when the installer runs with another user's rights.
  // True when the system folders are still to be made (a Wine prefix never set up):
  // PrepareSystemFolders then takes a while.
  virtual bool SystemFoldersNeedPreparing() = 0;
  // Makes the system folders ready to receive files (creates the Wine prefix when it
  // is missing); Prontas false when they cannot be made.
  virtual TPreparoDoSistema PrepareSystemFolders() = 0;
  // The system folders libraries go to (see TPastasDeSistema).
  virtual TPastasDeSistema SystemFolders() = 0;
  // The architecture a program's or library's PE header declares (NaoPE also when the
  // file cannot be read).
  virtual TArquiteturaPE FileArchitecture(const std::string &Path) = 0;
  // Where the library at LibraryPath goes so that programs of its own architecture
  // find it, and the regsvr32 that registers it there (see DestinoDaBiblioteca).
  virtual TDestinoBiblioteca LibraryDestination(const std::string &LibraryPath) = 0;
  // Whether 32-bit Windows programs run for the desktop user (Linux: a small 32-bit
  // program run by Wine in their prefix answers). Call after PrepareSystemFolders.
  virtual TResposta32Bits Runs32BitPrograms() = 0;
  // Copies Source to Destination in a system folder; never overwrites.
  virtual bool CopyToSystemFolder(const std::string &Source, const std::string &Destination) = 0;
  // Registers a COM library with the given regsvr32 (from LibraryDestination), silently;
  // awaited, with a time limit. How regsvr32 ended (ResultadoDoRegistro reads it).
  virtual TFimDoPrograma RegisterLibrary(const std::string &Regsvr32, const std::string &LibraryPath) = 0;
  virtual bool AddFont(const std::string &FontPath) = 0; // font face usable
  // Whether the desktop user may put files into Folder. Whatever goes to the desktop
  // is written with that user's rights (the folder is their word), so a folder they
  // cannot write receives nothing.
  virtual bool DesktopUserMayWrite(const std::string &Folder) = 0;
  virtual TAtalhoCriado CreateShortcut(const TDefinicaoAtalho &Definicao) = 0;
  virtual bool CreateInternetShortcut(const TDefinicaoAtalhoInternet &Definicao) = 0;
  // Gives what the installation made at Path (a file, or a folder with everything in
  // it) to the desktop user; Private: readable by that user alone (it holds a
  // password). True when done.
  virtual bool HandOver(const std::string &Path, bool Private) = 0;
  // With the desktop's browser, as the desktop user (never with the rights of an
  // elevated run); not awaited.
  virtual bool OpenUrl(const std::string &Url) = 0;

  // Service control of a host (empty: this machine): makes sure the service Name runs,
  // starting it when stopped and giving it StartWaitMs to come up.
  virtual TServiceState EnsureServiceRunning(const std::string &Host, const std::string &Name,
                                             int StartWaitMs) = 0;
};

// The platform in use. The real one of the build is installed on first use; tests
// install a recording fake with Install and restore with the returned previous one.
IPlatform &Get();
std::unique_ptr<IPlatform> Install(std::unique_ptr<IPlatform> Replacement);
std::unique_ptr<IPlatform> CreateNative();

} // namespace Platform
