// Names of archive entries as a package may hold them: the input is a list of entries
// (separated by a zero byte) put into a zip of stored entries, which is then extracted
// the way a package is. Whatever the names, nothing is written or linked outside the
// folder, and nothing inside it has a name Windows cannot hold or takes for another's.
//
// Each entry is one flag byte and the name's raw bytes. Flags: 1 the name is marked
// UTF-8, 2 a folder, 4 a symbolic link to the next entry's name (to ".." for the last).
#include "Apoio.h"

#include "Engine/ExtratorZip.h"
#include "Engine/NomesPacote.h"
#include "Exceptions.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <QSet>
#include <filesystem>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;

struct TEntrada {
  std::uint8_t Flags = 0;
  std::string Nome;
  std::string Conteudo;
};

void U16(std::string &Saida, unsigned Valor) {
  Saida += char(Valor & 0xFF);
  Saida += char((Valor >> 8) & 0xFF);
}
void U32(std::string &Saida, std::uint32_t Valor) {
  U16(Saida, Valor & 0xFFFF);
  U16(Saida, Valor >> 16);
}

// A zip of stored entries, made by Unix (so links keep their mode), as the bytes of a file.
std::string Zip(const std::vector<TEntrada> &Entradas) {
  std::string Arquivo, Central;
  for (const TEntrada &E : Entradas) {
    const std::uint32_t Crc =
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef *>(E.Conteudo.data()), uInt(E.Conteudo.size())));
    const unsigned Bandeiras = (E.Flags & 1) ? 0x0800 : 0;
    std::uint32_t Modo = 0100644;
    if (E.Flags & 2)
      Modo = 040755;
    else if (E.Flags & 4)
      Modo = 0120777;
    const std::uint32_t Posicao = std::uint32_t(Arquivo.size());
    U32(Arquivo, 0x04034b50);
    U16(Arquivo, 20);
    U16(Arquivo, Bandeiras);
    U16(Arquivo, 0); // stored
    U16(Arquivo, 0);
    U16(Arquivo, 0x21);
    U32(Arquivo, Crc);
    U32(Arquivo, std::uint32_t(E.Conteudo.size()));
    U32(Arquivo, std::uint32_t(E.Conteudo.size()));
    U16(Arquivo, unsigned(E.Nome.size()));
    U16(Arquivo, 0);
    Arquivo += E.Nome;
    Arquivo += E.Conteudo;

    U32(Central, 0x02014b50);
    U16(Central, 0x0314); // made by Unix
    U16(Central, 20);
    U16(Central, Bandeiras);
    U16(Central, 0);
    U16(Central, 0);
    U16(Central, 0x21);
    U32(Central, Crc);
    U32(Central, std::uint32_t(E.Conteudo.size()));
    U32(Central, std::uint32_t(E.Conteudo.size()));
    U16(Central, unsigned(E.Nome.size()));
    U16(Central, 0);
    U16(Central, 0);
    U16(Central, 0);
    U16(Central, 0);
    U32(Central, Modo << 16);
    U32(Central, Posicao);
    Central += E.Nome;
  }
  const std::uint32_t InicioCentral = std::uint32_t(Arquivo.size());
  Arquivo += Central;
  U32(Arquivo, 0x06054b50);
  U16(Arquivo, 0);
  U16(Arquivo, 0);
  U16(Arquivo, unsigned(Entradas.size()));
  U16(Arquivo, unsigned(Entradas.size()));
  U32(Arquivo, std::uint32_t(Central.size()));
  U32(Arquivo, InicioCentral);
  U16(Arquivo, 0);
  return Arquivo;
}

std::vector<TEntrada> Entradas(const std::uint8_t *Dados, std::size_t Tamanho) {
  std::vector<std::string> Partes(1);
  for (std::size_t I = 0; I < Tamanho && Partes.size() <= 8; ++I) {
    if (Dados[I] == 0)
      Partes.emplace_back();
    else
      Partes.back() += char(Dados[I]);
  }
  std::vector<TEntrada> Lista;
  for (const std::string &Parte : Partes) {
    if (Parte.empty() || Parte.size() > 200)
      continue;
    TEntrada E;
    E.Flags = std::uint8_t(Parte[0]);
    E.Nome = Parte.substr(1);
    if (E.Flags & 2 && (E.Nome.empty() || E.Nome.back() != '/'))
      E.Nome += '/';
    E.Conteudo = (E.Flags & 2) ? std::string() : std::string("conteudo");
    Lista.push_back(E);
  }
  for (std::size_t I = 0; I < Lista.size(); ++I) {
    const std::string Alvo = I + 1 < Lista.size() ? Lista[I + 1].Nome : std::string("..");
    if ((Lista[I].Flags & 6) == 4)
      Lista[I].Conteudo = Alvo;
  }
  return Lista;
}

// True when Caminho, taken as a link's target from the folder Pasta, stays below Raiz
// (judged on the text: ".." climbs, an absolute target is outside).
bool DentroDe(const fs::path &Raiz, const fs::path &Pasta, const fs::path &Alvo) {
  if (Alvo.is_absolute())
    return false;
  const fs::path Resolvido = (Pasta / Alvo).lexically_normal();
  const auto [FimRaiz, FimCaminho] =
      std::mismatch(Raiz.begin(), Raiz.end(), Resolvido.begin(), Resolvido.end());
  (void)FimCaminho;
  return FimRaiz == Raiz.end() || (std::next(FimRaiz) == Raiz.end() && FimRaiz->empty());
}

const QString &Base() {
  static QTemporaryDir Pasta(
      QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/kap-fuzz-zip-XXXXXX") : QString());
  static const QString Caminho = Pasta.path() + QLatin1Char('/');
  return Caminho;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dados, std::size_t Tamanho) {
  const std::vector<TEntrada> Lista = Entradas(Dados, Tamanho);
  if (Lista.empty())
    return 0;
  const fs::path Raiz = fs::path(Base().toStdString()) / "rodada";
  const fs::path Destino = Raiz / "terminal";
  fs::remove_all(Raiz);
  fs::create_directories(Destino);
  const std::string Bytes = Zip(Lista);
  {
    QFile Pacote(QString::fromStdString((Raiz / "pacote.zip").string()));
    FUZZ_CHECK(Pacote.open(QIODevice::WriteOnly));
    FUZZ_CHECK(Pacote.write(Bytes.data(), qint64(Bytes.size())) == qint64(Bytes.size()));
  }

  try {
    (void)TExtratorZip::Extrair(QString::fromStdString((Raiz / "pacote.zip").string()),
                                QString::fromStdString(Destino.string()) + QLatin1Char('/'));
  } catch (const EInOutError &) {
  }

  // Beside the folder only the package; inside, links only point inside.
  for (const fs::directory_entry &Item : fs::directory_iterator(Raiz))
    FUZZ_CHECK(Item.path() == Destino || Item.path() == Raiz / "pacote.zip");
  // Each folder's names are one file each for Windows, and names it can hold.
  QMap<QString, QSet<QString>> Chaves;
  for (auto Item = fs::recursive_directory_iterator(Destino); Item != fs::recursive_directory_iterator();
       ++Item) {
    if (Item->is_symlink())
      FUZZ_CHECK(DentroDe(Destino, Item->path().parent_path(), fs::read_symlink(Item->path())));
    const QString Nome = QString::fromStdString(Item->path().filename().string());
    FUZZ_CHECK(TNomesPacote::ProblemaNoWindows(Nome).isEmpty());
    QSet<QString> &DaPasta = Chaves[QString::fromStdString(Item->path().parent_path().string())];
    const QString Chave = TNomesPacote::Chave(Nome);
    FUZZ_CHECK(!DaPasta.contains(Chave));
    DaPasta.insert(Chave);
  }
  fs::remove_all(Raiz);
  return 0;
}
