// Zip archives made by the tests themselves (libarchive's writer), including entries
// no ordinary zip tool writes: climbing or absolute paths and links pointing out.
//
//   ZipFixture::Gravar(Pasta + "Programas.zip", {{.Nome = "a.exe", .Conteudo = "MZ"},
//                                                {.Nome = "sub/b.dll", .Comprimir = false}});
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace ZipFixture {

enum class TipoEntrada { Arquivo, Pasta, Link };

struct Entrada {
  QString Nome{};        // path as stored in the archive, any text
  QByteArray Conteudo{}; // for files
  TipoEntrada Tipo = TipoEntrada::Arquivo;
  QString Alvo{};        // for links
  bool Comprimir = true; // deflated, else stored
  int Modo = 0644;
  // Name bytes stored as they are, without the UTF-8 flag (a legacy CP437 name). Keep
  // the other names of such an archive ASCII: an archive with a non-ASCII Nome is
  // written with the UTF-8 flag on every name.
  QByteArray NomeBruto{};
  // ZipCrypto with the password "senha"; libarchive encrypts a whole archive, so one
  // such entry makes every entry of the archive encrypted.
  bool Criptografada = false;
};

QByteArray Criar(const QList<Entrada> &Entradas);
void Gravar(const QString &Caminho, const QList<Entrada> &Entradas);

} // namespace ZipFixture
