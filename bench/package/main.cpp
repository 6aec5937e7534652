// Package download and extraction against the tools of the system:
//   the rebuild of one large stored file, piece by piece, against the mariadb client
//   reading the same pieces into a file; the extraction of a zip of a few thousand
//   small files against unzip; then the whole installation of the package, and the
//   peak memory of this process. The rebuild and the extraction are measured without
//   and with the progress figures (as the wizard and kapinst run them), the
//   installation with them.
//
//   bench_package preparar HOST SENHA MIB ARQUIVOS   (a separate process: the loading
//                                                    must not count in the peak)
//   bench_package medir    HOST SENHA PASTA
//
// HOST must be a loopback test server (bench/package/run starts one).
#include "Engine/ExtratorZip.h"
#include "Engine/PacoteAtualizador.h"
#include "Engine/ReconstrucaoArquivo.h"
#include "Engine/RelatorProgresso.h"
#include "Service/Database.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr int Mib = 1024 * 1024;
constexpr int Voltas = 5;

TConnectionPtr Conectar(const QString &Host, const QString &Senha, const QString &Banco) {
  return TDatabase::GetConnection(TConnectionParam::Get(Host, Banco, QStringLiteral("root"), Senha));
}

QByteArray Bloco(qint64 Numero) {
  QByteArray B(Mib, Qt::Uninitialized);
  quint32 X = quint32(Numero * 2654435761u + 1);
  for (int I = 0; I < Mib; ++I) {
    X ^= X << 13;
    X ^= X >> 17;
    X ^= X << 5;
    B[I] = char(X);
  }
  return B;
}

// Text-like small files in forty folders, deflated.
QByteArray Zip(int Arquivos) {
  QByteArray Saida;
  archive *A = archive_write_new();
  archive_write_set_format_zip(A);
  archive_write_open(
      A, &Saida, nullptr,
      [](archive *, void *D, const void *B, size_t N) -> la_ssize_t {
        static_cast<QByteArray *>(D)->append(static_cast<const char *>(B), qsizetype(N));
        return la_ssize_t(N);
      },
      nullptr);
  for (int I = 0; I < Arquivos; ++I) {
    QByteArray Conteudo;
    const int Tamanho = 200 + (I * 7919) % 7800;
    while (Conteudo.size() < Tamanho)
      Conteudo += QByteArray::number(I) + " linha de configuracao do terminal " +
                  QByteArray::number(Conteudo.size()) + "\r\n";
    Conteudo.truncate(Tamanho);
    archive_entry *E = archive_entry_new();
    archive_entry_copy_pathname(E, QStringLiteral("pasta%1/arquivo%2.txt")
                                       .arg(I % 40, 2, 10, QLatin1Char('0'))
                                       .arg(I, 5, 10, QLatin1Char('0'))
                                       .toUtf8()
                                       .constData());
    archive_entry_set_filetype(E, AE_IFREG);
    archive_entry_set_perm(E, 0644);
    archive_entry_set_size(E, Conteudo.size());
    archive_write_header(A, E);
    archive_write_data(A, Conteudo.constData(), size_t(Conteudo.size()));
    archive_entry_free(E);
  }
  archive_write_close(A);
  archive_write_free(A);
  return Saida;
}

void InserirArquivo(TConnection &Conn, int Id, const QString &Nome,
                    const std::function<QByteArray(int)> &Parte, int Partes) {
  QCryptographicHash Md5(QCryptographicHash::Md5);
  for (int P = 1; P <= Partes; ++P) {
    const QByteArray Bytes = Parte(P);
    Md5.addData(Bytes);
    TDatabase::ExecuteSql(Conn, QStringLiteral("INSERT INTO executavel_det VALUES (:id, :parte, :binario)"),
                          {Id, P, Bytes});
  }
  TDatabase::ExecuteSql(Conn, QStringLiteral("INSERT INTO executavel_cab VALUES (:id, :nome, :partes, :md5)"),
                        {Id, Nome, Partes, QString::fromLatin1(Md5.result().toHex())});
  TDatabase::ExecuteSql(Conn, QStringLiteral("INSERT INTO pacote_det VALUES (1, :id)"), {Id});
}

int Preparar(const QString &Host, const QString &Senha, int Mibs, int Arquivos) {
  TConnectionPtr Conn = Conectar(Host, Senha, QString());
  for (const char *Sql :
       {"DROP DATABASE IF EXISTS atualizador", "CREATE DATABASE atualizador", "USE atualizador",
        "CREATE TABLE pacote (pacote_id INT PRIMARY KEY, versao BIGINT, apagado CHAR(1), liberado CHAR(1))",
        "CREATE TABLE pacote_det (pacote_id INT, executavel_id INT)",
        "CREATE TABLE executavel_cab (executavel_id INT PRIMARY KEY, nome_arquivo VARCHAR(255), partes INT, "
        "md5_executavel VARCHAR(32))",
        "CREATE TABLE executavel_det (executavel_id INT, parte_id INT, binario LONGBLOB, "
        "PRIMARY KEY (executavel_id, parte_id))",
        "INSERT INTO pacote VALUES (1, 2024070101, 'N', 'S')"})
    TDatabase::ExecuteSql(*Conn, QString::fromLatin1(Sql));
  InserirArquivo(
      *Conn, 1, QStringLiteral("Grande.dll"), [](int P) { return Bloco(P); }, Mibs);
  const QByteArray Arquivo = Zip(Arquivos);
  const int Partes = int((Arquivo.size() + Mib - 1) / Mib);
  InserirArquivo(
      *Conn, 2, QStringLiteral("Programas.zip"),
      [&](int P) { return Arquivo.mid(qsizetype(P - 1) * Mib, Mib); }, Partes);
  std::printf(
      "package: Grande.dll %d MiB in %d pieces of 1 MiB; Programas.zip %d files, %.1f MiB in %d pieces\n",
      Mibs, Mibs, Arquivos, double(Arquivo.size()) / Mib, Partes);
  return 0;
}

// The best of a few runs, in milliseconds; Antes prepares each run untimed.
double Melhor(const std::function<void()> &Acao, const std::function<void()> &Antes = {}) {
  double Menor = 1e18;
  for (int V = 0; V < Voltas; ++V) {
    if (Antes)
      Antes();
    QElapsedTimer T;
    T.start();
    Acao();
    Menor = std::min(Menor, double(T.nsecsElapsed()) / 1e6);
  }
  return Menor;
}

// Two ways of the same work, run by turns so that both meet the same load of the
// machine; the best of each, in milliseconds.
std::pair<double, double> MelhorAlternado(const std::function<void()> &A, const std::function<void()> &B,
                                          const std::function<void()> &Antes = {}) {
  double MenorA = 1e18, MenorB = 1e18;
  for (int V = 0; V < Voltas; ++V) {
    for (const bool PrimeiroA : {true, false}) {
      if (Antes)
        Antes();
      QElapsedTimer T;
      T.start();
      (PrimeiroA ? A : B)();
      double &Menor = PrimeiroA ? MenorA : MenorB;
      Menor = std::min(Menor, double(T.nsecsElapsed()) / 1e6);
    }
  }
  return {MenorA, MenorB};
}

void Executar(const QString &Programa, const QStringList &Argumentos, const QString &Saida = QString(),
              const QString &Senha = QString()) {
  QProcess P;
  if (!Saida.isEmpty())
    P.setStandardOutputFile(Saida);
  QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
  if (!Senha.isEmpty())
    Ambiente.insert(QStringLiteral("MYSQL_PWD"), Senha);
  P.setProcessEnvironment(Ambiente);
  P.start(Programa, Argumentos);
  if (!P.waitForFinished(-1) || P.exitCode() != 0)
    throw std::runtime_error(
        (Programa + QStringLiteral(" failed: ") + QString::fromUtf8(P.readAllStandardError())).toStdString());
}

TArquivoPacote Arquivo(TConnection &Conn, int Id) {
  const TQueryPtr Q =
      TDatabase::Get(Conn, QStringLiteral("SELECT * FROM executavel_cab WHERE executavel_id = %1").arg(Id));
  return {Id, Q->FieldByName(QStringLiteral("nome_arquivo")).toString(),
          Q->FieldByName(QStringLiteral("partes")).toInt(),
          Q->FieldByName(QStringLiteral("md5_executavel")).toString()};
}

double PicoMib() {
  rusage Uso{};
  getrusage(RUSAGE_SELF, &Uso);
  return double(Uso.ru_maxrss) / 1024.0;
}

int Medir(const QString &Host, const QString &Senha, const QString &Pasta) {
  QDir().mkpath(Pasta);
  TConnectionPtr Conn = Conectar(Host, Senha, QStringLiteral("atualizador"));
  const TArquivoPacote Grande = Arquivo(*Conn, 1);
  const TArquivoPacote Programas = Arquivo(*Conn, 2);
  const QString Sql =
      QStringLiteral("SELECT binario FROM executavel_det WHERE executavel_id = 1 ORDER BY parte_id");
  const double Cliente = Melhor([&] {
    Executar(QStringLiteral("mariadb"),
             {QStringLiteral("--no-defaults"), QStringLiteral("-h"), Host, QStringLiteral("-uroot"),
              QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("--raw"), QStringLiteral("--quick"),
              QStringLiteral("-e"), Sql, QStringLiteral("atualizador")},
             Pasta + QStringLiteral("/cliente.bin"), Senha);
  });
  // The figures as a front end gets them: throttled, each one formatted.
  qint64 Relatos = 0;
  TRelatorProgresso Progresso([&](const TProgressoInstalacao &P) { Relatos += P.Feito >= 0 ? 1 : 0; });
  bool Confere = true;
  const Platform::PastaSegura Saida = Platform::PastaSegura::Abrir(Pasta.toStdString());
  const auto [ReconstrucaoSemFiguras, Reconstrucao] = MelhorAlternado(
      [&] {
        Confere =
            TReconstrucaoArquivo::Executar(*Conn, Grande, Saida, QStringLiteral("Grande.dll"), {}) && Confere;
      },
      [&] {
        Progresso.Iniciar(TFaseProgresso::Download, Grande.Partes);
        Confere = TReconstrucaoArquivo::Executar(*Conn, Grande, Saida, QStringLiteral("Grande.dll"), {},
                                                 [&](qint64 Bytes) { Progresso.Avancar(1, Bytes); }) &&
                  Confere;
        Progresso.Encerrar();
      });
  const double PicoReconstrucao = PicoMib();

  const QString Zip = Pasta + QStringLiteral("/Programas.zip");
  TReconstrucaoArquivo::Executar(*Conn, Programas, Saida, QStringLiteral("Programas.zip"), {});
  const QString DestinoUnzip = Pasta + QStringLiteral("/unzip/");
  const QString DestinoNosso = Pasta + QStringLiteral("/extrator/");
  const double Unzip = Melhor(
      [&] {
        Executar(QStringLiteral("unzip"),
                 {QStringLiteral("-q"), QStringLiteral("-o"), Zip, QStringLiteral("-d"), DestinoUnzip});
      },
      [&] {
        QDir(DestinoUnzip).removeRecursively();
        QDir().mkpath(DestinoUnzip);
      });
  qsizetype Recusados = 0;
  const auto [ExtracaoSemFiguras, Extracao] = MelhorAlternado(
      [&] {
        const TResultadoExtracao R = TExtratorZip::Extrair(Zip, DestinoNosso);
        Recusados += R.Recusados.size() + R.Falhas.size();
      },
      [&] {
        Progresso.Iniciar(TFaseProgresso::Arquivos, TExtratorZip::ContarEntradas(Zip));
        const TResultadoExtracao R = TExtratorZip::Extrair(Zip, DestinoNosso, [&] { Progresso.Avancar(); });
        Progresso.Encerrar();
        Recusados += R.Recusados.size() + R.Falhas.size();
      },
      [&] {
        QDir(DestinoNosso).removeRecursively();
        QDir().mkpath(DestinoNosso);
      });

  const QString Terminal = Pasta + QStringLiteral("/terminal/");
  QDir().mkpath(Terminal);
  TServidor Servidor;
  Servidor.IP = Host;
  Servidor.Usuario = QStringLiteral("root");
  Servidor.Senha = Senha;
  int Falhas = 0;
  QElapsedTimer T;
  T.start();
  TPacoteAtualizador Pacote(Servidor, [&](const TerroInstalacao &) { ++Falhas; });
  Pacote.SetProgresso(&Progresso);
  Pacote.InstalarEm(Terminal);
  const double Instalacao = double(T.nsecsElapsed()) / 1e6;

  std::printf("rebuild of Grande.dll (%d MiB, %d pieces), best of %d:\n", Grande.Partes, Grande.Partes,
              Voltas);
  std::printf("  mariadb client, raw read into a file  %8.0f ms\n", Cliente);
  std::printf("  TReconstrucaoArquivo (with MD5 check) %8.0f ms   ratio %.2f (goal <= 1.50)%s\n",
              ReconstrucaoSemFiguras, ReconstrucaoSemFiguras / Cliente,
              Confere ? "" : "   CHECKSUM MISMATCH");
  std::printf("  the same, with progress figures       %8.0f ms   ratio %.2f (goal: the same)\n",
              Reconstrucao, Reconstrucao / Cliente);
  std::printf("extraction of Programas.zip, best of %d:\n", Voltas);
  std::printf("  unzip -q -o                           %8.0f ms\n", Unzip);
  std::printf("  TExtratorZip                          %8.0f ms   ratio %.2f (goal <= 1.50)%s\n",
              ExtracaoSemFiguras, ExtracaoSemFiguras / Unzip, Recusados ? "   ENTRIES REFUSED" : "");
  std::printf("  the same, with progress figures       %8.0f ms   ratio %.2f (goal: the same)\n", Extracao,
              Extracao / Unzip);
  std::printf("whole installation of the package (rebuild, check, extract, copy): %.0f ms, %d failure(s)\n",
              Instalacao, Falhas);
  std::printf("progress figures passed on (throttled): %lld\n", static_cast<long long>(Relatos));
  std::printf("peak memory of this process: %.1f MiB after the rebuilds, %.1f MiB at the end (goal < 64)\n",
              PicoReconstrucao, PicoMib());
  return Confere && !Recusados && !Falhas ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication App(argc, argv);
  const QStringList A = App.arguments();
  try {
    if (A.size() == 6 && A[1] == QLatin1String("preparar"))
      return Preparar(A[2], A[3], A[4].toInt(), A[5].toInt());
    if (A.size() == 5 && A[1] == QLatin1String("medir"))
      return Medir(A[2], A[3], A[4]);
  } catch (const std::exception &E) {
    std::fprintf(stderr, "bench_package: %s\n", E.what());
    return 1;
  }
  std::fprintf(stderr, "usage: bench_package preparar HOST SENHA MIB ARQUIVOS | medir HOST SENHA PASTA\n");
  return 2;
}
