/*
 * Builds two test versions of a package and judges which one a folder holds. Versao puts the
 * version's letter at the start of every file and every archive entry. VersaoNaPasta reads the
 * same files back and compares them byte for byte with what Versao would produce. Temporarios
 * lists the leftovers an interrupted update may have left.
 */
#include "support/VersoesDoPacote.h"

#include "ArquivoSeguro.h"
#include "support/ArquivosDeTeste.h"
#include "support/BibliotecasPE.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using ArquivosDeTeste::FonteDoSistema;
using ArquivosDeTeste::Ler;
using Fixtures::ArquivoArmazenado;

namespace VersoesDoPacote {

Fixtures::PacoteArmazenado Versao(char Letra, qint32 Id, qint64 Numero, const QList<ArquivoArmazenado> &Mais,
                                  const QList<ZipFixture::Entrada> &MaisNoZip) {
  const QByteArray L(1, Letra);
  QList<ZipFixture::Entrada> Zip = {{.Nome = "a.exe", .Conteudo = L + " a"},
                                    {.Nome = "sub/b.dll", .Conteudo = L + " b", .Comprimir = false}};
  QList<ArquivoArmazenado> Arquivos = {
      ArquivoArmazenado("Caixa.exe", L + Fixtures::Bytes(3000, 5), 500),
      ArquivoArmazenado("VemarNFe.exe", L + " nfe"),
      // Real libraries (a Windows loader ignores bytes after the image), told apart by their end.
      ArquivoArmazenado("grFingerX.dll", BibliotecasPE::Registravel64() + L + " gr"),
      ArquivoArmazenado("midas.dll", BibliotecasPE::Registravel64() + L + " midas"),
      ArquivoArmazenado("ORATOR10.TTF", FonteDoSistema("LiberationMono-Regular.ttf")),
      ArquivoArmazenado("ORATOR15.TTF", FonteDoSistema("LiberationMono-Bold.ttf"))};
  if (Letra == 'B') {
    Zip.append({.Nome = "Relatorios/r.txt", .Conteudo = L + " r"});
    Arquivos.append(ArquivoArmazenado("novo.dll", L + " novo"));
  }
  // Programas.zip goes first in the package's file list; it is built from the base entries, B's
  // extra report and MaisNoZip.
  Arquivos.prepend(ArquivoArmazenado("Programas.zip", ZipFixture::Criar(Zip + MaisNoZip), 100));
  return Fixtures::PacoteArmazenado(Id, Numero, Arquivos + Mais);
}

char VersaoNaPasta(const QString &Dir) {
  const auto Todos = [&](char Letra) {
    const QByteArray L(1, Letra);
    bool Ok = Ler(Dir + "a.exe") == L + " a" && Ler(Dir + "sub/b.dll") == L + " b" &&
              Ler(Dir + "Caixa.exe") == L + Fixtures::Bytes(3000, 5) &&
              Ler(Dir + "VemarNFe.exe") == L + " nfe" &&
              Ler(Dir + "grFingerX.dll") == BibliotecasPE::Registravel64() + L + " gr" &&
              Ler(Dir + "midas.dll") == BibliotecasPE::Registravel64() + L + " midas";
    // Version A also requires that B's extra file and folder are absent; version B requires both
    // of them, with B's content.
    if (Letra == 'A')
      return Ok && !QFileInfo::exists(Dir + "novo.dll") && !QFileInfo::exists(Dir + "Relatorios");
    return Ok && Ler(Dir + "novo.dll") == "B novo" && Ler(Dir + "Relatorios/r.txt") == "B r";
  };
  const QStringList DoPacote = {"a.exe",         "sub",       "Caixa.exe", "VemarNFe.exe",
                                "grFingerX.dll", "midas.dll", "novo.dll",  "Relatorios"};
  // Returns '-' only when none of the package's names exist; the two font files are not looked at,
  // because both versions share them.
  if (std::none_of(DoPacote.begin(), DoPacote.end(),
                   [&](const QString &Nome) { return QFileInfo::exists(Dir + Nome); }))
    return '-';
  // Anything present that matches neither version in full counts as a mix; a.exe from B with
  // Caixa.exe from A, for example, gives 'M'.
  return Todos('A') ? 'A' : Todos('B') ? 'B' : 'M';
}

QStringList Temporarios(const QString &Dir) {
  QStringList Achados;
  QDirIterator I(Dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                 QDirIterator::Subdirectories);
  while (I.hasNext()) {
    const QString Caminho = I.next();
    // Walks every level, hidden entries included, matches on the entry's name alone and returns
    // full paths.
    if (Platform::EhNomeTemporario(I.fileName().toStdString()) || I.fileName() == "UpdateTemp")
      Achados << Caminho;
  }
  return Achados;
}

} // namespace VersoesDoPacote
