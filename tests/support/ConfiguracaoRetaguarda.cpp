/*
 * Writes the retail programs' settings files into a folder and reads back the data-access log, for
 * tests of the branch lookup. Every value of connection.conf passes through Hex, and only
 * sistema_kap.ini's password is enciphered, with Crypt and ChaveSenhas. RedirecionarLogAcessoDados
 * has to run before LinhasLogAcessoDados and ContarNoLog, so that they read this test's own fresh
 * file. Pasta must end with a separator, because file names are appended to it directly.
 */
#include "support/ConfiguracaoRetaguarda.h"

#include "Formatos/Crypt.h"
#include "Formatos/IniFile.h"
#include "Lib/UFactoryLogAcessoDadosLibClass.h"

#include <QFile>

namespace ConfiguracaoRetaguarda {

// Each UTF-16 code becomes at least two upper-case hex digits: "ab" gives "6162" and "Á" (0xC1)
// gives "C1", but a code above 0xFF widens to three or four digits.
QString Hex(const QString &Texto) {
  QString Resultado;
  for (const QChar C : Texto)
    Resultado += QStringLiteral("%1").arg(C.unicode(), 2, 16, QLatin1Char('0')).toUpper();
  return Resultado;
}

void GravarConnectionConf(const QString &Pasta, const ConnectionConf &Conf) {
  TIniFile Ini(Pasta + QStringLiteral("connection.conf"));
  const QString Secao = QStringLiteral("connection");
  Ini.WriteString(Secao, QStringLiteral("DatabaseIP"), Hex(Conf.DatabaseIP));
  Ini.WriteString(Secao, QStringLiteral("CodFisica"), Hex(Conf.CodFisica));
  Ini.WriteString(Secao, QStringLiteral("Databasename"), Hex(Conf.Databasename));
  Ini.WriteString(Secao, QStringLiteral("Usuario"), Hex(Conf.Usuario));
  Ini.WriteString(Secao, QStringLiteral("Senha"), Hex(Conf.Senha));
}

void GravarSistemaKap(const QString &Pasta, const QString &Secao, const QString &Chave,
                      const QString &Valor) {
  // A fresh TIniFile is made for each value, so several calls on one file each open it again.
  TIniFile(Pasta + QStringLiteral("sistema_kap.ini")).WriteString(Secao, Chave, Valor);
}

void GravarIpSistemaKap(const QString &Pasta, const QString &Host, const QString &Database,
                        const QString &Usuario, const QString &Senha) {
  const QString Ip = QStringLiteral("ip");
  GravarSistemaKap(Pasta, Ip, QStringLiteral("hostname_local"), Host);
  GravarSistemaKap(Pasta, Ip, QStringLiteral("database"), Database);
  GravarSistemaKap(Pasta, Ip, QStringLiteral("usuario"), Usuario);
  // The password goes through Crypt in mode "E" with the key from ChaveSenhas; host, database and
  // user are written as given.
  GravarSistemaKap(Pasta, Ip, QStringLiteral("senha"), Crypt(QStringLiteral("E"), Senha, ChaveSenhas()));
}

void RedirecionarLogAcessoDados(const QString &Pasta) {
  const ILogLibPtr Log = LogAcessoDados();
  Log->SetDiretorio(Pasta + QStringLiteral("LogAcessoDados/"));
  Log->SetNomeArquivo(QStringLiteral("AcessoDadosDao"));
  // Any older file is deleted, so the lines read later come only from this test.
  QFile::remove(Log->GetArquivo());
}

QStringList LinhasLogAcessoDados() {
  QFile Arquivo(LogAcessoDados()->GetArquivo());
  if (!Arquivo.open(QIODevice::ReadOnly))
    return {};
  // Read as Latin-1 with the empty lines dropped; when the file is missing the list is empty, so
  // ContarNoLog answers 0.
  return QString::fromLatin1(Arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int ContarNoLog(const QString &Trecho) {
  int Total = 0;
  for (const QString &Linha : LinhasLogAcessoDados())
    if (Linha.contains(Trecho))
      ++Total;
  return Total;
}

} // namespace ConfiguracaoRetaguarda
