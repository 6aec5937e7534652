// The fixed drives of a Linux machine: mount points of local disk file systems on
// non-removable block devices.
#pragma once

#include <string>
#include <vector>

namespace Platform {

// Reads a mountinfo text (the format of /proc/self/mountinfo) and answers the mount
// points, each with a trailing '/', of the whole file systems of a local disk kind
// that sit on a non-removable block device, as told by the sysfs tree under SysRoot
// ("/sys" on a running system). Read-only mounts, bind mounts of a sub-folder, the
// boot partitions and a device mounted a second time are left out. "/" comes first,
// the others follow in the order of their names.
std::vector<std::string> MontagensFixas(const std::string &MountInfo, const std::string &SysRoot);

} // namespace Platform
