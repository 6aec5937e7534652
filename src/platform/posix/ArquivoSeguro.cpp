#include "ArquivoSeguro.h"
#include "posix/UsuarioDesktop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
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

// Names handed to the *at calls are one component: no separator, not "." or "..".
bool NomeSimples(const std::string &Nome) {
  return !Nome.empty() && Nome != "." && Nome != ".." && Nome.find('/') == std::string::npos &&
         Nome.find('\0') == std::string::npos;
}

std::string ComBarra(std::string Caminho) {
  if (Caminho.empty() || Caminho.back() != '/')
    Caminho += '/';
  return Caminho;
}

// A link may be followed only when root or the running user made it: anyone else's
// link could point anywhere.
bool LinkConfiavel(const struct stat &Estado) { return Estado.st_uid == 0 || Estado.st_uid == geteuid(); }

// Opens Caminho as a folder relative to Base, component by component.
int AbrirDe(int Base, const std::string &Caminho, int Profundidade) {
  if (Profundidade > LimiteDeLinks) {
    errno = ELOOP;
    return -1;
  }
  int Fd = Caminho.starts_with('/') ? open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
           : Base == AT_FDCWD       ? open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                    : fcntl(Base, F_DUPFD_CLOEXEC, 0);
  if (Fd < 0)
    return -1;
  std::size_t Inicio = 0;
  while (Inicio <= Caminho.size()) {
    std::size_t Fim = Caminho.find('/', Inicio);
    if (Fim == std::string::npos)
      Fim = Caminho.size();
    const std::string Parte = Caminho.substr(Inicio, Fim - Inicio);
    Inicio = Fim + 1;
    if (Parte.empty() || Parte == ".")
      continue;
    struct stat Estado {};
    if (fstatat(Fd, Parte.c_str(), &Estado, AT_SYMLINK_NOFOLLOW) != 0) {
      const int Erro = errno;
      close(Fd);
      errno = Erro;
      return -1;
    }
    int Proximo = -1;
    if (S_ISLNK(Estado.st_mode)) {
      if (!LinkConfiavel(Estado)) {
        close(Fd);
        errno = ELOOP;
        return -1;
      }
      std::string Alvo(std::size_t(Estado.st_size) + 256, '\0');
      const ssize_t N = readlinkat(Fd, Parte.c_str(), Alvo.data(), Alvo.size());
      if (N < 0 || std::size_t(N) >= Alvo.size()) {
        close(Fd);
        errno = N < 0 ? errno : ENAMETOOLONG;
        return -1;
      }
      Alvo.resize(std::size_t(N));
      Proximo = AbrirDe(Fd, Alvo, Profundidade + 1);
    } else {
      Proximo = SemEintr(
          [&] { return openat(Fd, Parte.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    }
    const int Erro = errno;
    close(Fd);
    if (Proximo < 0) {
      errno = Erro;
      return -1;
    }
    Fd = Proximo;
  }
  return Fd;
}

// Creates a new file under an unpredictable name in the folder Pasta.
int CriarTemporario(int Pasta, const std::string &Nome, std::string &Temporario) {
  for (int Tentativa = 0; Tentativa < 100; ++Tentativa) {
    Temporario = NomeTemporario(Nome);
    const int Fd = SemEintr([&] {
      return openat(Pasta, Temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    });
    if (Fd >= 0 || errno != EEXIST)
      return Fd;
  }
  errno = EEXIST;
  return -1;
}

void EsvaziarFd(int Fd, int Profundidade);

void RemoverEm(int Pasta, const std::string &Nome, int Profundidade) {
  struct stat Estado {};
  if (fstatat(Pasta, Nome.c_str(), &Estado, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT)
      return;
    throw ErroArquivo(errno, Nome);
  }
  if (S_ISDIR(Estado.st_mode)) {
    const int Sub = SemEintr(
        [&] { return openat(Pasta, Nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    if (Sub < 0)
      throw ErroArquivo(errno, Nome);
    try {
      EsvaziarFd(Sub, Profundidade + 1);
    } catch (...) {
      close(Sub);
      throw;
    }
    close(Sub);
    if (unlinkat(Pasta, Nome.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
      throw ErroArquivo(errno, Nome);
    return;
  }
  if (unlinkat(Pasta, Nome.c_str(), 0) != 0 && errno != ENOENT)
    throw ErroArquivo(errno, Nome);
}

std::vector<std::pair<std::string, unsigned char>> Listar(int Fd) {
  const int Copia = fcntl(Fd, F_DUPFD_CLOEXEC, 0);
  if (Copia < 0)
    throw ErroArquivo(errno, "");
  DIR *Dir = fdopendir(Copia);
  if (!Dir) {
    const int Erro = errno;
    close(Copia);
    throw ErroArquivo(Erro, "");
  }
  rewinddir(Dir);
  std::vector<std::pair<std::string, unsigned char>> Nomes;
  while (dirent *E = readdir(Dir)) {
    const std::string Nome = E->d_name;
    if (Nome != "." && Nome != "..")
      Nomes.emplace_back(Nome, E->d_type);
  }
  closedir(Dir);
  return Nomes;
}

void EsvaziarFd(int Fd, int Profundidade) {
  if (Profundidade > 256)
    throw ErroArquivo(ELOOP, "");
  for (const auto &Entrada : Listar(Fd))
    RemoverEm(Fd, Entrada.first, Profundidade);
}

void GravarTudo(int Fd, const char *Dados, std::size_t Tamanho) {
  while (Tamanho > 0) {
    const ssize_t N = SemEintr([&] { return write(Fd, Dados, Tamanho); });
    if (N < 0)
      throw ErroArquivo(errno, "");
    if (N == 0)
      throw ErroArquivo(EIO, "");
    Dados += N;
    Tamanho -= std::size_t(N);
  }
}

// The process's file mode creation mask, as the system reports it (read once: umask()
// itself would change it); none when it cannot be read.
std::optional<mode_t> MascaraDoProcesso() {
  static const std::optional<mode_t> Mascara = []() -> std::optional<mode_t> {
    const int Fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
      return std::nullopt;
    char Texto[4096];
    const ssize_t N = read(Fd, Texto, sizeof(Texto) - 1);
    close(Fd);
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
int AplicarDono(int Fd, const DonoArquivo &Dono) {
  if (Dono.Uid || Dono.Gid) {
    if (fchown(Fd, Dono.Uid ? uid_t(*Dono.Uid) : uid_t(-1), Dono.Gid ? gid_t(*Dono.Gid) : gid_t(-1)) != 0)
      return errno;
  }
  if (fchmod(Fd, mode_t(Dono.Modo & 07777)) != 0)
    return errno;
  return 0;
}

// The regular file Nome of the folder Pasta open for reading, or -1 with errno. The
// folder may be another user's: a link is not followed, and a FIFO or device planted
// at the name is refused before anything waits on it (opened without blocking, then
// checked, then put back to ordinary reads).
int AbrirArquivoParaLer(int Pasta, const std::string &Nome) {
  const int Fd =
      SemEintr([&] { return openat(Pasta, Nome.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
  if (Fd < 0)
    return -1;
  struct stat Estado {};
  const int Flags = fcntl(Fd, F_GETFL);
  if (fstat(Fd, &Estado) != 0 || !S_ISREG(Estado.st_mode) || Flags < 0 ||
      fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) != 0) {
    close(Fd);
    errno = EINVAL;
    return -1;
  }
  return Fd;
}

} // namespace

DonoArquivo DonoDoUsuarioDesktop(std::uint32_t Modo) {
  DonoArquivo Dono;
  Dono.Modo = Modo;
  if (AgindoPorOutroUsuario()) {
    Dono.Uid = UsuarioDesktopAtual().Uid;
    Dono.Gid = UsuarioDesktopAtual().Gid;
  }
  return Dono;
}

void FecharDescritor(int Fd) {
  if (Fd >= 0)
    close(Fd);
}

void AcrescentarAoArquivo(const std::string &Caminho, std::string_view Conteudo) {
  const std::size_t Barra = Caminho.rfind('/');
  const std::string Nome = Barra == std::string::npos ? Caminho : Caminho.substr(Barra + 1);
  const PastaSegura Pasta =
      PastaSegura::Abrir(Barra == std::string::npos ? "." : Caminho.substr(0, Barra + 1));
  const auto Falhar = [&](int Codigo) {
    throw ErroArquivo(Codigo, "Não foi possível gravar \"" + Caminho + "\": " + DescricaoErro(Codigo) + ".");
  };
  if (!NomeSimples(Nome))
    Falhar(EINVAL);
  const int Fd = SemEintr([&] {
    // O_NONBLOCK: a FIFO planted at the name must not keep the open waiting for a reader.
    return openat(Pasta.Descritor(), Nome.c_str(),
                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  });
  if (Fd < 0)
    Falhar(errno);
  struct stat Estado {};
  int Erro = fstat(Fd, &Estado) != 0 ? errno : 0;
  // A hard link made by someone else would make this an append to another file.
  if (Erro == 0 && (!S_ISREG(Estado.st_mode) || Estado.st_nlink != 1))
    Erro = EPERM;
  if (Erro == 0) {
    try {
      GravarTudo(Fd, Conteudo.data(), Conteudo.size());
    } catch (const ErroArquivo &E) {
      Erro = E.Codigo();
    }
  }
  if (close(Fd) != 0 && Erro == 0)
    Erro = errno;
  if (Erro != 0)
    Falhar(Erro);
}

PastaSegura PastaSegura::Duplicar() const {
  const int Fd = fcntl(FFd, F_DUPFD_CLOEXEC, 0);
  if (Fd < 0)
    Falhar(errno, "", "abrir a pasta");
  return PastaSegura(Fd, FCaminho);
}

PastaSegura::PastaSegura(int Fd, std::string Caminho) : FFd(Fd), FCaminho(ComBarra(std::move(Caminho))) {}

PastaSegura::PastaSegura(PastaSegura &&Outra) noexcept
    : FFd(std::exchange(Outra.FFd, -1)), FCaminho(std::move(Outra.FCaminho)) {}

PastaSegura &PastaSegura::operator=(PastaSegura &&Outra) noexcept {
  if (this != &Outra) {
    if (FFd >= 0)
      close(FFd);
    FFd = std::exchange(Outra.FFd, -1);
    FCaminho = std::move(Outra.FCaminho);
  }
  return *this;
}

PastaSegura::~PastaSegura() {
  if (FFd >= 0)
    close(FFd);
}

void PastaSegura::Falhar(int Codigo, const std::string &Nome, const char *Acao) const {
  throw ErroArquivo(Codigo, std::string("Não foi possível ") + Acao + " \"" + FCaminho + Nome +
                                "\": " + DescricaoErro(Codigo) + ".");
}

PastaSegura PastaSegura::Abrir(const std::string &Caminho) {
  const int Fd = Caminho.empty() ? (errno = ENOENT, -1) : AbrirDe(AT_FDCWD, Caminho, 0);
  if (Fd < 0) {
    const int Erro = errno;
    throw ErroArquivo(Erro,
                      "Não foi possível abrir a pasta \"" + Caminho + "\": " + DescricaoErro(Erro) + ".");
  }
  return PastaSegura(Fd, Caminho);
}

PastaSegura PastaSegura::Subpasta(const std::string &Nome, const DonoArquivo *Dono) const {
  if (!NomeSimples(Nome))
    Falhar(EINVAL, Nome, "abrir a pasta");
  int Fd =
      SemEintr([&] { return openat(FFd, Nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
  if (Fd < 0 && errno == ENOENT && Dono) {
    if (mkdirat(FFd, Nome.c_str(), 0700) != 0 && errno != EEXIST)
      Falhar(errno, Nome, "criar a pasta");
    Fd = SemEintr([&] { return openat(FFd, Nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
    if (Fd >= 0) {
      if (const int Erro = AplicarDono(Fd, *Dono); Erro != 0) {
        close(Fd);
        Falhar(Erro, Nome, "definir o dono da pasta");
      }
    }
  }
  if (Fd < 0) {
    const int Erro = errno;
    Falhar(Erro == ENOTDIR && TipoDe(Nome) == Tipo::Link ? ELOOP : Erro, Nome, "abrir a pasta");
  }
  return PastaSegura(Fd, FCaminho + Nome);
}

PastaSegura::Tipo PastaSegura::TipoDe(const std::string &Nome) const {
  struct stat Estado {};
  if (fstatat(FFd, Nome.c_str(), &Estado, AT_SYMLINK_NOFOLLOW) != 0)
    return Tipo::Nenhum;
  if (S_ISLNK(Estado.st_mode))
    return Tipo::Link;
  if (S_ISDIR(Estado.st_mode))
    return Tipo::Pasta;
  if (S_ISREG(Estado.st_mode))
    return Tipo::Arquivo;
  return Tipo::Outro;
}

std::vector<std::string> PastaSegura::Arquivos() const {
  std::vector<std::string> Nomes;
  try {
    for (const auto &Entrada : Listar(FFd)) {
      const std::string &Nome = Entrada.first;
      if (TipoDe(Nome) == Tipo::Arquivo)
        Nomes.push_back(Nome);
    }
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), "", "listar a pasta");
  }
  std::sort(Nomes.begin(), Nomes.end());
  return Nomes;
}

std::vector<std::pair<std::string, PastaSegura::Tipo>> PastaSegura::Entradas() const {
  std::vector<std::pair<std::string, Tipo>> Lista;
  try {
    // The type the folder's listing gives; asked of the entry only where it gives none.
    for (const auto &[Nome, TipoListado] : Listar(FFd)) {
      switch (TipoListado) {
      case DT_REG:
        Lista.emplace_back(Nome, Tipo::Arquivo);
        break;
      case DT_DIR:
        Lista.emplace_back(Nome, Tipo::Pasta);
        break;
      case DT_LNK:
        Lista.emplace_back(Nome, Tipo::Link);
        break;
      case DT_UNKNOWN:
        Lista.emplace_back(Nome, TipoDe(Nome));
        break;
      default:
        Lista.emplace_back(Nome, Tipo::Outro);
        break;
      }
    }
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), "", "listar a pasta");
  }
  std::sort(Lista.begin(), Lista.end());
  return Lista;
}

void PastaSegura::Remover(const std::string &Nome) const {
  if (!NomeSimples(Nome))
    Falhar(EINVAL, Nome, "remover");
  try {
    RemoverEm(FFd, Nome, 0);
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), Nome, "remover");
  }
}

void PastaSegura::Esvaziar() const {
  try {
    EsvaziarFd(FFd, 0);
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), "", "esvaziar a pasta");
  }
}

std::size_t PastaSegura::RemoverTemporarios() const {
  std::size_t Removidos = 0;
  std::vector<std::pair<std::string, unsigned char>> Entradas;
  try {
    Entradas = Listar(FFd);
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), "", "listar a pasta");
  }
  for (const auto &Entrada : Entradas) {
    const std::string &Nome = Entrada.first;
    struct stat Estado {};
    if (!EhNomeTemporario(Nome) || fstatat(FFd, Nome.c_str(), &Estado, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISDIR(Estado.st_mode))
      continue;
    if (unlinkat(FFd, Nome.c_str(), 0) == 0)
      ++Removidos;
    else if (errno != ENOENT)
      Falhar(errno, Nome, "remover");
  }
  return Removidos;
}

bool PastaSegura::Privada() const {
  struct stat Estado {};
  return fstat(FFd, &Estado) == 0 && S_ISDIR(Estado.st_mode) && Estado.st_uid == geteuid() &&
         (Estado.st_mode & 022) == 0;
}

std::optional<std::string> PastaSegura::Ler(const std::string &Nome, std::size_t Limite) const {
  if (!NomeSimples(Nome))
    Falhar(EINVAL, Nome, "ler");
  const int Fd = AbrirArquivoParaLer(FFd, Nome);
  if (Fd < 0) {
    if (errno == ENOENT || errno == ELOOP || errno == EINVAL) // missing, a link, no regular file
      return std::nullopt;
    Falhar(errno, Nome, "ler");
  }
  struct stat Estado {};
  if (fstat(Fd, &Estado) != 0) {
    const int Erro = errno;
    close(Fd);
    Falhar(Erro, Nome, "ler");
  }
  if (std::uint64_t(Estado.st_size) > Limite) {
    close(Fd);
    Falhar(EFBIG, Nome, "ler");
  }
  std::string Bytes;
  char Bloco[65536];
  for (;;) {
    const ssize_t N = SemEintr([&] { return read(Fd, Bloco, sizeof(Bloco)); });
    if (N < 0) {
      const int Erro = errno;
      close(Fd);
      Falhar(Erro, Nome, "ler");
    }
    if (N == 0)
      break;
    Bytes.append(Bloco, std::size_t(N));
    if (Bytes.size() > Limite) {
      close(Fd);
      Falhar(EFBIG, Nome, "ler");
    }
  }
  close(Fd);
  return Bytes;
}

int PastaSegura::AbrirParaLer(const std::string &Nome) const {
  if (!NomeSimples(Nome))
    Falhar(EINVAL, Nome, "ler");
  const int Fd = AbrirArquivoParaLer(FFd, Nome);
  if (Fd < 0)
    Falhar(errno, Nome, "ler");
  return Fd;
}

void PastaSegura::Gravar(const std::string &Nome, std::string_view Conteudo, const DonoArquivo &Dono) const {
  ArquivoNovo Arquivo(*this, Nome, Dono);
  Arquivo.Gravar(Conteudo.data(), Conteudo.size());
  Arquivo.Concluir();
}

void PastaSegura::Mover(const std::string &Nome, const PastaSegura &Destino,
                        const std::string &NomeDestino) const {
  if (!NomeSimples(Nome) || !NomeSimples(NomeDestino))
    Falhar(EINVAL, Nome, "mover");
  if (Destino.TipoDe(NomeDestino) == Tipo::Pasta)
    Destino.Falhar(EISDIR, NomeDestino, "substituir");
  if (renameat(FFd, Nome.c_str(), Destino.FFd, NomeDestino.c_str()) == 0)
    return;
  if (errno != EXDEV)
    Destino.Falhar(errno, NomeDestino, "gravar");
  // Another file system: copied through a new file, then the original removed.
  const int Origem = AbrirArquivoParaLer(FFd, Nome);
  if (Origem < 0)
    Falhar(errno, Nome, "ler");
  struct stat Estado {};
  fstat(Origem, &Estado);
  DonoArquivo Dono{Estado.st_uid, Estado.st_gid, std::uint32_t(Estado.st_mode & 07777)};
  try {
    ArquivoNovo Copia(Destino, NomeDestino, Dono);
    char Bloco[65536];
    for (;;) {
      const ssize_t N = SemEintr([&] { return read(Origem, Bloco, sizeof(Bloco)); });
      if (N < 0)
        Falhar(errno, Nome, "ler");
      if (N == 0)
        break;
      Copia.Gravar(Bloco, std::size_t(N));
    }
    Copia.Concluir();
  } catch (...) {
    close(Origem);
    throw;
  }
  close(Origem);
  unlinkat(FFd, Nome.c_str(), 0);
}

void PastaSegura::MoverSemSubstituir(const std::string &Nome, const PastaSegura &Destino,
                                     const std::string &NomeDestino) const {
  if (!NomeSimples(Nome) || !NomeSimples(NomeDestino))
    Falhar(EINVAL, Nome, "mover");
  if (renameat2(FFd, Nome.c_str(), Destino.FFd, NomeDestino.c_str(), RENAME_NOREPLACE) == 0)
    return;
  if (errno != EINVAL && errno != ENOSYS)
    Destino.Falhar(errno, NomeDestino, "gravar");
  // A file system without the flag: whatever is there is not replaced (a non-empty
  // folder never is; the rest is looked at first).
  if (Destino.TipoDe(NomeDestino) != Tipo::Nenhum)
    Destino.Falhar(EEXIST, NomeDestino, "gravar");
  if (renameat(FFd, Nome.c_str(), Destino.FFd, NomeDestino.c_str()) != 0)
    Destino.Falhar(errno, NomeDestino, "gravar");
}

void PastaSegura::CriarLink(const std::string &Nome, const std::string &Alvo) const {
  if (!NomeSimples(Nome))
    Falhar(EINVAL, Nome, "criar o link");
  for (int Tentativa = 0; Tentativa < 100; ++Tentativa) {
    const std::string Temporario = NomeTemporario(Nome);
    if (symlinkat(Alvo.c_str(), FFd, Temporario.c_str()) != 0) {
      if (errno == EEXIST)
        continue;
      Falhar(errno, Nome, "criar o link");
    }
    if (TipoDe(Nome) == Tipo::Pasta) {
      unlinkat(FFd, Temporario.c_str(), 0);
      Falhar(EISDIR, Nome, "substituir");
    }
    if (renameat(FFd, Temporario.c_str(), FFd, Nome.c_str()) != 0) {
      const int Erro = errno;
      unlinkat(FFd, Temporario.c_str(), 0);
      Falhar(Erro, Nome, "criar o link");
    }
    return;
  }
  Falhar(EEXIST, Nome, "criar o link");
}

void PastaSegura::Sincronizar() const {
  // syncfs reports a write-back error of any file of the file system that happened
  // since this descriptor was opened.
  if (syncfs(FFd) != 0)
    Falhar(errno, "", "gravar no disco");
}

std::uint64_t PastaSegura::EspacoLivre() const {
  struct statvfs Estado {};
  if (fstatvfs(FFd, &Estado) != 0)
    Falhar(errno, "", "consultar o espaço livre de");
  return std::uint64_t(Estado.f_bavail) * std::uint64_t(Estado.f_frsize);
}

DonoArquivo PastaSegura::DonoDaPasta(std::uint32_t Modo) const {
  DonoArquivo Dono;
  Dono.Modo = Modo;
  struct stat Estado {};
  if (geteuid() == 0 && fstat(FFd, &Estado) == 0) {
    Dono.Uid = Estado.st_uid;
    Dono.Gid = Estado.st_gid;
  }
  return Dono;
}

bool PastaSegura::Travar() const {
  if (SemEintr([&] { return flock(FFd, LOCK_EX | LOCK_NB); }) == 0)
    return true;
  if (errno == EWOULDBLOCK)
    return false;
  Falhar(errno, "", "travar a pasta");
}

ArquivoNovo::ArquivoNovo(const PastaSegura &Pasta, std::string Nome, DonoArquivo Dono, Modo Forma)
    : FCaminhoPasta(Pasta.Caminho()), FNome(std::move(Nome)), FDono(Dono), FModo(Forma) {
  if (!NomeSimples(FNome))
    Falhar(EINVAL, "criar o arquivo");
  FPasta = fcntl(Pasta.Descritor(), F_DUPFD_CLOEXEC, 0);
  if (FPasta < 0)
    Falhar(errno, "criar o arquivo");
  if (FModo == Modo::Direto) {
    CriarDireto();
    return;
  }
  FFd = CriarTemporario(FPasta, FNome, FTemporario);
  if (FFd < 0) {
    const int Erro = errno;
    close(FPasta);
    FPasta = -1;
    Falhar(Erro, "criar o arquivo");
  }
}

// The file at its own name, with its owner and mode before anything is written. An
// entry that an archive names twice: the later one takes the place of the first.
void ArquivoNovo::CriarDireto() {
  for (int Tentativa = 0; Tentativa < 2 && FFd < 0; ++Tentativa) {
    FFd = SemEintr([&] {
      return openat(FPasta, FNome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode_t(FDono.Modo & 0777));
    });
    if (FFd < 0 && (errno != EEXIST || unlinkat(FPasta, FNome.c_str(), 0) != 0))
      break;
  }
  if (FFd < 0) {
    const int Erro = errno;
    close(FPasta);
    FPasta = -1;
    Falhar(Erro, "criar o arquivo");
  }
  FTemporario = FNome; // removed again when the file is not finished
  // The mode given at creation stands unless the process's mask took bits from it.
  const std::optional<mode_t> Mascara = MascaraDoProcesso();
  const bool ModoCerto = Mascara && (FDono.Modo & ~*Mascara) == (FDono.Modo & 0777);
  if (ModoCerto && !FDono.Uid && !FDono.Gid)
    return;
  if (const int Erro = AplicarDono(FFd, FDono); Erro != 0) {
    Descartar();
    close(std::exchange(FPasta, -1));
    Falhar(Erro, "definir o dono do arquivo");
  }
}

ArquivoNovo::~ArquivoNovo() {
  Descartar();
  if (FPasta >= 0)
    close(FPasta);
}

void ArquivoNovo::Descartar() noexcept {
  if (FFd >= 0) {
    close(FFd);
    FFd = -1;
  }
  if (!FTemporario.empty() && FPasta >= 0) {
    unlinkat(FPasta, FTemporario.c_str(), 0);
    FTemporario.clear();
  }
}

void ArquivoNovo::Falhar(int Codigo, const char *Acao) {
  Descartar();
  throw ErroArquivo(Codigo, std::string("Não foi possível ") + Acao + " \"" + FCaminhoPasta + FNome +
                                "\": " + DescricaoErro(Codigo) + ".");
}

void ArquivoNovo::Gravar(const void *Dados, std::size_t Tamanho) {
  if (FFd < 0)
    Falhar(EBADF, "gravar o arquivo");
  try {
    GravarTudo(FFd, static_cast<const char *>(Dados), Tamanho);
  } catch (const ErroArquivo &E) {
    Falhar(E.Codigo(), "gravar o arquivo");
  }
  FGravados += Tamanho;
}

void ArquivoNovo::Concluir(bool NoDisco) {
  if (FFd < 0)
    Falhar(EBADF, "gravar o arquivo");
  if (NoDisco && fsync(FFd) != 0)
    Falhar(errno, "gravar o arquivo");
  if (FModo == Modo::Direto) {
    if (close(std::exchange(FFd, -1)) != 0)
      Falhar(errno, "gravar o arquivo");
    FTemporario.clear();
    return;
  }
  if (const int Erro = AplicarDono(FFd, FDono); Erro != 0)
    Falhar(Erro, "definir o dono do arquivo");
  const int Fd = std::exchange(FFd, -1);
  if (close(Fd) != 0)
    Falhar(errno, "gravar o arquivo");
  struct stat Estado {};
  if (fstatat(FPasta, FNome.c_str(), &Estado, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(Estado.st_mode))
    Falhar(EISDIR, "substituir");
  if (renameat(FPasta, FTemporario.c_str(), FPasta, FNome.c_str()) != 0)
    Falhar(errno, "gravar o arquivo");
  FTemporario.clear();
}

} // namespace Platform
