/*
 * Builds zip archives in memory with libarchive's writer, which streams its output into a
 * QByteArray through the Escrever callback. Criar sets the archive-wide options first (UTF-8
 * names, encryption, passphrase) and then adds each entry with its own compression. Gravar writes
 * the result to a file. Any libarchive failure becomes a std::runtime_error.
 */
#include "support/ZipFixture.h"

#include "TextoUtf8NestaThread.h"

#include <QFile>
#include <archive.h>
#include <archive_entry.h>
#include <optional>
#include <stdexcept>

namespace ZipFixture {
namespace {

la_ssize_t Escrever(archive *, void *Dados, const void *Bloco, size_t Tamanho) {
  static_cast<QByteArray *>(Dados)->append(static_cast<const char *>(Bloco), qsizetype(Tamanho));
  return la_ssize_t(Tamanho);
}

void Verificar(archive *A, int Estado) {
  // Warnings pass; only states below ARCHIVE_WARN, meaning failed or fatal, throw, with
  // libarchive's message when it has one.
  if (Estado < ARCHIVE_WARN)
    throw std::runtime_error(archive_error_string(A) ? archive_error_string(A) : "libarchive");
}

void Adicionar(archive *A, const Entrada &E) {
  archive_entry *Item = archive_entry_new();
  // Names given as text go in whole whatever the system's code page (on Windows the
  // narrow form would pass through it); raw ones as bytes.
  if (!E.NomeBruto.isEmpty())
    archive_entry_copy_pathname(Item, E.NomeBruto.constData());
  else
#ifdef _WIN32
    archive_entry_copy_pathname_w(Item, E.Nome.toStdWString().c_str());
#else
    archive_entry_copy_pathname(Item, E.Nome.toUtf8().constData());
#endif
  // A fixed modification time makes the bytes for a given list of entries the same on every run.
  archive_entry_set_mtime(Item, 1700000000, 0);
  switch (E.Tipo) {
  case TipoEntrada::Arquivo:
    archive_entry_set_filetype(Item, AE_IFREG);
    archive_entry_set_size(Item, E.Conteudo.size());
    break;
  case TipoEntrada::Pasta:
    archive_entry_set_filetype(Item, AE_IFDIR);
    break;
  case TipoEntrada::Link:
    archive_entry_set_filetype(Item, AE_IFLNK);
    archive_entry_copy_symlink(Item, E.Alvo.toUtf8().constData());
    break;
  }
  // Folders always get 0755; Modo applies to files and links.
  archive_entry_set_perm(Item, mode_t(E.Tipo == TipoEntrada::Pasta ? 0755 : E.Modo));
  // Compression is set per entry, before that entry's header is written.
  Verificar(A, E.Comprimir ? archive_write_zip_set_compression_deflate(A)
                           : archive_write_zip_set_compression_store(A));
  Verificar(A, archive_write_header(A, Item));
  if (E.Tipo == TipoEntrada::Arquivo && !E.Conteudo.isEmpty())
    archive_write_data(A, E.Conteudo.constData(), size_t(E.Conteudo.size()));
  archive_entry_free(Item);
}

} // namespace

QByteArray Criar(const QList<Entrada> &Entradas) {
  bool Utf8 = false;
  for (const Entrada &E : Entradas) {
    // Only names given as text count here; a raw name never turns the UTF-8 flag on.
    for (const QChar C : E.Nome)
      Utf8 = Utf8 || (E.NomeBruto.isEmpty() && C.unicode() > 0x7f);
  }
  // The writer converts names through the thread's locale; UTF-8 there keeps them.
  std::optional<Platform::TTextoUtf8NestaThread> Locale;
  if (Utf8)
    Locale.emplace();
  QByteArray Saida;
  archive *A = archive_write_new();
  archive_write_set_format_zip(A);
  if (Utf8)
    Verificar(A, archive_write_set_format_option(A, "zip", "hdrcharset", "UTF-8"));
  for (const Entrada &E : Entradas) {
    if (E.Criptografada) {
      Verificar(A, archive_write_set_format_option(A, "zip", "encryption", "zipcrypt"));
      break;
    }
  }
  // The passphrase is set on every archive; encryption itself is turned on once, for the whole
  // archive, by the loop above.
  Verificar(A, archive_write_set_passphrase(A, "senha"));
  // No padding of the last block, so Saida holds exactly the archive's bytes.
  archive_write_set_bytes_in_last_block(A, 1);
  Verificar(A, archive_write_open(A, &Saida, nullptr, &Escrever, nullptr));
  for (const Entrada &E : Entradas)
    Adicionar(A, E);
  archive_write_close(A);
  archive_write_free(A);
  return Saida;
}

void Gravar(const QString &Caminho, const QList<Entrada> &Entradas) {
  QFile F(Caminho);
  if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error(("cannot write " + Caminho).toStdString());
  F.write(Criar(Entradas));
}

} // namespace ZipFixture
