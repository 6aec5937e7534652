// The retail programs' files that the branch lookup reads beside the running program
// (sistema_kap.ini, connection.conf), written by tests into the fake platform's
// program folder, and the data-access log the lookup's recovery writes.
#pragma once

#include <QString>
#include <QStringList>

namespace ConfiguracaoRetaguarda {

// connection.conf values, before the hex encoding.
struct ConnectionConf {
  QString DatabaseIP;
  QString Databasename;
  QString Usuario = QStringLiteral("root");
  QString Senha;
  QString CodFisica = QStringLiteral("1");
};

// Text as connection.conf stores it: two upper-case hex digits per character.
QString Hex(const QString &Texto);

// Writes Pasta + "connection.conf" (section "connection", hex values).
void GravarConnectionConf(const QString &Pasta, const ConnectionConf &Conf);
// Writes one value of Pasta + "sistema_kap.ini".
void GravarSistemaKap(const QString &Pasta, const QString &Secao, const QString &Chave, const QString &Valor);
// Points section "ip" of Pasta + "sistema_kap.ini" at a server: hostname_local,
// database, usuario and the enciphered senha.
void GravarIpSistemaKap(const QString &Pasta, const QString &Host, const QString &Database,
                        const QString &Usuario, const QString &Senha);

// Sends the process-wide data-access log into Pasta + "LogAcessoDados/" (a fresh file)
// and answers the lines written there since.
void RedirecionarLogAcessoDados(const QString &Pasta);
QStringList LinhasLogAcessoDados();
// How many lines of the data-access log contain Trecho.
int ContarNoLog(const QString &Trecho);

} // namespace ConfiguracaoRetaguarda
