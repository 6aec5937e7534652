// The fixed drives of a Linux machine: mount points of local disk file systems on
// non-removable block devices; in the demo, the demo's own folder in their place.
#pragma once

#include <optional>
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

// The one drive the demo offers, from the value of KAP_DEMO_DISCO: scripts/demo names
// there a folder of its own, so that the demo's installation never reaches a real disk.
// An absolute folder gives that folder with a trailing '/'; no value, an empty one or a
// relative one gives nothing, and the real fixed drives count.
std::optional<std::string> DiscoDaDemonstracao(const char *Valor);

} // namespace Platform
