// What a failed flush of a whole volume means. Windows answers FlushFileBuffers on
// "\\.\C:" with the error of a write that never reached the disk; a volume that takes no
// flush as a whole (Wine's drives, which are folders of the host; a device without the
// request) answers that it does not know the request, and then the files' own flushes
// stand.
#pragma once

namespace Platform {

// True when the Win32 error Erro of FlushFileBuffers on a volume means lost data.
bool DescargaDoVolumeFalhou(unsigned long Erro);

} // namespace Platform
