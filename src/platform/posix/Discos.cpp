#include "posix/PosixPlatform.h"

namespace Platform {

// TODO(installation issue): mount points of local, non-removable disks.
std::vector<std::string> PosixPlatform::FixedDrives() { return {"/"}; }

} // namespace Platform
