// The programs of this build (kapinst, kapsuporte) run by the command-line tests.
//
//   const Programas::TSaida S = Programas::Executar(Programas::Caminho("kapsuporte"), {"cifrar", "x"});
//   EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace Programas {

struct TSaida {
  int Status = -1;
  QString Saida; // standard output (UTF-8)
  QString Erro;  // standard error (UTF-8)
};

struct TOpcoes {
  std::optional<QProcessEnvironment> Ambiente; // the test's own environment when not given
  std::optional<QByteArray> Entrada;           // written to standard input, which is then closed
  int LimiteMs = 120000;
};

// $KAP_BINARY_DIR/src/<Nome>; without the variable, the build folder is the one above
// the test program's folder.
QString Caminho(const QString &Nome);
// Runs Programa to its end; a program that does not end in time or crashes is a test failure.
TSaida Executar(const QString &Programa, const QStringList &Argumentos, const TOpcoes &Opcoes = {});
// Runs desktop-file-validate on a desktop entry: empty when it is valid and clean, else
// its complaints (with the exit status when it refused the entry).
QString ValidarEntradaDesktop(const QString &Arquivo);
// Whether the process Pid has ended (it is gone, or a zombie that runs nothing), after
// at most a few seconds: a process killed a moment ago may still be on its way out.
// Reads Linux's /proc.
bool Terminou(qint64 Pid);

} // namespace Programas
