#include "Engine/ExtratorZip.h"

#include "Exceptions.h"
#include "Interrupcao.h"
#include "TextoUtf8NestaThread.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <map>
#include <memory>
#include <optional>

namespace {

struct TLiberarLeitor {
  void operator()(archive *A) const { archive_read_free(A); }
};
using TLeitor = std::unique_ptr<archive, TLiberarLeitor>;

QString TextoErro(archive *A) {
  const char *Texto = archive_error_string(A);
  return Texto ? QString::fromUtf8(Texto) : QStringLiteral("o conteúdo do arquivo está danificado");
}

QString Megabytes(qint64 Bytes) { return QString::number((Bytes + (1 << 20) - 1) >> 20); }

// Names flagged as UTF-8 are read as they are; the others are converted from the zip's
// legacy code page. The thread reads multibyte text as UTF-8 meanwhile (see Extrair),
// so the result never depends on the caller's locale.
TLeitor AbrirLeitor(int Fd) {
  TLeitor Leitor(archive_read_new());
  archive_read_support_format_zip(Leitor.get());
  archive_read_set_format_option(Leitor.get(), "zip", "hdrcharset", "CP437");
  if (archive_read_open_fd(Leitor.get(), Fd, 1 << 16) != ARCHIVE_OK)
    throw EInOutError(TextoErro(Leitor.get()));
  return Leitor;
}

// The wide form first: on Windows the narrow one goes through the ANSI code page, which
// cannot hold every name ("ç" survives, Japanese does not).
QString NomeDaEntrada(archive_entry *Entrada) {
  if (const wchar_t *Largo = archive_entry_pathname_w(Entrada))
    return QString::fromWCharArray(Largo);
  if (const char *Nome = archive_entry_pathname(Entrada))
    return QString::fromUtf8(Nome);
  if (const char *Utf8 = archive_entry_pathname_utf8(Entrada))
    return QString::fromUtf8(Utf8);
  return QString();
}

// The entry's path below the folder, '/' separated, without "." parts; empty for the
// folder itself. Nothing when the path is absolute, climbs with ".." or holds a ':' (a
// drive, "C:x" included, or an NTFS stream of another file on Windows; no Windows
// package can hold such a name).
std::optional<QStringList> CaminhoRelativo(QString Nome) {
  Nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (Nome.startsWith(QLatin1Char('/')))
    return std::nullopt;
  QStringList Partes;
  for (const QString &Parte : Nome.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (Parte == QLatin1String("..") || Parte.contains(QLatin1Char(':')))
      return std::nullopt;
    if (Parte != QLatin1String("."))
      Partes << Parte;
  }
  return Partes;
}

// A link may only point down into the folder: a relative target without "..".
bool AlvoSeguro(const char *Alvo) {
  if (Alvo == nullptr || *Alvo == '\0')
    return false;
  const QString Texto = QString::fromUtf8(Alvo);
  const std::optional<QStringList> Relativo = CaminhoRelativo(Texto);
  return Relativo && !Relativo->isEmpty() && !Texto.contains(QLatin1Char('\\'));
}

// Declared sizes of every file entry, read from the archive's directory.
qint64 TamanhoDeclarado(int Fd) {
  TLeitor Leitor = AbrirLeitor(Fd);
  qint64 Total = 0;
  archive_entry *Entrada = nullptr;
  int Estado;
  while ((Estado = archive_read_next_header(Leitor.get(), &Entrada)) == ARCHIVE_OK ||
         Estado == ARCHIVE_WARN) {
    if (archive_entry_filetype(Entrada) == AE_IFREG && archive_entry_size_is_set(Entrada))
      Total += qMax<qint64>(0, archive_entry_size(Entrada));
  }
  if (Estado != ARCHIVE_EOF)
    throw EInOutError(TextoErro(Leitor.get()));
  return Total;
}

// A refusal: the entry would land outside the folder.
struct ERecusado {};

// A refusal by the package's name rules.
struct ENomeRecusado {
  TNomesPacote::TAdmissao Admissao;
};

class TExtracao {
public:
  TExtracao(const Platform::TPastaSegura &Destino, const TOpcoesExtracao &Opcoes, const QString &Origem)
      : FDestino(Destino), FOpcoes(Opcoes), FNomes(Opcoes.Nomes ? *Opcoes.Nomes : FProprios),
        FOrigem(Origem) {}

  void Executar(archive *Leitor, TResultadoExtracao &Resultado) {
    archive_entry *Entrada = nullptr;
    int Estado;
    while ((Estado = archive_read_next_header(Leitor, &Entrada)) == ARCHIVE_OK || Estado == ARCHIVE_WARN) {
      if (FOpcoes.Cancelamento && FOpcoes.Cancelamento->IsCancelled())
        throw EOperationCanceled();
      Tratar(Leitor, Entrada, Resultado);
      if (FOpcoes.AoLerEntrada)
        FOpcoes.AoLerEntrada();
    }
    if (Estado != ARCHIVE_EOF)
      throw EInOutError(TextoErro(Leitor));
  }

private:
  void Tratar(archive *Leitor, archive_entry *Entrada, TResultadoExtracao &Resultado) {
    const QString Nome = NomeDaEntrada(Entrada);
    if (Nome.isEmpty()) {
      Resultado.Falhas
          << QStringLiteral("(item sem nome): o nome do item não pôde ser lido (%1)").arg(TextoErro(Leitor));
      return;
    }
    try {
      if (const QString Falha = Extrair(Leitor, Entrada); !Falha.isEmpty())
        Resultado.Falhas << Nome + QStringLiteral(": ") + Falha;
      else if (archive_entry_filetype(Entrada) == AE_IFREG)
        ++Resultado.Arquivos;
    } catch (const ERecusado &) {
      Resultado.Recusados << Nome;
    } catch (const ENomeRecusado &E) {
      Resultado.Nomes.append({Nome, E.Admissao});
    }
  }

  // One entry; answers the reason of a failure, empty on success. A file that is not
  // written gives its name back.
  QString Extrair(archive *Leitor, archive_entry *Entrada) {
    const std::optional<QStringList> Relativo = CaminhoRelativo(NomeDaEntrada(Entrada));
    if (!Relativo)
      throw ERecusado{};
    const auto Tipo = archive_entry_filetype(Entrada);
    if (Relativo->isEmpty())
      return Tipo == AE_IFDIR ? QString() : QStringLiteral("o item não tem nome de arquivo");
    if (Tipo == AE_IFLNK && !AlvoSeguro(archive_entry_symlink(Entrada)))
      throw ERecusado{};
    TNomesPacote::TAdmissao Admissao = FNomes.Admitir(*Relativo, Tipo == AE_IFDIR, FOrigem);
    if (Admissao.Tipo != TNomesPacote::TAdmissao::TTipo::Admitido)
      throw ENomeRecusado{std::move(Admissao)};
    try {
      const QString Falha = Escrever(Leitor, Entrada, Admissao.Partes);
      if (!Falha.isEmpty())
        FNomes.Soltar(Admissao.Partes);
      return Falha;
    } catch (...) {
      FNomes.Soltar(Admissao.Partes);
      throw;
    }
  }

  QString Escrever(archive *Leitor, archive_entry *Entrada, const QStringList &Partes) {
    const auto Tipo = archive_entry_filetype(Entrada);
    try {
      if (Tipo == AE_IFDIR) {
        Pasta(Partes, Partes.size());
        return QString();
      }
      const Platform::TPastaSegura &Mae = Pasta(Partes, Partes.size() - 1);
      const std::string Nome = Partes.last().toStdString();
      if (Tipo == AE_IFLNK) {
        Mae.CriarLink(Nome, archive_entry_symlink(Entrada));
        return QString();
      }
      if (Tipo != AE_IFREG || archive_entry_hardlink(Entrada))
        return QStringLiteral("o tipo do item não é suportado");
      if (archive_entry_is_encrypted(Entrada))
        return QStringLiteral("o item está criptografado e não pode ser extraído");
      return Gravar(Leitor, Entrada, Mae, Nome);
    } catch (const Platform::EArquivo &E) {
      if (E.Codigo() == ELOOP)
        throw ERecusado{};
      return QString::fromUtf8(E.what());
    }
  }

  // The folder of the first N parts, made as needed; a link on the way is refused.
  // Walked from the held descriptors (the path could have been swapped meanwhile); the
  // folders opened are kept for the next entries, a few hundred at most.
  const Platform::TPastaSegura &Pasta(const QStringList &Partes, qsizetype N) {
    if (N == 0)
      return FDestino;
    const QString Chave = Partes.mid(0, N).join(QLatin1Char('/'));
    if (const auto Aberta = FPastas.find(Chave); Aberta != FPastas.end())
      return Aberta->second;
    Platform::TDonoArquivo DonoPasta = FOpcoes.Dono;
    DonoPasta.Modo = 0755;
    Platform::TPastaSegura Nova = Pasta(Partes, N - 1).Subpasta(Partes.at(N - 1).toStdString(), &DonoPasta);
    if (FPastas.size() >= LimiteDePastasAbertas)
      FPastas.clear();
    return FPastas.emplace(Chave, std::move(Nova)).first->second;
  }

  QString Gravar(archive *Leitor, archive_entry *Entrada, const Platform::TPastaSegura &Mae,
                 const std::string &Nome) {
    Platform::TDonoArquivo Dono = FOpcoes.Dono;
    Dono.Modo = (archive_entry_perm(Entrada) & 0111) ? 0755 : 0644;
    const bool Limitado = archive_entry_size_is_set(Entrada);
    const qint64 Declarado = archive_entry_size(Entrada);
    Platform::TArquivoNovo Saida(Mae, Nome, Dono,
                                 FOpcoes.Preparacao ? Platform::TArquivoNovo::Modo::Direto
                                                    : Platform::TArquivoNovo::Modo::Temporario);
    const void *Bloco = nullptr;
    size_t Tamanho = 0;
    la_int64_t Posicao = 0;
    int Estado;
    while ((Estado = archive_read_data_block(Leitor, &Bloco, &Tamanho, &Posicao)) == ARCHIVE_OK) {
      if (FOpcoes.Cancelamento && FOpcoes.Cancelamento->IsCancelled())
        throw EOperationCanceled();
      // Sparse blocks come with their offset; a zip has none, so the data is contiguous.
      if (Limitado && qint64(Saida.Gravados() + Tamanho) > Declarado)
        return QStringLiteral("o item é maior do que o tamanho declarado no arquivo (%1 bytes); o "
                              "arquivo pode estar danificado ou ser malicioso")
            .arg(Declarado);
      Saida.Gravar(Bloco, Tamanho);
    }
    if (Estado != ARCHIVE_EOF)
      return TextoErro(Leitor);
    Saida.Concluir(false); // one flush for the whole archive, at its end
    return QString();
  }

  static constexpr std::size_t LimiteDePastasAbertas = 256;

  const Platform::TPastaSegura &FDestino;
  const TOpcoesExtracao &FOpcoes;
  TNomesPacote FProprios;
  TNomesPacote &FNomes;
  const QString FOrigem;
  std::map<QString, Platform::TPastaSegura> FPastas;
};

quint64 Numero(const QByteArray &Bytes, qsizetype Posicao, int Tamanho) {
  quint64 Valor = 0;
  for (int I = Tamanho - 1; I >= 0; --I)
    Valor = (Valor << 8) | quint8(Bytes.at(Posicao + I));
  return Valor;
}

} // namespace

TResultadoExtracao TExtratorZip::Extrair(const Platform::TPastaSegura &PastaZip, const QString &NomeZip,
                                         const Platform::TPastaSegura &Destino,
                                         const TOpcoesExtracao &Opcoes) {
  const Platform::TTextoUtf8NestaThread Utf8;
  try {
    const qint64 Necessario = TamanhoDeclarado(PastaZip.AbrirParaLer(NomeZip.toStdString()).Valor());
    const qint64 Livre = qint64(qMin<quint64>(Destino.EspacoLivre(), quint64(INT64_MAX)));
    if (Necessario > Livre) // a lack of space, as a write that fails would be (Platform::TFaltaDeEspaco)
      throw Platform::EArquivo(
          ENOSPC, QStringLiteral("o conteúdo do arquivo ocupa %1 MB e só há %2 MB livres no disco de "
                                 "\"%3\"; nada foi extraído")
                      .arg(Megabytes(Necessario), Megabytes(Livre), QString::fromStdString(Destino.Caminho()))
                      .toStdString());
    const Platform::TDescritor Arquivo = PastaZip.AbrirParaLer(NomeZip.toStdString());
    TLeitor Leitor = AbrirLeitor(Arquivo.Valor());
    TResultadoExtracao Resultado;
    TExtracao(Destino, Opcoes, Opcoes.Origem.isEmpty() ? NomeZip : Opcoes.Origem)
        .Executar(Leitor.get(), Resultado);
    if (!Opcoes.Preparacao)
      Destino.Sincronizar();
    return Resultado;
  } catch (const Platform::EArquivo &E) {
    throw EInOutError(QString::fromUtf8(E.what()));
  }
}

TResultadoExtracao TExtratorZip::Extrair(const QString &Arquivo, const QString &Destino,
                                         const std::function<void()> &AoLerEntrada) {
  try {
    const QFileInfo Info(Arquivo);
    TOpcoesExtracao Opcoes;
    Opcoes.AoLerEntrada = AoLerEntrada;
    return Extrair(Platform::TPastaSegura::Abrir(Info.absolutePath().toStdString()), Info.fileName(),
                   Platform::TPastaSegura::Abrir(Destino.toStdString()), Opcoes);
  } catch (const Platform::EArquivo &E) {
    throw EInOutError(QString::fromUtf8(E.what()));
  }
}

// The end-of-central-directory record sits in the last 22 bytes plus the archive's
// comment (at most 65535 bytes); a count of 0xFFFF sends to the ZIP64 record, whose
// locator sits just before it.
qint64 TExtratorZip::ContarEntradas(const Platform::TPastaSegura &PastaZip, const QString &NomeZip) {
  constexpr qsizetype TamanhoFim = 22;
  constexpr qsizetype TamanhoLocalizador = 20;
  Platform::TDescritor Arquivo;
  try {
    Arquivo = PastaZip.AbrirParaLer(NomeZip.toStdString());
  } catch (const Platform::EArquivo &) {
    return -1;
  }
  QFile Zip;
  if (!Zip.open(Arquivo.Valor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) ||
      Zip.size() < TamanhoFim)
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

qint64 TExtratorZip::ContarEntradas(const QString &Arquivo) {
  try {
    const QFileInfo Info(Arquivo);
    return ContarEntradas(Platform::TPastaSegura::Abrir(Info.absolutePath().toStdString()), Info.fileName());
  } catch (const Platform::EArquivo &) {
    return -1;
  }
}
