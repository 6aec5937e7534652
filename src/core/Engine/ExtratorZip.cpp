#include "Engine/ExtratorZip.h"

#include "Exceptions.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace {

struct LiberarLeitor {
  void operator()(archive *A) const { archive_read_free(A); }
};
struct LiberarEscritor {
  void operator()(archive *A) const { archive_write_free(A); }
};
using TLeitor = std::unique_ptr<archive, LiberarLeitor>;
using TEscritor = std::unique_ptr<archive, LiberarEscritor>;

QString TextoErro(archive *A) {
  const char *Texto = archive_error_string(A);
  return Texto ? QString::fromUtf8(Texto) : QStringLiteral("erro desconhecido");
}

QString NomeDaEntrada(archive_entry *Entrada) {
  if (const char *Utf8 = archive_entry_pathname_utf8(Entrada))
    return QString::fromUtf8(Utf8);
  const char *Bruto = archive_entry_pathname(Entrada);
  return Bruto ? QFile::decodeName(Bruto) : QString();
}

// The entry's path below the folder, '/' separated, without "." parts; empty for the
// folder itself. Nothing when the path is absolute or climbs with "..".
std::optional<QString> CaminhoRelativo(QString Nome) {
  Nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (Nome.startsWith(QLatin1Char('/')))
    return std::nullopt;
  QStringList Partes;
  for (const QString &Parte : Nome.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (Parte == QLatin1String(".."))
      return std::nullopt;
    if (Parte != QLatin1String("."))
      Partes << Parte;
  }
  return Partes.join(QLatin1Char('/'));
}

// A link may only point down into the folder: a relative target without "..".
bool AlvoSeguro(const char *Alvo) {
  if (Alvo == nullptr || *Alvo == '\0')
    return false;
  const QString Texto = QFile::decodeName(Alvo);
  const std::optional<QString> Relativo = CaminhoRelativo(Texto);
  return Relativo && !Relativo->isEmpty() && !Texto.contains(QLatin1Char('\\'));
}

class TExtracao {
public:
  TExtracao(const QString &Destino, const std::function<void()> &AoLerEntrada)
      : FDestino(Destino), FAoLerEntrada(AoLerEntrada) {}

  void Executar(archive *Leitor, archive *Escritor, TResultadoExtracao &Resultado) {
    archive_entry *Entrada = nullptr;
    int Estado;
    while ((Estado = archive_read_next_header(Leitor, &Entrada)) == ARCHIVE_OK || Estado == ARCHIVE_WARN) {
      Tratar(Leitor, Escritor, Entrada, Resultado);
      if (FAoLerEntrada)
        FAoLerEntrada();
    }
    if (Estado != ARCHIVE_EOF)
      throw EInOutError(TextoErro(Leitor));
  }

private:
  void Tratar(archive *Leitor, archive *Escritor, archive_entry *Entrada, TResultadoExtracao &Resultado) {
    const QString Nome = NomeDaEntrada(Entrada);
    const std::optional<QString> Relativo = Preparar(Entrada, Nome);
    if (!Relativo) {
      Resultado.Recusados << Nome;
      return;
    }
    if (Relativo->isEmpty())
      return;
    if (const QString Falha = Gravar(Leitor, Escritor, Entrada); !Falha.isEmpty())
      Resultado.Falhas << Nome + QStringLiteral(": ") + Falha;
    else if (archive_entry_filetype(Entrada) == AE_IFREG)
      ++Resultado.Arquivos;
  }

  // Checks the entry and points it at its place below the folder.
  std::optional<QString> Preparar(archive_entry *Entrada, const QString &Nome) {
    const std::optional<QString> Relativo = CaminhoRelativo(Nome);
    if (!Relativo || (!Relativo->isEmpty() && AtravessaLink(*Relativo)))
      return std::nullopt;
    if (archive_entry_filetype(Entrada) == AE_IFLNK && !AlvoSeguro(archive_entry_symlink(Entrada)))
      return std::nullopt;
    if (const char *Vinculo = archive_entry_hardlink(Entrada)) {
      const std::optional<QString> Alvo = CaminhoRelativo(QFile::decodeName(Vinculo));
      if (!Alvo || Alvo->isEmpty() || AtravessaLink(*Alvo))
        return std::nullopt;
      archive_entry_copy_hardlink(Entrada, QFile::encodeName(FDestino + *Alvo).constData());
    }
    archive_entry_copy_pathname(Entrada, QFile::encodeName(FDestino + *Relativo).constData());
    return Relativo;
  }

  // True when a folder on the way to Relativo is a link (writing through it could
  // leave the folder). Folders found plain are remembered.
  bool AtravessaLink(const QString &Relativo) {
    const QStringList Partes = Relativo.split(QLatin1Char('/'));
    QString Caminho = FDestino;
    for (int I = 0; I + 1 < Partes.size(); ++I) {
      Caminho += Partes[I] + QLatin1Char('/');
      if (FPastasSeguras.contains(Caminho))
        continue;
      std::error_code Erro;
      const auto Estado =
          std::filesystem::symlink_status(std::filesystem::path(Caminho.chopped(1).toStdU16String()), Erro);
      if (std::filesystem::is_symlink(Estado))
        return true;
      if (std::filesystem::exists(Estado))
        FPastasSeguras.insert(Caminho);
    }
    return false;
  }

  // Writes one entry; answers the reason of a failure, empty on success.
  static QString Gravar(archive *Leitor, archive *Escritor, archive_entry *Entrada) {
    if (archive_write_header(Escritor, Entrada) < ARCHIVE_WARN)
      return TextoErro(Escritor);
    const void *Bloco = nullptr;
    size_t Tamanho = 0;
    la_int64_t Posicao = 0;
    int Estado;
    while ((Estado = archive_read_data_block(Leitor, &Bloco, &Tamanho, &Posicao)) == ARCHIVE_OK) {
      if (archive_write_data_block(Escritor, Bloco, Tamanho, Posicao) < ARCHIVE_WARN)
        return TextoErro(Escritor);
    }
    if (Estado != ARCHIVE_EOF)
      return TextoErro(Leitor);
    if (archive_write_finish_entry(Escritor) < ARCHIVE_WARN)
      return TextoErro(Escritor);
    return QString();
  }

  QString FDestino;
  const std::function<void()> &FAoLerEntrada;
  QSet<QString> FPastasSeguras;
};

quint64 Numero(const QByteArray &Bytes, qsizetype Posicao, int Tamanho) {
  quint64 Valor = 0;
  for (int I = Tamanho - 1; I >= 0; --I)
    Valor = (Valor << 8) | quint8(Bytes.at(Posicao + I));
  return Valor;
}

} // namespace

TResultadoExtracao TExtratorZip::Extrair(const QString &Arquivo, const QString &Destino,
                                         const std::function<void()> &AoLerEntrada) {
  TLeitor Leitor(archive_read_new());
  archive_read_support_format_zip(Leitor.get());
  if (archive_read_open_filename(Leitor.get(), QFile::encodeName(Arquivo).constData(), 1 << 16) != ARCHIVE_OK)
    throw EInOutError(TextoErro(Leitor.get()));
  TEscritor Escritor(archive_write_disk_new());
  archive_write_disk_set_options(Escritor.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_UNLINK |
                                                     ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  TResultadoExtracao Resultado;
  TExtracao(Destino, AoLerEntrada).Executar(Leitor.get(), Escritor.get(), Resultado);
  return Resultado;
}

// The end-of-central-directory record sits in the last 22 bytes plus the archive's
// comment (at most 65535 bytes); a count of 0xFFFF sends to the ZIP64 record, whose
// locator sits just before it.
qint64 TExtratorZip::ContarEntradas(const QString &Arquivo) {
  constexpr qsizetype TamanhoFim = 22;
  constexpr qsizetype TamanhoLocalizador = 20;
  QFile Zip(Arquivo);
  if (!Zip.open(QIODevice::ReadOnly) || Zip.size() < TamanhoFim)
    return -1;
  const qint64 Inicio = std::max<qint64>(0, Zip.size() - TamanhoFim - 0xFFFF);
  if (!Zip.seek(Inicio))
    return -1;
  const QByteArray Cauda = Zip.readAll();
  const qsizetype Fim = Cauda.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
  if (Fim < 0 || Fim + TamanhoFim > Cauda.size())
    return -1;
  const quint64 Entradas = Numero(Cauda, Fim + 10, 2);
  if (Entradas != 0xFFFF)
    return qint64(Entradas);
  const qint64 Localizador = Inicio + Fim - TamanhoLocalizador;
  if (Localizador < 0 || !Zip.seek(Localizador))
    return -1;
  const QByteArray Local = Zip.read(TamanhoLocalizador);
  if (Local.size() != TamanhoLocalizador || !Local.startsWith(QByteArrayLiteral("PK\x06\x07")))
    return -1;
  if (!Zip.seek(qint64(Numero(Local, 8, 8))))
    return -1;
  const QByteArray Registro64 = Zip.read(56);
  if (Registro64.size() != 56 || !Registro64.startsWith(QByteArrayLiteral("PK\x06\x06")))
    return -1;
  return qint64(Numero(Registro64, 32, 8));
}
