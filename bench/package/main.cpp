// Package download and extraction against the tools of the system, each pair run by
// turns in the same run (the same load of the machine for both), best of a few:
//   the rebuild of one large stored file, piece by piece and checked, as the
//   installation does it (its figures passed on as a front end gets them), against the
//   mariadb client reading the same pieces into a file;
//   the extraction of a zip of a few thousand small files into the staging folder, the
//   final pass that moves them into a terminal folder and the one flush, against unzip
//   (which neither flushes nor moves anything);
//   the final pass again over an installed copy: its folders replaced whole, then, with a
//   file of the store's in each, file by file (every file set aside and replaced);
//   the whole installation of the package, fresh and over itself;
// and, in a process of its own, the peak memory while one huge single-piece file is
// rebuilt, against the piece's size.
//
//   bench_package preparar HOST SENHA MIB ARQUIVOS ENORME   (a process of its own: the
//                                                            loading must not count)
//   bench_package medir    HOST SENHA PASTA
//   bench_package pico     HOST SENHA PASTA
//
// HOST must be a loopback test server (bench/package/run starts one).
#include "../MemoriaDoProcesso.h"
#include "Engine/BaixaPartes.h"
#include "Engine/ConexoesPacote.h"
#include "Engine/ExtratorZip.h"
#include "Engine/PacoteAtualizador.h"
#include "Engine/PassagemFinal.h"
#include "Engine/ReconstrucaoArquivo.h"
#include "Engine/RelatorProgresso.h"
#include "Interrupcao.h"
#include "Service/Database.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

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

int Preparar(const QString &Host, const QString &Senha, int Mibs, int Arquivos, int Enorme) {
  {
    // A single piece of Enorme MiB must pass in one packet, and its redo fit the log.
    TConnectionPtr Admin = Conectar(Host, Senha, QString());
    TDatabase::ExecuteSql(*Admin, QStringLiteral("SET GLOBAL max_allowed_packet = 1073741824"));
    TDatabase::ExecuteSql(*Admin, QStringLiteral("SET GLOBAL innodb_log_file_size = 2147483648"));
  }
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
  // Not in the package: rebuilt alone by "pico".
  TDatabase::ExecuteSql(*Conn, QStringLiteral("DELETE FROM pacote_det WHERE executavel_id = 3"));
  QByteArray Grande;
  Grande.reserve(qsizetype(Enorme) * Mib);
  for (int P = 1; P <= Enorme; ++P)
    Grande += Bloco(1000 + P);
  InserirArquivo(
      *Conn, 3, QStringLiteral("Enorme.dll"), [&](int) { return Grande; }, 1);
  TDatabase::ExecuteSql(*Conn, QStringLiteral("DELETE FROM pacote_det WHERE executavel_id = 3"));
  std::printf("package: Grande.dll %d MiB in %d pieces of 1 MiB; Programas.zip %d files, %.1f MiB in %d "
              "pieces; apart: Enorme.dll, one piece of %d MiB\n",
              Mibs, Mibs, Arquivos, double(Arquivo.size()) / Mib, Partes, Enorme);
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

const Platform::TDonoArquivo Privada{{}, {}, 0700};

// A fresh folder Caminho (what was there removed), held.
Platform::TPastaSegura PastaNova(const QString &Caminho) {
  QDir(Caminho).removeRecursively();
  QDir().mkpath(Caminho);
  return Platform::TPastaSegura::Abrir(Caminho.toStdString());
}

// The rebuild of one stored file into Pasta, as the installation makes it: the pieces
// over the connections of a package, its figures passed on.
bool Reconstruir(const QString &Host, const QString &Senha, const TArquivoPacote &A, const QString &Pasta,
                 TRelatorProgresso &Progresso) {
  TConexoesPacote Conexoes(Conectar(Host, Senha, QStringLiteral("atualizador")));
  TBaixaPartes Baixa(Conexoes, Progresso, Platform::Interrupcao::Cancelamento());
  const Platform::TPastaSegura Saida = PastaNova(Pasta);
  Progresso.Iniciar(TFaseProgresso::Download, A.Partes);
  const bool Confere = TReconstrucaoArquivo::Executar(Baixa, A, Saida, A.NomeArquivo, {},
                                                      [&](qint64 Bytes) { Progresso.Avancar(1, Bytes); });
  Progresso.Encerrar();
  return Confere;
}

// The archive into the staging folder of Terminal, as the installation extracts it.
struct TPreparado {
  Platform::TPastaSegura Temp;
  Platform::TPastaSegura Novo;
};
TPreparado Preparar(const Platform::TPastaSegura &PastaZip, const Platform::TPastaSegura &Terminal,
                    TRelatorProgresso &Progresso, qsizetype &Falhas) {
  Terminal.Remover("UpdateTemp");
  Platform::TPastaSegura Temp = Terminal.Subpasta("UpdateTemp", &Privada);
  Platform::TPastaSegura Novo = Temp.Subpasta(TPassagemFinal::NomeNovo, &Privada);
  TOpcoesExtracao Opcoes;
  Opcoes.Preparacao = true;
  Opcoes.AoLerEntrada = [&] { Progresso.Avancar(); };
  Progresso.Iniciar(TFaseProgresso::Arquivos,
                    TExtratorZip::ContarEntradas(PastaZip, QStringLiteral("Programas.zip")));
  const TResultadoExtracao R = TExtratorZip::Extrair(PastaZip, QStringLiteral("Programas.zip"), Novo, Opcoes);
  Progresso.Encerrar();
  Falhas += R.Recusados.size() + R.Nomes.size() + R.Falhas.size();
  return {std::move(Temp), std::move(Novo)};
}

// The final pass of what Preparar left, as the installation makes it: planned, its
// journal written and the disk flushed (the one flush), then the moves. Answers the files
// placed and the time of each half.
struct TColocacao {
  qint64 Arquivos = 0;
  double Descarga = 0; // plan, journal and flush (ms)
  double Passagem = 0; // the moves (ms)
};
TColocacao Colocar(const TPreparado &P, const Platform::TPastaSegura &Terminal) {
  TColocacao C;
  QElapsedTimer T;
  T.start();
  const TPlanoPassagem Plano = TPassagemFinal::Planejar(P.Novo, Terminal);
  TPassagemFinal::GravarDiario(P.Temp, Plano.Itens);
  C.Descarga = double(T.nsecsElapsed()) / 1e6;
  T.restart();
  C.Arquivos = TPassagemFinal::Mover(Terminal, P.Temp, Plano.Itens, {{}, {}, 0755});
  C.Passagem = double(T.nsecsElapsed()) / 1e6;
  return C;
}

double Ms(const QElapsedTimer &T) { return double(T.nsecsElapsed()) / 1e6; }

int Medir(const QString &Host, const QString &Senha, const QString &Pasta) {
  QDir().mkpath(Pasta);
  TConnectionPtr Conn = Conectar(Host, Senha, QStringLiteral("atualizador"));
  const TArquivoPacote Grande = Arquivo(*Conn, 1);
  const TArquivoPacote Programas = Arquivo(*Conn, 2);
  const QString Sql =
      QStringLiteral("SELECT binario FROM executavel_det WHERE executavel_id = 1 ORDER BY parte_id");
  // The figures as a front end gets them: throttled, each one formatted.
  qint64 Relatos = 0;
  TRelatorProgresso Progresso([&](const TProgressoInstalacao &P) { Relatos += P.Feito >= 0 ? 1 : 0; });
  bool Confere = true;
  const auto [Cliente, Reconstrucao] = MelhorAlternado(
      [&] {
        Executar(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("-h"), Host, QStringLiteral("-uroot"),
                  QStringLiteral("-N"), QStringLiteral("-B"), QStringLiteral("--raw"),
                  QStringLiteral("--quick"), QStringLiteral("-e"), Sql, QStringLiteral("atualizador")},
                 Pasta + QStringLiteral("/cliente.bin"), Senha);
      },
      [&] {
        Confere =
            Reconstruir(Host, Senha, Grande, Pasta + QStringLiteral("/reconstrucao"), Progresso) && Confere;
      });

  TRelatorProgresso SemFiguras;
  Confere = Reconstruir(Host, Senha, Programas, Pasta + QStringLiteral("/zip"), SemFiguras) && Confere;
  const Platform::TPastaSegura PastaZip =
      Platform::TPastaSegura::Abrir((Pasta + QStringLiteral("/zip")).toStdString());
  const QString Zip = Pasta + QStringLiteral("/zip/Programas.zip");
  const QString DestinoUnzip = Pasta + QStringLiteral("/unzip/");
  const QString DestinoNosso = Pasta + QStringLiteral("/terminal/");
  qsizetype Falhas = 0;
  double Extracao = 1e18, Descarga = 0, Passagem = 0;
  qint64 Colocados = 0;
  const auto [Unzip, Nosso] = MelhorAlternado(
      [&] {
        Executar(QStringLiteral("unzip"),
                 {QStringLiteral("-q"), QStringLiteral("-o"), Zip, QStringLiteral("-d"), DestinoUnzip});
      },
      [&] {
        QElapsedTimer T;
        T.start();
        const Platform::TPastaSegura Terminal = Platform::TPastaSegura::Abrir(DestinoNosso.toStdString());
        const TPreparado P = Preparar(PastaZip, Terminal, Progresso, Falhas);
        const double E = Ms(T);
        const TColocacao C = Colocar(P, Terminal);
        Colocados = C.Arquivos;
        if (E < Extracao) {
          Extracao = E;
          Descarga = C.Descarga;
          Passagem = C.Passagem;
        }
      },
      [&] {
        // Each starts from an empty folder, with nothing of the other's left to flush.
        PastaNova(DestinoUnzip);
        PastaNova(DestinoNosso);
        ::sync();
      });
  // Over an installed copy: its folders hold only the package's files, and each is
  // replaced whole; then, with a file of the store's in every folder, file by file
  // (each file set aside and replaced).
  const auto Sobre = [&](double &Extraido, double &Passado) {
    Extraido = Passado = 1e18;
    for (int V = 0; V < Voltas; ++V) {
      const Platform::TPastaSegura Terminal = Platform::TPastaSegura::Abrir(DestinoNosso.toStdString());
      // What the previous pass set aside goes before the clock starts: the extraction
      // alone is measured, as into an empty staging folder.
      Terminal.Remover("UpdateTemp");
      ::sync();
      QElapsedTimer T;
      T.start();
      const TPreparado P = Preparar(PastaZip, Terminal, Progresso, Falhas);
      const double E = Ms(T);
      const TColocacao C = Colocar(P, Terminal);
      Extraido = std::min(Extraido, E);
      Passado = std::min(Passado, C.Passagem);
    }
  };
  double ExtracaoSobre = 0, PassagemSobre = 0, ExtracaoArquivoAArquivo = 0, PassagemArquivoAArquivo = 0;
  Sobre(ExtracaoSobre, PassagemSobre);
  for (const QString &Pasta : QDir(DestinoNosso).entryList({QStringLiteral("pasta*")}, QDir::Dirs)) {
    QFile DaLoja(DestinoNosso + Pasta + QStringLiteral("/loja.dat"));
    if (!DaLoja.open(QIODevice::WriteOnly) || DaLoja.write("da loja") != 7)
      return 1;
  }
  Sobre(ExtracaoArquivoAArquivo, PassagemArquivoAArquivo);

  const QString PastaInstalacao = Pasta + QStringLiteral("/instalacao/");
  PastaNova(PastaInstalacao);
  TServidor Servidor;
  Servidor.IP = Host;
  Servidor.Usuario = QStringLiteral("root");
  Servidor.Senha = Senha;
  int FalhasInstalacao = 0;
  double Instalacoes[2] = {0, 0};
  double Leituras[2] = {0, 0}; // the package's rows and its stored size, before any download
  qint64 Instalados[2] = {0, 0};
  qint64 Tamanho = 0;
  for (int V = 0; V < 2; ++V) {
    QElapsedTimer T;
    T.start();
    TPacoteAtualizador Pacote(Servidor, [&](const TerroInstalacao &) { ++FalhasInstalacao; });
    Leituras[V] = Ms(T);
    Tamanho = Pacote.Tamanho();
    Pacote.SetProgresso(&Progresso);
    Pacote.InstalarEm(PastaInstalacao);
    Instalacoes[V] = Ms(T);
    Instalados[V] = Pacote.ArquivosInstalados();
  }

  std::printf("rebuild of Grande.dll (%d MiB, %d pieces, with the figures), best of %d:\n", Grande.Partes,
              Grande.Partes, Voltas);
  std::printf("  mariadb client, raw read into a file     %8.0f ms\n", Cliente);
  std::printf("  TReconstrucaoArquivo (checked, %d conn.)  %8.0f ms   ratio %.2f (goal <= 1.00)%s\n",
              TConexoesPacote::Maximo, Reconstrucao, Reconstrucao / Cliente,
              Confere ? "" : "   CHECKSUM MISMATCH");
  std::printf("extraction of Programas.zip, best of %d:\n", Voltas);
  std::printf("  unzip -q -o                              %8.0f ms\n", Unzip);
  std::printf("  staging + flush + final pass             %8.0f ms   ratio %.2f (goal <= 1.00)%s\n", Nosso,
              Nosso / Unzip, Falhas ? "   ENTRIES REFUSED OR FAILED" : "");
  std::printf(
      "    (best run: extraction %.0f ms; plan, journal and the one flush %.0f ms; final pass %.1f ms = "
      "%.1f %% of the extraction (goal < 10 %%); %lld files placed)\n",
      Extracao, Descarga, Passagem, 100.0 * Passagem / Extracao, static_cast<long long>(Colocados));
  std::printf(
      "  over an installed copy (its folders replaced whole): extraction %.0f ms, final pass %.1f ms = "
      "%.1f %% of it (goal < 10 %%)\n",
      ExtracaoSobre, PassagemSobre, 100.0 * PassagemSobre / ExtracaoSobre);
  std::printf("  over an installed copy with a file of the store's in every folder (each file set aside and "
              "replaced): extraction %.0f ms, final pass %.1f ms = %.1f %% of it\n",
              ExtracaoArquivoAArquivo, PassagemArquivoAArquivo,
              100.0 * PassagemArquivoAArquivo / ExtracaoArquivoAArquivo);
  std::printf("whole installation of the package (rebuild, check, extract, final pass): %.0f ms fresh (%lld "
              "files placed), %.0f ms over itself (%lld), %d failure(s)\n",
              Instalacoes[0], static_cast<long long>(Instalados[0]), Instalacoes[1],
              static_cast<long long>(Instalados[1]), FalhasInstalacao);
  std::printf("  of which reading the package and its stored size (%.0f MiB, for the space check before the "
              "download): %.0f ms and %.0f ms\n",
              double(Tamanho) / Mib, Leituras[0], Leituras[1]);
  std::printf("progress figures passed on (throttled): %lld\n", static_cast<long long>(Relatos));
  std::printf("peak memory of this process: %.1f MiB\n", MemoriaMib("VmHWM"));
  return Confere && !Falhas && !FalhasInstalacao ? 0 : 1;
}

// The huge single piece alone, in a process that did nothing else: what it holds beyond
// what it held before is the piece, once.
int Pico(const QString &Host, const QString &Senha, const QString &Pasta) {
  TArquivoPacote Enorme;
  {
    TConnectionPtr Conn = Conectar(Host, Senha, QStringLiteral("atualizador"));
    Enorme = Arquivo(*Conn, 3);
  }
  TRelatorProgresso Progresso;
  const double Antes = MemoriaMib("VmRSS");
  const bool Confere = Reconstruir(Host, Senha, Enorme, Pasta + QStringLiteral("/enorme"), Progresso);
  const double Pico = MemoriaMib("VmHWM");
  const double Peca = double(QFileInfo(Pasta + QStringLiteral("/enorme/Enorme.dll")).size()) / Mib;
  std::printf(
      "rebuild of Enorme.dll, one piece of %.0f MiB: memory %.1f MiB before, peak %.1f MiB: %.2f x the "
      "piece + %.1f MiB (goal <= 1.20 x + a constant)%s\n",
      Peca, Antes, Pico, (Pico - Antes) / Peca, Antes, Confere ? "" : "   CHECKSUM MISMATCH");
  return Confere && (Pico - Antes) <= 1.2 * Peca ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
  QCoreApplication App(argc, argv);
  const QStringList A = App.arguments();
  try {
    if (A.size() == 7 && A[1] == QLatin1String("preparar"))
      return Preparar(A[2], A[3], A[4].toInt(), A[5].toInt(), A[6].toInt());
    if (A.size() == 5 && A[1] == QLatin1String("medir"))
      return Medir(A[2], A[3], A[4]);
    if (A.size() == 5 && A[1] == QLatin1String("pico"))
      return Pico(A[2], A[3], A[4]);
  } catch (const std::exception &E) {
    std::fprintf(stderr, "bench_package: %s\n", E.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: bench_package preparar HOST SENHA MIB ARQUIVOS ENORME | medir HOST SENHA PASTA | "
               "pico HOST SENHA PASTA\n");
  return 2;
}
