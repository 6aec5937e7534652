// The final pass on real folders: what a package replaces, adds and leaves alone; a pass
// that fails half-way puts everything back; a pass killed at any point is finished (or,
// when it cannot be, undone) by the next run from its journal.
#include "Engine/PassagemFinal.h"
#include "Exceptions.h"
#include "support/ArquivosDeTeste.h"
#include "support/DiscoPequeno.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#endif

using ArquivosDeTeste::Gravar;
using ArquivosDeTeste::Ler;
using Platform::TDonoArquivo;
using Platform::TPastaSegura;

namespace {

const TDonoArquivo Pastas{{}, {}, 0755};
const TDonoArquivo Privada{{}, {}, 0700};

// Every file below Pasta (relative path → bytes).
QMap<QString, QByteArray> Conteudo(const QString &Pasta) {
  QMap<QString, QByteArray> Mapa;
  QDirIterator I(Pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (I.hasNext()) {
    const QString Caminho = I.next();
    Mapa.insert(QDir(Pasta).relativeFilePath(Caminho), Ler(Caminho));
  }
  return Mapa;
}

// A copy of the tree Origem at Destino.
void Copiar(const QString &Origem, const QString &Destino) {
  for (const auto &[Nome, Bytes] : Conteudo(Origem).asKeyValueRange()) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Destino + "/" + Nome).path()));
    Gravar(Destino + "/" + Nome, Bytes);
  }
}

class PassagemFinal : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Raiz.isValid());
    Terminal = Raiz.path() + "/SistemaKAP_ret/";
    Temp = Terminal + "UpdateTemp/";
    Novo = Temp + "Novo/";
    // An installed version, and the retail system's own files beside it.
    for (const auto &[Nome, Bytes] : Antes.asKeyValueRange()) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(Terminal + Nome).path()));
      Gravar(Terminal + Nome, Bytes);
    }
    ASSERT_TRUE(QDir().mkpath(Novo));
    for (const auto &[Nome, Bytes] : Pacote.asKeyValueRange()) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(Novo + Nome).path()));
      Gravar(Novo + Nome, Bytes);
    }
  }

  TPastaSegura Abrir(const QString &Pasta) const { return TPastaSegura::Abrir(Pasta.toStdString()); }

  // What the folder holds once the package is in: the new files, and the rest as it was.
  QMap<QString, QByteArray> Depois() const {
    QMap<QString, QByteArray> Mapa = Antes;
    for (const auto &[Nome, Bytes] : Pacote.asKeyValueRange())
      Mapa.insert(Nome, Bytes);
    return Mapa;
  }

  QMap<QString, QByteArray> NoTerminal() const {
    QMap<QString, QByteArray> Mapa = Conteudo(Terminal);
    for (auto I = Mapa.begin(); I != Mapa.end();)
      I = I.key().startsWith("UpdateTemp/") ? Mapa.erase(I) : std::next(I);
    return Mapa;
  }

  // The pass of a killed run up to a point: its journal, the first Colocados items in
  // place, and the next one set aside only when SoPosto.
  void Interromper(const QList<TItemPassagem> &Itens, qsizetype Colocados, bool SoPosto) {
    const TPastaSegura T = Abrir(Terminal), U = Abrir(Temp);
    TPassagemFinal::GravarDiario(U, Itens);
    for (qsizetype I = 0; I < Itens.size() && I <= Colocados; ++I) {
      const QString &Caminho = Itens[I].Caminho;
      const bool SoAfastar = I == Colocados;
      if (SoAfastar && !SoPosto)
        break;
      if ((!Itens[I].Pasta || Itens[I].Substitui) && QFileInfo::exists(Terminal + Caminho)) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Temp + "Antigo/" + Caminho).path()));
        ASSERT_TRUE(QDir().rename(Terminal + Caminho, Temp + "Antigo/" + Caminho));
      }
      if (!SoAfastar) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Terminal + Caminho).path()));
        ASSERT_TRUE(QDir().rename(Novo + Caminho, Terminal + Caminho));
      }
    }
  }

  QTemporaryDir Raiz;
  QString Terminal, Temp, Novo;
  const QMap<QString, QByteArray> Antes = {{"a.exe", "velho a"},
                                           {"sub/b.dll", "velho b"},
                                           {"sub/proprio.txt", "da loja"},
                                           {"dados/loja.fdb", "banco da loja"},
                                           {"rel/x.rpt", "velho x"},
                                           {"rel/fundo/y.rpt", "velho y"},
                                           {"version.upd", "[Pacote]\r\nVersao=1\r\n"}};
  const QMap<QString, QByteArray> Pacote = {{"a.exe", "novo a"},
                                            {"sub/b.dll", "novo b"},
                                            {"sub/c.dll", "novo c"},
                                            {"nova/d.txt", "novo d"},
                                            {"nova/mais/e.txt", "novo e"},
                                            {"rel/x.rpt", "novo x"},
                                            {"rel/fundo/y.rpt", "novo y"},
                                            {"rel/z.rpt", "novo z"},
                                            {"version.upd", "[Pacote]\r\nVersao=2\r\n"}};
};

TEST_F(PassagemFinal, ThePackageGoesInAndTheRestIsLeftAlone) {
  const TPastaSegura T = Abrir(Terminal), U = Abrir(Temp);
  const TPlanoPassagem Plano = TPassagemFinal::Planejar(Abrir(Novo), T);
  EXPECT_TRUE(Plano.Conflitos.isEmpty());
  // "rel" holds nothing but the package's files: it goes whole, as "nova" (which the
  // terminal lacks); "sub" holds a file of the store's: file by file.
  EXPECT_EQ(Plano.Itens, (QList<TItemPassagem>{{"a.exe", false, 1},
                                               {"nova", true, 2},
                                               {"rel", true, 3, true},
                                               {"sub/b.dll", false, 1},
                                               {"sub/c.dll", false, 1},
                                               {"version.upd", false, 1}}));
  EXPECT_EQ(TPassagemFinal::Executar(T, U, Plano.Itens, Pastas), 9);
  EXPECT_EQ(NoTerminal(), Depois());
  EXPECT_FALSE(QFileInfo::exists(Temp + "passagem.diario"));
  // What was replaced waits in Antigo for the staging folder's removal.
  EXPECT_EQ(Conteudo(Temp + "Antigo"), (QMap<QString, QByteArray>{{"a.exe", "velho a"},
                                                                  {"rel/fundo/y.rpt", "velho y"},
                                                                  {"rel/x.rpt", "velho x"},
                                                                  {"sub/b.dll", "velho b"},
                                                                  {"version.upd", Antes["version.upd"]}}));
}

// A folder replaced whole keeps the access its old copy had, all the way down.
TEST_F(PassagemFinal, AFolderReplacedWholeKeepsItsAccess) {
#ifdef _WIN32
  GTEST_SKIP() << "folders take their permissions from their parent";
#else
  const auto Permissoes = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadUser |
                          QFileDevice::WriteUser | QFileDevice::ExeUser;
  for (const QString Pasta : {"rel", "rel/fundo"})
    ASSERT_TRUE(QFile::setPermissions(Terminal + Pasta, Permissoes));
  const TPastaSegura T = Abrir(Terminal), U = Abrir(Temp);
  TPassagemFinal::Executar(T, U, TPassagemFinal::Planejar(Abrir(Novo), T).Itens, Pastas);
  EXPECT_EQ(NoTerminal(), Depois());
  for (const QString Pasta : {"rel", "rel/fundo"})
    EXPECT_EQ(QFile::permissions(Terminal + Pasta), Permissoes) << Pasta.toStdString();
#endif
}

// Another file system mounted inside a folder of the package: that folder is never moved
// whole (the mount would go with it into the staging folder), its files go in one by one.
TEST_F(PassagemFinal, AFolderWithAMountInsideGoesFileByFile) {
#ifdef _WIN32
  GTEST_SKIP() << "no file system a test can mount on Windows";
#else
  DiscoPequeno Disco(1 << 20);
  if (!Disco.Montado())
    GTEST_SKIP() << Disco.Motivo().toStdString();
  Gravar(Disco.Caminho() + "y.rpt", "velho y");
  const QByteArray Fundo = (Terminal + "rel/fundo").toUtf8();
  ASSERT_EQ(mount(Disco.Caminho().toUtf8().constData(), Fundo.constData(), nullptr, MS_BIND, nullptr), 0)
      << std::strerror(errno);
  const std::unique_ptr<const char, void (*)(const char *)> Desmontar(
      Fundo.constData(), [](const char *Ponto) { umount2(Ponto, MNT_DETACH); });

  const TPastaSegura T = Abrir(Terminal), U = Abrir(Temp);
  const TPlanoPassagem Plano = TPassagemFinal::Planejar(Abrir(Novo), T);
  QStringList Caminhos;
  for (const TItemPassagem &Item : Plano.Itens) {
    EXPECT_FALSE(Item.Substitui) << Item.Caminho.toStdString();
    Caminhos << Item.Caminho;
  }
  EXPECT_TRUE(Caminhos.contains("rel/fundo/y.rpt")) << Caminhos.join(' ').toStdString();
  TPassagemFinal::Executar(T, U, Plano.Itens, Pastas);
  EXPECT_EQ(NoTerminal(), Depois());
  EXPECT_EQ(Ler(Disco.Caminho() + "y.rpt"), "novo y");
#endif
}

// A file of the store's that appears in a folder after the plan chose to replace it
// whole: the folder is not replaced, the pass is undone and says so, and the next
// plan places that folder file by file, leaving the store's file where it is.
TEST_F(PassagemFinal, AFolderThatGainsAStoreFileIsNeverReplacedWhole) {
  const TPastaSegura T = Abrir(Terminal), U = Abrir(Temp);
  const TPlanoPassagem Plano = TPassagemFinal::Planejar(Abrir(Novo), T);
  Gravar(Terminal + "rel/fundo/loja.log", "da loja");
  EXPECT_THROW(TPassagemFinal::Executar(T, U, Plano.Itens, Pastas), EInOutError);
  QMap<QString, QByteArray> Esperado = Antes;
  Esperado.insert("rel/fundo/loja.log", "da loja");
  EXPECT_EQ(NoTerminal(), Esperado);
  EXPECT_EQ(Conteudo(Novo), Pacote);
  EXPECT_FALSE(QFileInfo::exists(Temp + "passagem.diario"));

  const TPlanoPassagem DeNovo = TPassagemFinal::Planejar(Abrir(Novo), T);
  for (const TItemPassagem &Item : DeNovo.Itens)
    EXPECT_FALSE(Item.Substitui) << Item.Caminho.toStdString();
  TPassagemFinal::Executar(T, U, DeNovo.Itens, Pastas);
  Esperado = Depois();
  Esperado.insert("rel/fundo/loja.log", "da loja");
  EXPECT_EQ(NoTerminal(), Esperado);
}

// Something of another kind where a package's file or folder goes: left out and listed.
TEST_F(PassagemFinal, AFolderWhereAFileGoesIsAConflict) {
  ASSERT_TRUE(QDir().mkpath(Terminal + "sub/c.dll"));
  Gravar(Terminal + "nova", "um arquivo da loja");
  const TPlanoPassagem Plano = TPassagemFinal::Planejar(Abrir(Novo), Abrir(Terminal));
  QStringList Conflitos;
  for (const auto &[Caminho, Motivo] : Plano.Conflitos)
    Conflitos << Caminho;
  EXPECT_EQ(Conflitos, QStringList({"nova", "sub/c.dll"}));
  for (const TItemPassagem &Item : Plano.Itens)
    EXPECT_FALSE(Conflitos.contains(Item.Caminho)) << Item.Caminho.toStdString();
}

// A failure half-way (here a folder that appeared where a file goes): everything is put
// back, the new files return to the staging folder, no journal stays.
TEST_F(PassagemFinal, AFailureHalfWayPutsEverythingBack) {
  const TPastaSegura T = Abrir(Terminal), U = Abrir(Temp);
  const TPlanoPassagem Plano = TPassagemFinal::Planejar(Abrir(Novo), T);
  ASSERT_TRUE(QDir().mkpath(Terminal + "sub/c.dll"));
  EXPECT_THROW(TPassagemFinal::Executar(T, U, Plano.Itens, Pastas), EInOutError);
  ASSERT_TRUE(QDir(Terminal + "sub/c.dll").removeRecursively());
  EXPECT_EQ(NoTerminal(), Antes);
  EXPECT_EQ(Conteudo(Novo), Pacote);
  EXPECT_FALSE(QFileInfo::exists(Temp + "passagem.diario"));
}

// Killed after any item, or between setting an old file aside and putting the new one
// in its place: the next run finishes the pass and the folder is all new.
TEST_F(PassagemFinal, AKilledPassIsFinishedByTheNextRun) {
  const QList<TItemPassagem> Itens = TPassagemFinal::Planejar(Abrir(Novo), Abrir(Terminal)).Itens;
  const QString Origem = Raiz.path() + "/origem";
  ASSERT_TRUE(QDir().rename(Terminal, Origem));
  for (qsizetype Colocados = 0; Colocados <= Itens.size(); ++Colocados) {
    for (const bool SoPosto : {false, true}) {
      SCOPED_TRACE(testing::Message() << Colocados << " placed" << (SoPosto ? ", the next set aside" : ""));
      ASSERT_TRUE(QDir(Terminal).removeRecursively());
      Copiar(Origem, Terminal.chopped(1));
      ASSERT_TRUE(QDir().mkpath(Novo)); // an empty folder of the copy
      Interromper(Itens, Colocados, SoPosto);
      const std::optional<TRetomada> Retomada = TPassagemFinal::Retomar(Abrir(Terminal), Abrir(Temp), Pastas);
      ASSERT_TRUE(Retomada);
      EXPECT_TRUE(Retomada->Concluida);
      EXPECT_EQ(NoTerminal(), Depois());
      EXPECT_FALSE(QFileInfo::exists(Temp + "passagem.diario"));
      // Nothing more to do the next time.
      EXPECT_EQ(TPassagemFinal::Retomar(Abrir(Terminal), Abrir(Temp), Pastas), std::nullopt);
    }
  }
}

// A pass that cannot be finished (a folder now where one of its files goes) is undone:
// the folder holds the version it had.
TEST_F(PassagemFinal, APassThatCannotBeFinishedIsUndone) {
  const QList<TItemPassagem> Itens = TPassagemFinal::Planejar(Abrir(Novo), Abrir(Terminal)).Itens;
  Interromper(Itens, 2, true);
  ASSERT_TRUE(QDir().mkpath(Terminal + "sub/c.dll"));
  const std::optional<TRetomada> Retomada = TPassagemFinal::Retomar(Abrir(Terminal), Abrir(Temp), Pastas);
  ASSERT_TRUE(Retomada);
  EXPECT_FALSE(Retomada->Concluida);
  ASSERT_TRUE(QDir(Terminal + "sub/c.dll").removeRecursively());
  EXPECT_EQ(NoTerminal(), Antes);
  EXPECT_FALSE(QFileInfo::exists(Temp + "passagem.diario"));
}

TEST(DiarioDaPassagem, ReadsBackWhatItWroteAndRefusesTheRest) {
  const QList<TItemPassagem> Itens = {{QStringLiteral("a b/c%d.exe"), false, 1},
                                      {QStringLiteral("Relatório\nlinha/日本語"), true, 42},
                                      {QStringLiteral("rel"), true, 3, true},
                                      {QStringLiteral("version.upd"), false, 1}};
  EXPECT_EQ(TPassagemFinal::LerDiario(TPassagemFinal::Diario(Itens)), Itens);
  EXPECT_EQ(TPassagemFinal::LerDiario(TPassagemFinal::Diario({})), QList<TItemPassagem>());
  for (const QByteArray &Danificado :
       {QByteArray(), QByteArray("outra coisa\n"), QByteArray("KAP passagem 1\nA 1 a.exe"),
        QByteArray("KAP passagem 1\nX 1 a.exe\n"), QByteArray("KAP passagem 1\nA um a.exe\n"),
        QByteArray("KAP passagem 1\nA 1 ../fora\n"), QByteArray("KAP passagem 1\nA 1 a//b\n")})
    EXPECT_THROW(TPassagemFinal::LerDiario(Danificado), EInOutError) << Danificado.toStdString();
}

} // namespace
