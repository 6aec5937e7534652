// Shared helpers of the installer: file, folder and checksum helpers, elevation and the
// user's desktop folder. The database structure check is Helper/VersaoValida.h.
#pragma once

#include "Types/Servidores.h"

#include <QString>

QString PreencheTxt(const QString &Texto, const QString &Preenchedor, qint32 Tamanho);
// Every file of one folder (no sub-folders, hidden or system files), one full path per
// line, each line ended by CR LF. Ext is a mask such as "*.zip"; empty means all.
QString GetFileDir(const QString &DirName, const QString &Ext);
QString GetMD5(const QString &Filename); // 32 upper-case hex digits; EInOutError on failure
void LimparDiretorio(const QString &Dir);
QString SystemDirectory();
QString WindowsDirectory();
QString iif(bool question, const QString &STrue, const QString &SFalse);

bool RunAsAdmin(const QString &FileName, const QString &Parameters);
QString GetDesktopPath();
bool IsDebuggerPresent();
