// What decides which drives the options step offers, apart from the Win32 calls.
#pragma once

#include <string>

namespace Platform {

// Under Wine a drive may be a view of the host's own file system (Z:\ is the host's root
// folder): installing there writes into the Linux machine, not into the Windows that
// Wine gives the programs. Such a drive is one whose Unix folder (what Wine answers for
// its root) lies outside the Wine prefix, the folder that holds the prefix's
// "dosdevices" or "drive_c" (found from the Unix folder of the Windows folder). Empty
// answers (Windows itself, where there is no Unix folder) mean an ordinary drive.
bool DriveDoHospedeiro(const std::string &UnixDoDrive, const std::string &UnixDaPastaWindows);

} // namespace Platform
