// Files written with privilege into folders another user can write: a link planted by
// that user (here "nobody") is never written through nor followed, owner and mode land
// on the new file, a full disk leaves no half file, and a folder is locked by one run.
#include "ArquivoSeguro.h"
#include "support/ArquivosDeTeste.h"
#include "support/DiscoPequeno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Platform::EArquivo;
using Platform::TArquivoNovo;
using Platform::TDonoArquivo;
using Platform::TPastaSegura;

namespace {

constexpr uid_t Ninguem = 65534;

using ArquivosDeTeste::Ler;

using ArquivosDeTeste::Gravar;

struct stat Estado(const QString &Caminho) {
  struct stat E {};
  lstat(Caminho.toUtf8().constData(), &E);
  return E;
}

// A link made by "nobody" (the other user); lchown needs root.
void LinkDeOutro(const QString &Alvo, const QString &Link) {
  ASSERT_EQ(symlink(Alvo.toUtf8().constData(), Link.toUtf8().constData()), 0);
  ASSERT_EQ(lchown(Link.toUtf8().constData(), Ninguem, Ninguem), 0);
}

class ArquivoSeguro : public ::testing::Test {
protected:
  void SetUp() override {
    if (geteuid() != 0)
      GTEST_SKIP() << "links of another user and changes of owner need root";
    ASSERT_TRUE(Raiz.isValid());
    Pasta = Raiz.path() + "/desktop/";
    Fora = Raiz.path() + "/fora/";
    ASSERT_TRUE(QDir().mkpath(Pasta));
    ASSERT_TRUE(QDir().mkpath(Fora));
    // The folder belongs to the other user, who plants links in it.
    ASSERT_EQ(chown(Pasta.toUtf8().constData(), Ninguem, Ninguem), 0);
    Gravar(Fora + "segredo", "original");
  }

  QTemporaryDir Raiz;
  QString Pasta, Fora;
};

TEST_F(ArquivoSeguro, APlantedLinkIsReplacedNotWrittenThrough) {
  LinkDeOutro(Fora + "segredo", Pasta + "Caixa.desktop");
  const TPastaSegura P = TPastaSegura::Abrir(Pasta.toStdString());
  P.Gravar("Caixa.desktop", "novo", P.DonoDaPasta(0755));

  EXPECT_EQ(Ler(Fora + "segredo"), "original");
  EXPECT_EQ(Estado(Fora + "segredo").st_uid, 0u);
  const struct stat Novo = Estado(Pasta + "Caixa.desktop");
  EXPECT_TRUE(S_ISREG(Novo.st_mode));
  EXPECT_EQ(Novo.st_uid, Ninguem);
  EXPECT_EQ(Novo.st_mode & 07777, 0755u);
  EXPECT_EQ(Ler(Pasta + "Caixa.desktop"), "novo");
  // No temporary file stays.
  EXPECT_EQ(QDir(Pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"Caixa.desktop"}));
}

// The temporary names of earlier versions (name + ".tmp" + pid) are not used: a link
// planted at every such name changes nothing.
TEST_F(ArquivoSeguro, TemporaryNamesCannotBeGuessed) {
  for (int Pid : {int(getpid()), 1, 2})
    LinkDeOutro(Fora + "segredo", Pasta + QStringLiteral("Caixa.desktop.tmp%1").arg(Pid));
  const TPastaSegura P = TPastaSegura::Abrir(Pasta.toStdString());
  TArquivoNovo Arquivo(P, "Caixa.desktop", TDonoArquivo{});
  Arquivo.Gravar("abc", 3);
  Arquivo.Concluir();
  EXPECT_EQ(Ler(Fora + "segredo"), "original");
  EXPECT_EQ(Ler(Pasta + "Caixa.desktop"), "abc");
}

TEST_F(ArquivoSeguro, ReadingDoesNotFollowAPlantedLink) {
  LinkDeOutro(Fora + "segredo", Pasta + "atalho.URL");
  EXPECT_EQ(TPastaSegura::Abrir(Pasta.toStdString()).Ler("atalho.URL"), std::nullopt);
}

// A FIFO planted where root reads or appends: refused at once, never waited on (an open
// that waited for its other end would hang the run for good).
TEST_F(ArquivoSeguro, AFifoAtTheNameIsRefusedWithoutWaiting) {
  for (const char *Nome : {"connection.conf", "Log.txt", "pacote.zip"}) {
    const QString Caminho = Pasta + Nome;
    ASSERT_EQ(mkfifo(Caminho.toUtf8().constData(), 0666), 0);
    ASSERT_EQ(lchown(Caminho.toUtf8().constData(), Ninguem, Ninguem), 0);
  }
  const TPastaSegura P = TPastaSegura::Abrir(Pasta.toStdString());
  EXPECT_EQ(P.Ler("connection.conf"), std::nullopt);
  EXPECT_THROW(P.AbrirParaLer("pacote.zip"), EArquivo);
  EXPECT_THROW(Platform::AcrescentarAoArquivo((Pasta + "Log.txt").toStdString(), "x\r\n"), EArquivo);
  // A regular file still reads through its descriptor as usual.
  Gravar(Fora + "regular", "bytes");
  Platform::TDescritor Fd = TPastaSegura::Abrir(Fora.toStdString()).AbrirParaLer("regular");
  char Lido[8] = {};
  EXPECT_EQ(read(Fd.Valor(), Lido, sizeof(Lido)), 5);
  EXPECT_TRUE(Fd.Fechar());
}

TEST_F(ArquivoSeguro, AFolderLinkOfAnotherUserIsRefused) {
  LinkDeOutro(Fora, Pasta + "UpdateTemp");
  const TPastaSegura P = TPastaSegura::Abrir(Pasta.toStdString());
  const TDonoArquivo Dono{};
  EXPECT_THROW(P.Subpasta("UpdateTemp", &Dono), EArquivo);
  EXPECT_THROW(TPastaSegura::Abrir((Pasta + "UpdateTemp").toStdString()), EArquivo);
  EXPECT_THROW(TPastaSegura::Abrir((Pasta + "UpdateTemp/").toStdString()), EArquivo);
  // Root's own links (a /home moved elsewhere, say) are followed.
  ASSERT_TRUE(QFile::link(Fora, Raiz.path() + "/raiz-link"));
  EXPECT_NO_THROW(TPastaSegura::Abrir((Raiz.path() + "/raiz-link").toStdString()));
}

TEST_F(ArquivoSeguro, RemovingAFolderNeverFollowsItsLinks) {
  ASSERT_TRUE(QDir().mkpath(Pasta + "UpdateTemp/Unzip"));
  LinkDeOutro(Fora, Pasta + "UpdateTemp/Unzip/saida");
  LinkDeOutro(Fora + "segredo", Pasta + "UpdateTemp/arquivo");
  const TPastaSegura P = TPastaSegura::Abrir(Pasta.toStdString());
  P.Remover("UpdateTemp");
  EXPECT_FALSE(QFileInfo::exists(Pasta + "UpdateTemp"));
  EXPECT_EQ(Ler(Fora + "segredo"), "original");
  // A link in place of a folder is removed itself.
  LinkDeOutro(Fora, Pasta + "UpdateTemp");
  P.Remover("UpdateTemp");
  EXPECT_EQ(Ler(Fora + "segredo"), "original");
}

TEST_F(ArquivoSeguro, OneLockPerFolder) {
  const TPastaSegura Primeira = TPastaSegura::Abrir(Pasta.toStdString());
  ASSERT_TRUE(Primeira.Travar());
  {
    const TPastaSegura Segunda = TPastaSegura::Abrir(Pasta.toStdString());
    EXPECT_FALSE(Segunda.Travar());
  }
  const TPastaSegura Outra = TPastaSegura::Abrir(Fora.toStdString());
  EXPECT_TRUE(Outra.Travar());
}

TEST_F(ArquivoSeguro, AFullDiskLeavesNoPartialFile) {
  DiscoPequeno Disco(1 << 20);
  if (!Disco.Montado())
    GTEST_SKIP() << Disco.Motivo().toStdString();
  const TPastaSegura P = TPastaSegura::Abrir(Disco.Caminho().toStdString());
  const std::string Grande(2 << 20, 'x');
  try {
    P.Gravar("grande.bin", Grande, TDonoArquivo{});
    FAIL() << "a file larger than the disk was written";
  } catch (const EArquivo &E) {
    EXPECT_EQ(E.Codigo(), ENOSPC);
    EXPECT_NE(std::string(E.what()).find("grande.bin"), std::string::npos) << E.what();
    EXPECT_NE(std::string(E.what()).find("não há espaço livre no disco"), std::string::npos) << E.what();
  }
  EXPECT_EQ(QDir(Disco.Caminho()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());

  // A full disk: even a small file fails, and an earlier file of that name stays whole.
  P.Gravar("connection.conf", "anterior", TDonoArquivo{});
  Disco.Encher();
  EXPECT_THROW(P.Gravar("connection.conf", std::string(8192, 'y'), TDonoArquivo{}), EArquivo);
  EXPECT_EQ(Ler(Disco.Caminho() + "connection.conf"), "anterior");
}

} // namespace

// The program's own folder may belong to the user who unpacked it: a log planted there
// as a link or as a second name of another file is refused; a log of its own grows.
TEST_F(ArquivoSeguro, ALogIsAppendedOnlyWhenItIsItself) {
  const std::string Log = (Pasta + "Log.txt").toStdString();
  Platform::AcrescentarAoArquivo(Log, "um\r\n");
  Platform::AcrescentarAoArquivo(Log, "dois\r\n");
  EXPECT_EQ(Ler(Pasta + "Log.txt"), "um\r\ndois\r\n");

  LinkDeOutro(Fora + "segredo", Pasta + "Link.txt");
  ASSERT_EQ(link((Fora + "segredo").toUtf8().constData(), (Pasta + "Segundo.txt").toUtf8().constData()), 0);
  for (const char *Nome : {"Link.txt", "Segundo.txt"}) {
    SCOPED_TRACE(Nome);
    EXPECT_THROW(Platform::AcrescentarAoArquivo((Pasta + Nome).toStdString(), "forjado\r\n"), EArquivo);
  }
  EXPECT_EQ(Ler(Fora + "segredo"), "original");
}

namespace {

// What a run does in its staging folder and in the final pass, none of which needs root.
class PastaDeTrabalho : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Raiz.isValid());
    Pasta = Raiz.path() + "/";
  }
  QTemporaryDir Raiz;
  QString Pasta;
};

// What a killed run left under the one form of temporary name goes; whatever else is
// there (the retail system's own files, folders, names that only look alike) stays.
TEST_F(PastaDeTrabalho, TemporaryNamesLeftBehindAreSweptAndNothingElse) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta.toStdString());
  const std::string Deixado = Platform::NomeTemporario("VemarNFe.exe");
  const std::string Link = Platform::NomeTemporario("Caixa.desktop");
  const std::string PastaDeixada = Platform::NomeTemporario("sub");
  Gravar(Pasta + QString::fromStdString(Deixado), "meio arquivo");
  ASSERT_TRUE(QFile::link(Pasta + "nada", Pasta + QString::fromStdString(Link)));
  ASSERT_TRUE(QDir().mkpath(Pasta + QString::fromStdString(PastaDeixada)));
  for (const char *Nome : {"VemarNFe.exe", ".VemarNFe.exe.novo", ".a.ABCDEFGHIJKLMNOP.novo", "dados.fdb"})
    Gravar(Pasta + Nome, "fica");
  EXPECT_EQ(P.RemoverTemporarios(), 2u);
  QStringList Esperadas = {"VemarNFe.exe", ".VemarNFe.exe.novo", ".a.ABCDEFGHIJKLMNOP.novo", "dados.fdb",
                           QString::fromStdString(PastaDeixada)};
  Esperadas.sort();
  QStringList Ficaram = QDir(Pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  Ficaram.sort();
  EXPECT_EQ(Ficaram, Esperadas);
}

// In a folder only the run reaches, a file is made at its name at once, with its mode;
// not finished, it goes again; a second one replaces the first; a folder is not replaced.
TEST_F(PastaDeTrabalho, ADirectFileIsMadeAtItsName) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta.toStdString());
  {
    TArquivoNovo Parcial(P, "a.exe", TDonoArquivo{{}, {}, 0755}, TArquivoNovo::Modo::Direto);
    Parcial.Gravar("abc", 3);
    EXPECT_EQ(Ler(Pasta + "a.exe"), "abc");
  }
  EXPECT_FALSE(QFileInfo::exists(Pasta + "a.exe"));
  for (const char *Conteudo : {"primeiro", "segundo"}) {
    TArquivoNovo Arquivo(P, "a.exe", TDonoArquivo{{}, {}, 0755}, TArquivoNovo::Modo::Direto);
    Arquivo.Gravar(Conteudo, std::strlen(Conteudo));
    Arquivo.Concluir(false);
  }
  EXPECT_EQ(Ler(Pasta + "a.exe"), "segundo");
  EXPECT_EQ(Estado(Pasta + "a.exe").st_mode & 07777, 0755u);
  EXPECT_EQ(QDir(Pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"a.exe"}));
  ASSERT_TRUE(QDir().mkpath(Pasta + "pasta"));
  EXPECT_THROW(TArquivoNovo(P, "pasta", TDonoArquivo{}, TArquivoNovo::Modo::Direto), EArquivo);
  EXPECT_TRUE(QFileInfo(Pasta + "pasta").isDir());
}

// A whole folder (or a file, or a link) moves where nothing is; where something is, both
// stay as they were.
TEST_F(PastaDeTrabalho, MovingWithoutReplacing) {
  ASSERT_TRUE(QDir().mkpath(Pasta + "novo/sub"));
  ASSERT_TRUE(QDir().mkpath(Pasta + "terminal/existente"));
  Gravar(Pasta + "novo/sub/x.dll", "x");
  Gravar(Pasta + "novo/existente", "arquivo");
  ASSERT_TRUE(QFile::link("x.dll", Pasta + "novo/link"));
  const TPastaSegura Novo = TPastaSegura::Abrir((Pasta + "novo").toStdString());
  const TPastaSegura Terminal = TPastaSegura::Abrir((Pasta + "terminal").toStdString());
  Novo.MoverSemSubstituir("sub", Terminal, "sub");
  Novo.MoverSemSubstituir("link", Terminal, "link");
  EXPECT_EQ(Ler(Pasta + "terminal/sub/x.dll"), "x");
  EXPECT_EQ(QFileInfo(Pasta + "terminal/link").symLinkTarget(), Pasta + "terminal/x.dll");
  EXPECT_THROW(Novo.MoverSemSubstituir("existente", Terminal, "existente"), EArquivo);
  EXPECT_TRUE(QFileInfo(Pasta + "terminal/existente").isDir());
  EXPECT_EQ(Ler(Pasta + "novo/existente"), "arquivo");
}

TEST_F(PastaDeTrabalho, EntriesWithTheirKinds) {
  ASSERT_TRUE(QDir().mkpath(Pasta + "b-pasta"));
  Gravar(Pasta + "a-arquivo", "a");
  ASSERT_TRUE(QFile::link("a-arquivo", Pasta + "c-link"));
  using T = TPastaSegura::Tipo;
  EXPECT_EQ(TPastaSegura::Abrir(Pasta.toStdString()).Entradas(),
            (std::vector<std::pair<std::string, T>>{
                {"a-arquivo", T::Arquivo}, {"b-pasta", T::Pasta}, {"c-link", T::Link}}));
}

// A tree thousands of folders deep (as an archive entry can make one) goes whole, with a
// handful of descriptors open at a time, and its links are removed, never followed. The
// recursion it replaced stopped at 256 levels and blamed a link that was not there.
TEST_F(PastaDeTrabalho, AFolderOfAnyDepthIsRemovedWithAFewDescriptors) {
  // A small file system of its own where the test may mount one: some disks take
  // milliseconds to remove each folder.
  const DiscoPequeno Disco(64 << 20);
  if (Disco.Montado())
    Pasta = Disco.Caminho();
  ASSERT_TRUE(QDir().mkpath(Pasta + "fora"));
  Gravar(Pasta + "fora/guardado", "fica");
  ASSERT_TRUE(QDir().mkpath(Pasta + "UpdateTemp"));
  constexpr int Profundidade = 1200;
  {
    int Fd = open((Pasta + "UpdateTemp").toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(Fd, 0);
    for (int Nivel = 0; Nivel < Profundidade; ++Nivel) {
      ASSERT_EQ(mkdirat(Fd, "p", 0755), 0) << Nivel;
      if (Nivel % 300 == 0) {
        const int Arquivo = openat(Fd, "f.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(Arquivo, 0);
        close(Arquivo);
        ASSERT_EQ(symlinkat((Pasta + "fora").toUtf8().constData(), Fd, "link"), 0);
      }
      const int Sub = openat(Fd, "p", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      close(Fd);
      ASSERT_GE(Sub, 0) << Nivel;
      Fd = Sub;
    }
    close(Fd);
  }
  const TPastaSegura P = TPastaSegura::Abrir(Pasta.toStdString());
  struct rlimit Antes {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &Antes), 0);
  struct rlimit Poucos = Antes;
  Poucos.rlim_cur = 128;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &Poucos), 0);
  std::string Falha;
  try {
    P.Remover("UpdateTemp");
  } catch (const EArquivo &E) {
    Falha = E.what();
  }
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &Antes), 0);
  EXPECT_EQ(Falha, "");
  EXPECT_FALSE(QFileInfo::exists(Pasta + "UpdateTemp"));
  EXPECT_EQ(Ler(Pasta + "fora/guardado"), "fica");
}

// A failure for lack of space is noted on the thread where it happened, whoever catches
// and words it afterwards; no other failure counts.
TEST_F(PastaDeTrabalho, ALackOfSpaceIsNotedOnItsThread) {
  const Platform::TFaltaDeEspaco Desde;
  EXPECT_FALSE(Desde.Houve());
  (void)EArquivo(EACCES, "outra falha");
  EXPECT_FALSE(Desde.Houve());
  std::thread([] { (void)EArquivo(ENOSPC, "em outra thread"); }).join();
  EXPECT_FALSE(Desde.Houve());
  const Platform::TFaltaDeEspaco Cota;
  (void)EArquivo(EDQUOT, "cota do usuário");
  EXPECT_TRUE(Cota.Houve());
  EXPECT_TRUE(Desde.Houve());
  const Platform::TFaltaDeEspaco Depois;
  EXPECT_FALSE(Depois.Houve());

  DiscoPequeno Disco(1 << 20);
  if (!Disco.Montado())
    GTEST_SKIP() << Disco.Motivo().toStdString();
  const TPastaSegura P = TPastaSegura::Abrir(Disco.Caminho().toStdString());
  try {
    TArquivoNovo Grande(P, "grande.bin", TDonoArquivo{}, TArquivoNovo::Modo::Direto);
    const std::string Bloco(1 << 16, 'x');
    for (int I = 0; I < 64; ++I)
      Grande.Gravar(Bloco.data(), Bloco.size());
  } catch (const EArquivo &) {
    // worded and swallowed, as an archive's extraction does
  }
  EXPECT_TRUE(Depois.Houve());
}

// Only a folder that no one else may change is trusted to hold what a run left.
TEST_F(PastaDeTrabalho, APrivateFolderIsTheRunningUsersAlone) {
  const TPastaSegura P = TPastaSegura::Abrir(Pasta.toStdString());
  const TDonoArquivo Privada{{}, {}, 0700};
  const TPastaSegura Temp = P.Subpasta("UpdateTemp", &Privada);
  EXPECT_TRUE(Temp.Privada());
  ASSERT_TRUE(QFile::setPermissions(Pasta + "UpdateTemp", QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ExeOwner | QFile::WriteOther |
                                                              QFile::ExeOther | QFile::ReadOther));
  EXPECT_FALSE(Temp.Privada());
  if (geteuid() == 0) {
    ASSERT_EQ(chmod((Pasta + "UpdateTemp").toUtf8().constData(), 0700), 0);
    ASSERT_EQ(chown((Pasta + "UpdateTemp").toUtf8().constData(), Ninguem, Ninguem), 0);
    EXPECT_FALSE(Temp.Privada());
  }
}

} // namespace
