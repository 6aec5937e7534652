#include "posix/PosixPlatform.h"
#include "posix/Spawn.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace Platform {

// TODO(installation issue): wine regsvr32, fonts in the Wine prefix, .desktop entries.
bool PosixPlatform::RegisterLibrary(const std::string &) { return false; }
bool PosixPlatform::AddFont(const std::string &) { return false; }
bool PosixPlatform::CreateShortcut(const ShortcutSpec &) { return false; }

bool PosixPlatform::OpenUrl(const std::string &Url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(Url)));
}

} // namespace Platform
