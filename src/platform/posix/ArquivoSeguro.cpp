// Files written with privilege into folders another user may write, POSIX side: folders
// held by descriptors, everything done relative to them with the *at calls.
#include "ArquivoSeguro.h"
#include "ArquivoSeguroNoSistema.h"
#include "posix/Listagem.h"
#include "posix/UsuarioDesktop.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace Platform {
namespace {

constexpr int LimiteDeLinks = 40;

template <typename F> auto SemEintr(F Chamada) {
  decltype(Chamada()) R;
  do {
    R = Chamada();
  } while (R < 0 && errno == EINTR);
  return R;
}

std::string ComBarra(std::string Caminho) {
  if (Caminho.empty() || Caminho.back() != '/')
    Caminho += '/';
  return Caminho;
}

TDescritor AbrirSubpasta(int Pasta, const std::string &Nome) {
  return TDescritor(
      SemEintr([&] { return openat(Pasta, Nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }));
}

// A link may be followed only when root or the running user made it: anyone else's
// link could point anywhere.
bool LinkConfiavel(const struct stat &Estado) { return Estado.st_uid == 0 || Estado.st_uid == geteuid(); }

// Opens Caminho as a folder relative to Base, component by component; nothing, with
// errno, when it cannot.
TDescritor AbrirDe(int Base, const std::string &Caminho, int Profundidade) {
  if (Profundidade > LimiteDeLinks) {
    errno = ELOOP;
    return TDescritor();
  }
  TDescritor Pasta(Caminho.starts_with('/') ? open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                   : Base == AT_FDCWD       ? open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                            : fcntl(Base, F_DUPFD_CLOEXEC, 0));
  std::size_t Inicio = 0;
  while (Pasta && Inicio <= Caminho.size()) {
    std::size_t Fim = Caminho.find('/', Inicio);
    if (Fim == std::string::npos)
      Fim = Caminho.size();
    const std::string Parte = Caminho.substr(Inicio, Fim - Inicio);
    Inicio = Fim + 1;
    if (Parte.empty() || Parte == ".")
      continue;
    struct stat Estado {};
    if (fstatat(Pasta.Valor(), Parte.c_str(), &Estado, AT_SYMLINK_NOFOLLOW) != 0)
      return TDescritor();
    if (!S_ISLNK(Estado.st_mode)) {
      Pasta = AbrirSubpasta(Pasta.Valor(), Parte);
      continue;
    }
    if (!LinkConfiavel(Estado)) {
      errno = ELOOP;
      return TDescritor();
    }
    std::string Alvo(std::size_t(Estado.st_size) + 256, '\0');
    const ssize_t N = readlinkat(Pasta.Valor(), Parte.c_str(), Alvo.data(), Alvo.size());
    if (N < 0 || std::size_t(N) >= Alvo.size()) {
      errno = N < 0 ? errno : ENAMETOOLONG;
      return TDescritor();
    }
    Alvo.resize(std::size_t(N));
    Pasta = AbrirDe(Pasta.Valor(), Alvo, Profundidade + 1);
  }
  return Pasta;
}

// The process's file mode creation mask, as the system reports it (read once: umask()
// itself would change it); none when it cannot be read.
std::optional<mode_t> MascaraDoProcesso() {
  static const std::optional<mode_t> Mascara = []() -> std::optional<mode_t> {
    const TDescritor Status(open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    char Texto[4096];
    const ssize_t N = Status ? read(Status.Valor(), Texto, sizeof(Texto) - 1) : -1;
    if (N <= 0)
      return std::nullopt;
    Texto[N] = '\0';
    const char *Linha = std::strstr(Texto, "\nUmask:");
    if (!Linha)
      return std::nullopt;
    return mode_t(std::strtoul(Linha + 7, nullptr, 8) & 0777);
  }();
  return Mascara;
}

// Owner and mode on the descriptor: the path may have been swapped meanwhile.
int AplicarDono(int Fd, const TDonoArquivo &Dono) {
  if (Dono.Uid || Dono.Gid) {
    if (fchown(Fd, Dono.Uid ? uid_t(*Dono.Uid) : uid_t(-1), Dono.Gid ? gid_t(*Dono.Gid) : gid_t(-1)) != 0)
      return errno;
  }
  if (fchmod(Fd, mode_t(Dono.Modo & 07777)) != 0)
    return errno;
  return 0;
}

// The regular file Nome of the folder Pasta open for reading, or nothing with errno. The
// folder may be another user's: a link is not followed, and a FIFO or device planted at
// the name is refused before anything waits on it (opened without blocking, then
// checked, then put back to ordinary reads).
TDescritor AbrirArquivoParaLer(int Pasta, const std::string &Nome) {
  TDescritor Arquivo(
      SemEintr([&] { return openat(Pasta, Nome.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); }));
  if (!Arquivo)
    return Arquivo;
  struct stat Estado {};
  const int Flags = fcntl(Arquivo.Valor(), F_GETFL);
  if (fstat(Arquivo.Valor(), &Estado) != 0 || !S_ISREG(Estado.st_mode) || Flags < 0 ||
      fcntl(Arquivo.Valor(), F_SETFL, Flags & ~O_NONBLOCK) != 0) {
    errno = EINVAL;
    return TDescritor();
  }
  return Arquivo;
}

} // namespace

// ---- what the shared part asks of this side ----------------------------------------

// Names handed to the *at calls are one component: no separator, not "." or "..".
bool NoSistema::NomeSimples(const std::string &Nome) {
  return !Nome.empty() && Nome != "." && Nome != ".." && Nome.find('/') == std::string::npos &&
         Nome.find('\0') == std::string::npos;
}

std::vector<std::pair<std::string, TPastaSegura::Tipo>> NoSistema::Listar(const TPastaSegura &Pasta) {
  const std::optional<std::vector<TEntradaListada>> Lista = ListarDescritor(Pasta.Nativo());
  if (!Lista)
    throw EArquivo(errno, "");
  std::vector<std::pair<std::string, TPastaSegura::Tipo>> Nomes;
  for (const auto &[Nome, TipoListado] : *Lista) {
    // The type the folder's listing gives; asked of the entry only where it gives none.
    switch (TipoListado) {
    case DT_REG:
      Nomes.emplace_back(Nome, TPastaSegura::Tipo::Arquivo);
      break;
    case DT_DIR:
      Nomes.emplace_back(Nome, TPastaSegura::Tipo::Pasta);
      break;
    case DT_LNK:
      Nomes.emplace_back(Nome, TPastaSegura::Tipo::Link);
      break;
    case DT_UNKNOWN:
      Nomes.emplace_back(Nome, Pasta.TipoDe(Nome));
      break;
    default:
      Nomes.emplace_back(Nome, TPastaSegura::Tipo::Outro);
      break;
    }
  }
  return Nomes;
}

bool NoSistema::RemoverEntrada(const TPastaSegura &Pasta, const std::string &Nome, bool EhPasta) {
  if (unlinkat(Pasta.Nativo(), Nome.c_str(), EhPasta ? AT_REMOVEDIR : 0) == 0)
    return true;
  if (errno != ENOENT)
    throw EArquivo(errno, Nome);
  return false;
}

TAbertoNoSistema NoSistema::AbrirArquivo(const TPastaSegura &Pasta, const std::string &Nome, int &Erro) {
  TDescritor Arquivo = AbrirArquivoParaLer(Pasta.Nativo(), Nome);
  Erro = Arquivo ? 0 : errno;
  return Arquivo;
}

TDescritor NoSistema::ComoDescritor(TAbertoNoSistema Arquivo) { return Arquivo; }

std::uint64_t NoSistema::Tamanho(const TAbertoNoSistema &Arquivo) {
  struct stat Estado {};
  if (fstat(Arquivo.Valor(), &Estado) != 0)
    throw EArquivo(errno, "");
  return std::uint64_t(Estado.st_size);
}

std::size_t NoSistema::LerBloco(const TAbertoNoSistema &Arquivo, char *Bloco, std::size_t Tamanho) {
  const ssize_t N = SemEintr([&] { return read(Arquivo.Valor(), Bloco, Tamanho); });
  if (N < 0)
    throw EArquivo(errno, "");
  return std::size_t(N);
}

void NoSistema::GravarTudo(const TAbertoNoSistema &Arquivo, const char *Dados, std::size_t Tamanho) {
  while (Tamanho > 0) {
    const ssize_t N = SemEintr([&] { return write(Arquivo.Valor(), Dados, Tamanho); });
    if (N < 0)
      throw EArquivo(errno, "");
    if (N == 0)
      throw EArquivo(EIO, "");
    Dados += N;
    Tamanho -= std::size_t(N);
  }
}

TAbertoNoSistema NoSistema::AbrirParaAcrescentar(const TPastaSegura &Pasta, const std::string &Nome,
                                                 int &Erro) {
  TDescritor Arquivo(SemEintr([&] {
    // O_NONBLOCK: a FIFO planted at the name must not keep the open waiting for a reader.
    return openat(Pasta.Nativo(), Nome.c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  }));
  if (!Arquivo) {
    Erro = errno;
    return Arquivo;
  }
  struct stat Estado {};
  Erro = fstat(Arquivo.Valor(), &Estado) != 0 ? errno : 0;
  // A hard link made by someone else would make this an append to another file.
  if (Erro == 0 && (!S_ISREG(Estado.st_mode) || Estado.st_nlink != 1))
    Erro = EPERM;
  return Arquivo;
}

int NoSistema::ErroAtual() { return errno; }

TDescritor NoSistema::Duplicado(int Fd) { return TDescritor(fcntl(Fd, F_DUPFD_CLOEXEC, 0)); }

// ---- the owner of files made for the desktop user -------------------------------------

TDonoArquivo DonoDoUsuarioDesktop(std::uint32_t Modo) {
  TDonoArquivo Dono;
  Dono.Modo = Modo;
  if (AgindoPorOutroUsuario()) {
    Dono.Uid = UsuarioDesktopAtual().Uid;
    Dono.Gid = UsuarioDesktopAtual().Gid;
  }
  return Dono;
}

// ---- TPastaSegura ------------------------------------------------------------------------

TPastaSegura::TPastaSegura(TAbertoNoSistema Pasta, std::string Caminho)
    : FPasta(std::move(Pasta)), FCaminho(ComBarra(std::move(Caminho))) {}

TPastaSegura TPastaSegura::Abrir(const std::string &Caminho) {
  TDescritor Pasta = Caminho.empty() ? (errno = ENOENT, TDescritor()) : AbrirDe(AT_FDCWD, Caminho, 0);
  if (!Pasta) {
    const int Erro = errno;
    throw EArquivo(Erro, NoSistema::Mensagem("abrir a pasta", Caminho, Erro));
  }
  return TPastaSegura(std::move(Pasta), Caminho);
}

TPastaSegura TPastaSegura::Subpasta(const std::string &Nome, const TDonoArquivo *Dono) const {
  if (!NoSistema::NomeSimples(Nome))
    Falhar(EINVAL, Nome, "abrir a pasta");
  TDescritor Sub = AbrirSubpasta(Nativo(), Nome);
  if (!Sub && errno == ENOENT && Dono) {
    if (mkdirat(Nativo(), Nome.c_str(), 0700) != 0 && errno != EEXIST)
      Falhar(errno, Nome, "criar a pasta");
    Sub = AbrirSubpasta(Nativo(), Nome);
    if (Sub) {
      if (const int Erro = AplicarDono(Sub.Valor(), *Dono); Erro != 0)
        Falhar(Erro, Nome, "definir o dono da pasta");
    }
  }
  if (!Sub) {
    const int Erro = errno;
    Falhar(Erro == ENOTDIR && TipoDe(Nome) == Tipo::Link ? ELOOP : Erro, Nome, "abrir a pasta");
  }
  return TPastaSegura(std::move(Sub), FCaminho + Nome);
}

TPastaSegura::Tipo TPastaSegura::TipoDe(const std::string &Nome) const {
  struct stat Estado {};
  if (fstatat(Nativo(), Nome.c_str(), &Estado, AT_SYMLINK_NOFOLLOW) != 0)
    return Tipo::Nenhum;
  if (S_ISLNK(Estado.st_mode))
    return Tipo::Link;
  if (S_ISDIR(Estado.st_mode))
    return Tipo::Pasta;
  if (S_ISREG(Estado.st_mode))
    return Tipo::Arquivo;
  return Tipo::Outro;
}

bool TPastaSegura::Privada() const {
  struct stat Estado {};
  return fstat(Nativo(), &Estado) == 0 && S_ISDIR(Estado.st_mode) && Estado.st_uid == geteuid() &&
         (Estado.st_mode & 022) == 0;
}

bool TPastaSegura::PrivadaDaInstalacao() const {
  if (Privada())
    return true;
  struct stat Estado {};
  return AgindoPorOutroUsuario() && fstat(Nativo(), &Estado) == 0 && S_ISDIR(Estado.st_mode) &&
         Estado.st_uid == UsuarioDesktopAtual().Uid && (Estado.st_mode & 022) == 0;
}

TPastaSegura::TIdentidade TPastaSegura::Identidade() const {
  struct stat Estado {};
  if (fstat(Nativo(), &Estado) != 0)
    Falhar(errno, "", "abrir a pasta");
  return {std::uint64_t(Estado.st_dev), std::uint64_t(Estado.st_ino)};
}

// ".." of a held folder is whatever folder holds it now, never a link; it is taken only
// when it is the one the caller knew.
TPastaSegura TPastaSegura::Mae(const TIdentidade &Esperada) const {
  TDescritor Acima(SemEintr([&] { return openat(Nativo(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  if (!Acima)
    Falhar(errno, "..", "abrir a pasta");
  const std::size_t Barra = FCaminho.find_last_of('/', FCaminho.size() - 2);
  TPastaSegura Mae(std::move(Acima), Barra == std::string::npos ? "." : FCaminho.substr(0, Barra + 1));
  if (!(Mae.Identidade() == Esperada))
    Falhar(EBUSY, "..", "abrir a pasta");
  return Mae;
}

void TPastaSegura::Mover(const std::string &Nome, const TPastaSegura &Destino,
                         const std::string &NomeDestino) const {
  if (!NoSistema::NomeSimples(Nome) || !NoSistema::NomeSimples(NomeDestino))
    Falhar(EINVAL, Nome, "mover");
  if (Destino.TipoDe(NomeDestino) == Tipo::Pasta)
    Destino.Falhar(EISDIR, NomeDestino, "substituir");
  if (renameat(Nativo(), Nome.c_str(), Destino.Nativo(), NomeDestino.c_str()) == 0)
    return;
  if (errno != EXDEV)
    Destino.Falhar(errno, NomeDestino, "gravar");
  const TDescritor Origem = AbrirArquivoParaLer(Nativo(), Nome);
  if (!Origem)
    Falhar(errno, Nome, "ler");
  struct stat Estado {};
  fstat(Origem.Valor(), &Estado);
  Copiar(Nome, Origem, Destino, NomeDestino,
         TDonoArquivo{Estado.st_uid, Estado.st_gid, std::uint32_t(Estado.st_mode & 07777)});
  unlinkat(Nativo(), Nome.c_str(), 0);
}

void TPastaSegura::MoverSemSubstituir(const std::string &Nome, const TPastaSegura &Destino,
                                      const std::string &NomeDestino) const {
  if (!NoSistema::NomeSimples(Nome) || !NoSistema::NomeSimples(NomeDestino))
    Falhar(EINVAL, Nome, "mover");
  if (renameat2(Nativo(), Nome.c_str(), Destino.Nativo(), NomeDestino.c_str(), RENAME_NOREPLACE) == 0)
    return;
  if (errno != EINVAL && errno != ENOSYS)
    Destino.Falhar(errno, NomeDestino, "gravar");
  // A file system without the flag: whatever is there is not replaced (a non-empty
  // folder never is; the rest is looked at first).
  if (Destino.TipoDe(NomeDestino) != Tipo::Nenhum)
    Destino.Falhar(EEXIST, NomeDestino, "gravar");
  if (renameat(Nativo(), Nome.c_str(), Destino.Nativo(), NomeDestino.c_str()) != 0)
    Destino.Falhar(errno, NomeDestino, "gravar");
}

void TPastaSegura::CriarLink(const std::string &Nome, const std::string &Alvo) const {
  if (!NoSistema::NomeSimples(Nome))
    Falhar(EINVAL, Nome, "criar o link");
  for (int Tentativa = 0; Tentativa < 100; ++Tentativa) {
    const std::string Temporario = NomeTemporario(Nome);
    if (symlinkat(Alvo.c_str(), Nativo(), Temporario.c_str()) != 0) {
      if (errno == EEXIST)
        continue;
      Falhar(errno, Nome, "criar o link");
    }
    if (TipoDe(Nome) == Tipo::Pasta) {
      unlinkat(Nativo(), Temporario.c_str(), 0);
      Falhar(EISDIR, Nome, "substituir");
    }
    if (renameat(Nativo(), Temporario.c_str(), Nativo(), Nome.c_str()) != 0) {
      const int Erro = errno;
      unlinkat(Nativo(), Temporario.c_str(), 0);
      Falhar(Erro, Nome, "criar o link");
    }
    return;
  }
  Falhar(EEXIST, Nome, "criar o link");
}

void TPastaSegura::Sincronizar() const {
  // syncfs reports a write-back error of any file of the file system that happened
  // since this descriptor was opened.
  if (syncfs(Nativo()) != 0)
    Falhar(errno, "", "gravar no disco");
}

std::uint64_t TPastaSegura::EspacoLivre() const {
  struct statvfs Estado {};
  if (fstatvfs(Nativo(), &Estado) != 0)
    Falhar(errno, "", "consultar o espaço livre de");
  return std::uint64_t(Estado.f_bavail) * std::uint64_t(Estado.f_frsize);
}

TDonoArquivo TPastaSegura::DonoDaPasta(std::uint32_t Modo) const {
  TDonoArquivo Dono;
  Dono.Modo = Modo;
  struct stat Estado {};
  if (geteuid() == 0 && fstat(Nativo(), &Estado) == 0) {
    Dono.Uid = Estado.st_uid;
    Dono.Gid = Estado.st_gid;
  }
  return Dono;
}

bool TPastaSegura::MesmaMontagem(const TPastaSegura &Outra) const {
  struct statx Esta {
  }, DaOutra{};
  if (statx(Nativo(), "", AT_EMPTY_PATH, STATX_MNT_ID, &Esta) != 0 ||
      statx(Outra.Nativo(), "", AT_EMPTY_PATH, STATX_MNT_ID, &DaOutra) != 0)
    return false;
  if (Esta.stx_dev_major != DaOutra.stx_dev_major || Esta.stx_dev_minor != DaOutra.stx_dev_minor)
    return false;
  // A kernel that does not tell the mount: the device decides.
  return !(Esta.stx_mask & DaOutra.stx_mask & STATX_MNT_ID) || Esta.stx_mnt_id == DaOutra.stx_mnt_id;
}

void TPastaSegura::CopiarAcessoDe(const TPastaSegura &Modelo) const {
  struct stat DoModelo {
  }, Atual{};
  if (fstat(Modelo.Nativo(), &DoModelo) != 0)
    Modelo.Falhar(errno, "", "ler o dono da pasta");
  if (fstat(Nativo(), &Atual) != 0)
    Falhar(errno, "", "ler o dono da pasta");
  TDonoArquivo Dono{{}, {}, std::uint32_t(DoModelo.st_mode & 07777)};
  if (geteuid() == 0 && (Atual.st_uid != DoModelo.st_uid || Atual.st_gid != DoModelo.st_gid)) {
    Dono.Uid = DoModelo.st_uid;
    Dono.Gid = DoModelo.st_gid;
  }
  if ((Atual.st_mode & 07777) == Dono.Modo && !Dono.Uid)
    return;
  if (const int Erro = AplicarDono(Nativo(), Dono); Erro != 0)
    Falhar(Erro, "", "definir o dono da pasta");
}

bool TPastaSegura::Travar() const {
  if (SemEintr([&] { return flock(Nativo(), LOCK_EX | LOCK_NB); }) == 0)
    return true;
  if (errno == EWOULDBLOCK)
    return false;
  Falhar(errno, "", "travar a pasta");
}

// ---- TArquivoNovo ------------------------------------------------------------------------

// A new file under an unpredictable name.
void TArquivoNovo::CriarTemporario() {
  for (int Tentativa = 0; Tentativa < 100 && !FArquivo; ++Tentativa) {
    const std::string Temporario = NomeTemporario(FNome);
    FArquivo = TDescritor(SemEintr([&] {
      return openat(FPasta.Valor(), Temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0600);
    }));
    if (FArquivo)
      FTemporario = Temporario;
    else if (errno != EEXIST)
      break;
  }
  if (!FArquivo)
    Falhar(errno, "criar o arquivo");
}

// The file at its own name, with its owner and mode before anything is written. An
// entry that an archive names twice: the later one takes the place of the first.
void TArquivoNovo::CriarDireto() {
  for (int Tentativa = 0; Tentativa < 2 && !FArquivo; ++Tentativa) {
    FArquivo = TDescritor(SemEintr([&] {
      return openat(FPasta.Valor(), FNome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode_t(FDono.Modo & 0777));
    }));
    if (!FArquivo && (errno != EEXIST || unlinkat(FPasta.Valor(), FNome.c_str(), 0) != 0))
      break;
  }
  if (!FArquivo)
    Falhar(errno, "criar o arquivo");
  FTemporario = FNome; // removed again when the file is not finished
  // The mode given at creation stands unless the process's mask took bits from it.
  const std::optional<mode_t> Mascara = MascaraDoProcesso();
  const bool ModoCerto = Mascara && (FDono.Modo & ~*Mascara) == (FDono.Modo & 0777);
  if (ModoCerto && !FDono.Uid && !FDono.Gid)
    return;
  if (const int Erro = AplicarDono(FArquivo.Valor(), FDono); Erro != 0)
    Falhar(Erro, "definir o dono do arquivo");
}

TArquivoNovo::~TArquivoNovo() { Descartar(); }

void TArquivoNovo::Descartar() noexcept {
  FArquivo.Fechar();
  if (!FTemporario.empty() && FPasta)
    unlinkat(FPasta.Valor(), FTemporario.c_str(), 0);
  FTemporario.clear();
}

void TArquivoNovo::Concluir(bool NoDisco) {
  if (!FArquivo)
    Falhar(EBADF, "gravar o arquivo");
  if (NoDisco && fsync(FArquivo.Valor()) != 0)
    Falhar(errno, "gravar o arquivo");
  if (FModo == Modo::Direto) {
    if (!FArquivo.Fechar())
      Falhar(errno, "gravar o arquivo");
    FTemporario.clear();
    return;
  }
  if (const int Erro = AplicarDono(FArquivo.Valor(), FDono); Erro != 0)
    Falhar(Erro, "definir o dono do arquivo");
  if (!FArquivo.Fechar())
    Falhar(errno, "gravar o arquivo");
  struct stat Estado {};
  if (fstatat(FPasta.Valor(), FNome.c_str(), &Estado, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(Estado.st_mode))
    Falhar(EISDIR, "substituir");
  if (renameat(FPasta.Valor(), FTemporario.c_str(), FPasta.Valor(), FNome.c_str()) != 0)
    Falhar(errno, "gravar o arquivo");
  FTemporario.clear();
}

} // namespace Platform
