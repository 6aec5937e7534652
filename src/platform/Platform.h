// Everything the operating system does for the installer, behind one interface.
// This header uses the C++ standard library only, so that each side (posix/, windows/)
// builds on its own. Texts are UTF-8; paths end with the platform's separator where
// a folder is meant.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Windows version record as the system reports it (platform id, major, minor).
struct WindowsVersion {
  std::uint32_t PlatformId = 0;
  std::uint32_t Major = 0;
  std::uint32_t Minor = 0;
};

// One IPv4 interface of the machine, addresses in host byte order.
struct NetInterface {
  std::uint32_t Address = 0;
  std::uint32_t Netmask = 0;
  std::uint32_t Broadcast = 0;
  bool Up = false;
  bool BroadcastSupport = false;
  bool Loopback = false;
};

// One network adapter (loopback excluded), in the system's order.
struct NetAdapter {
  std::string Description;
  std::vector<std::uint8_t> HardwareAddress;
};

// A desktop shortcut to an installed program.
struct ShortcutSpec {
  std::string Target;      // program the shortcut starts
  std::string Destination; // shortcut file as named on Windows, e.g. ".../Balcão.lnk"
  std::string WorkingDir;  // folder of the target, with separator
  std::string Description;
  bool RunAsAdmin = false;
};

// The Internet shortcut to a web address on the desktop.
struct InternetShortcutSpec {
  std::string Destination; // as named on Windows, e.g. ".../Tolv Prela Kap - YouTube.URL"
  std::string Url;
  std::string IconUrl; // the site's icon, where the shortcut form has a place for it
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
  virtual std::optional<WindowsVersion> GetWindowsVersion() = 0; // none off Windows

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
  virtual std::optional<std::vector<NetInterface>> NetworkInterfaces() = 0;
  virtual std::vector<NetAdapter> NetworkAdapters() = 0;

  // Disks: roots of the local fixed drives (with separator), the system's one first.
  virtual std::vector<std::string> FixedDrives() = 0;

  // Installation side effects. They are done for the user whose terminal it is (the
  // desktop user), also when the installer runs with another user's rights.
  // Makes the system folders ready to receive files (creates the Wine prefix when it
  // is missing); false when they cannot be made.
  virtual bool PrepareSystemFolders() = 0;
  // Copies Source to Destination in a system folder; never overwrites.
  virtual bool CopyToSystemFolder(const std::string &Source, const std::string &Destination) = 0;
  // Registers a COM library; awaited, true when the registration answered success.
  virtual bool RegisterLibrary(const std::string &LibraryPath) = 0;
  virtual bool AddFont(const std::string &FontPath) = 0; // font face usable
  virtual bool CreateShortcut(const ShortcutSpec &Definicao) = 0;
  virtual bool CreateInternetShortcut(const InternetShortcutSpec &Definicao) = 0;
  // Gives what the installation made at Path (a file, or a folder with everything in
  // it) to the desktop user; Private: readable by that user alone (it holds a
  // password). True when done.
  virtual bool HandOver(const std::string &Path, bool Private) = 0;
  virtual bool OpenUrl(const std::string &Url) = 0;
  virtual bool DatabaseServiceControlAvailable() = 0;
};

// The platform in use. The real one of the build is installed on first use; tests
// install a recording fake with Install and restore with the returned previous one.
IPlatform &Get();
std::unique_ptr<IPlatform> Install(std::unique_ptr<IPlatform> Replacement);
std::unique_ptr<IPlatform> CreateNative();

} // namespace Platform
