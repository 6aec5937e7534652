// Files and folders written with privilege into folders another user may write (the
// desktop, the terminal folder, a Wine prefix, the temporary folders of a package).
// Everything goes through descriptors of folders opened without following a link that
// someone else planted; a file is made under an unpredictable name with O_EXCL and
// O_NOFOLLOW, gets its owner and mode on its own descriptor, and is renamed onto its
// final name (a rename replaces a link, it never writes through it). Every write,
// flush and close is checked; a file that could not be written whole is removed.
//
//   Platform::TPastaSegura Desktop = Platform::TPastaSegura::Abrir("/home/ana/Desktop/");
//   Desktop.Gravar("Caixa.desktop", Texto, Desktop.DonoDaPasta(0755));
#pragma once

#include "Manipulador.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// Owner and mode a file or folder gets. No Uid/Gid: the running user's.
//   POSIX: Uid and Gid are set on the descriptor (fchown) when given, Modo always
//   (fchmod); a file made for another user is theirs before it shows at its name.
//   Windows: there is no owner to give (the installer runs as an administrator and what
//   it makes is the administrators'); Uid and Gid are not used. Of Modo only one thing
//   counts: a mode without group or other bits (0600) makes the file with permissions
//   for its creator, the administrators and the system alone, from its first moment;
//   any other mode leaves the file the permissions its folder passes on.
struct TDonoArquivo {
  std::optional<std::uint32_t> Uid;
  std::optional<std::uint32_t> Gid;
  std::uint32_t Modo = 0644;
};

// The owner the desktop user's files get, with Modo: that user when this process runs
// as root for them (what it installs is handed over to them), else the running user.
TDonoArquivo DonoDoUsuarioDesktop(std::uint32_t Modo);

// A file operation that failed; what() names the file and says why, in Portuguese. One
// made for lack of space is noted for TFaltaDeEspaco.
class EArquivo : public std::runtime_error {
public:
  EArquivo(int Codigo, const std::string &Mensagem);
  int Codigo() const { return FCodigo; } // errno
private:
  int FCodigo;
};

// Whether a file operation of the calling thread failed for lack of space (a full disk
// or the user's quota: ENOSPC, EDQUOT) since this object was made. A run that prepares
// many files through layers that list a failure and go on (an archive's entries) asks
// this at the end: what could not be written for lack of space is known, whoever
// worded the failure.
class TFaltaDeEspaco {
public:
  TFaltaDeEspaco();
  bool Houve() const;

private:
  std::uint64_t FInicio;
};

// The reason of an errno value, in Portuguese ("não há espaço livre no disco").
std::string DescricaoErro(int Codigo);

// The name of a temporary file made beside Nome: "." + Nome (cut short) + "." + 16
// random lower-case letters or digits + ".novo". Every temporary file the installer makes
// in a folder it writes has this form, so that a later run can recognise and remove
// what an earlier one left (see TPastaSegura::RemoverTemporarios).
std::string NomeTemporario(const std::string &Nome);
bool EhNomeTemporario(std::string_view Nome);

// Appends Conteudo to the log file Caminho, creating it when missing. The program's
// folder may belong to the user who unpacked it: a link or a second name planted in
// place of the log is refused, never written through. Raises EArquivo.
void AcrescentarAoArquivo(const std::string &Caminho, std::string_view Conteudo);

class TPastaSegura {
public:
  // Opens the folder Caminho. A link on the way that belongs to someone other than
  // root or the running user is refused (EArquivo), as is a path that is no folder.
  static TPastaSegura Abrir(const std::string &Caminho);

  TPastaSegura(TPastaSegura &&Outra) noexcept = default;
  TPastaSegura &operator=(TPastaSegura &&Outra) noexcept = default;
  TPastaSegura(const TPastaSegura &) = delete;
  TPastaSegura &operator=(const TPastaSegura &) = delete;
  ~TPastaSegura() = default;

  const std::string &Caminho() const { return FCaminho; } // as opened, with a trailing '/'
  // Another handle on the same folder (not on whatever its path names now).
  TPastaSegura Duplicar() const;

  // The sub-folder Nome (one level). Missing: created with Dono's owner and mode when
  // Dono is given, else refused. A link there is refused, never followed.
  TPastaSegura Subpasta(const std::string &Nome, const TDonoArquivo *Dono = nullptr) const;

  enum class Tipo { Nenhum, Arquivo, Pasta, Link, Outro };
  Tipo TipoDe(const std::string &Nome) const; // the entry itself, a link is not followed
  // Regular files directly in the folder, sorted by name.
  std::vector<std::string> Arquivos() const;
  // Every entry directly in the folder with its type (a link is not followed), sorted by
  // name.
  std::vector<std::pair<std::string, Tipo>> Entradas() const;

  // Removes Nome: a file or link is unlinked, a folder emptied through descriptors and
  // removed, however deep it goes (walked without recursion, with a few dozen folders
  // held open at a time, never through a link). Nothing there is fine.
  void Remover(const std::string &Nome) const;
  // Removes everything inside the folder.
  void Esvaziar() const;
  // Removes the files and links directly in the folder whose names have the form of
  // NomeTemporario (what a run that was killed left); answers how many went. Folders
  // are left alone.
  std::size_t RemoverTemporarios() const;
  // True when the folder belongs to the running user (or, on Windows, to the system or
  // the administrators) and no one else may change what is in it: what a run finds
  // there was put there by a run.
  bool Privada() const;
  // Privada, or, for a process running as root for the desktop user (see
  // DonoDoUsuarioDesktop), that user's alone: what a run of theirs for the same terminal
  // left there. (Root reads and moves it through descriptors, never following a link.)
  bool PrivadaDaInstalacao() const;

  // The bytes of the regular file Nome; nothing when it is missing, a link or not a
  // regular file. Raises when it is larger than Limite or cannot be read.
  std::optional<std::string> Ler(const std::string &Nome, std::size_t Limite = 16u << 20) const;
  // A descriptor open for reading on the regular file Nome (a link is refused), closed
  // when its owner goes.
  TDescritor AbrirParaLer(const std::string &Nome) const;
  // Writes Nome whole with Conteudo, replacing what was there (a link is replaced, not
  // followed).
  void Gravar(const std::string &Nome, std::string_view Conteudo, const TDonoArquivo &Dono) const;
  // Puts the file Nome of this folder at NomeDestino in Destino, replacing what was there.
  void Mover(const std::string &Nome, const TPastaSegura &Destino, const std::string &NomeDestino) const;
  // Puts the entry Nome of this folder (a folder, a file or a link, not followed) at
  // NomeDestino in Destino, on the same disk, when nothing is there yet; an entry there
  // is left as it is and the move fails.
  void MoverSemSubstituir(const std::string &Nome, const TPastaSegura &Destino,
                          const std::string &NomeDestino) const;
  // A symbolic link Nome → Alvo, replacing what was there.
  void CriarLink(const std::string &Nome, const std::string &Alvo) const;

  // Writes everything still in memory for the folder's file system to the disk; a
  // write that failed meanwhile raises. POSIX: syncfs of the folder's file system.
  // Windows: FlushFileBuffers of the folder's volume, which only an administrator may
  // open; the files TArquivoNovo made had their own data flushed when they were
  // finished, so a run that may not open the volume has nothing left to flush.
  void Sincronizar() const;
  // Bytes an unprivileged writer may still put on the folder's file system.
  std::uint64_t EspacoLivre() const;
  // The folder's owner with Modo when the process may give files away (root);
  // otherwise the running user, i.e. no change.
  TDonoArquivo DonoDaPasta(std::uint32_t Modo) const;
  // Whether this folder and Outra are on one mounted file system, where a folder can be
  // renamed from one into the other. POSIX: the same mount (a bind mount of the same disk
  // is another one); Windows: the same volume.
  bool MesmaMontagem(const TPastaSegura &Outra) const;
  // Gives this folder the access Modelo's folder has, for a folder that takes the place
  // of another. POSIX: Modelo's owner (when the process may give folders away) and mode.
  // Windows: Modelo's own access entries, when it has any beyond what its parent passes
  // on (what is inherited comes from the new place).
  void CopiarAcessoDe(const TPastaSegura &Modelo) const;
  // Takes an exclusive lock on the folder without waiting; held until this object is
  // destroyed. False when another process holds it.
  bool Travar() const;

  // The folder's descriptor (POSIX) or HANDLE (Windows), owned by this object.
  TAbertoNoSistema::TValor Nativo() const { return FPasta.Valor(); }

private:
  // What tells one folder from another on its disk (device and inode; volume and index).
  struct TIdentidade {
    std::uint64_t Disco = 0;
    std::uint64_t Numero = 0;
    bool operator==(const TIdentidade &) const = default;
  };

  TPastaSegura(TAbertoNoSistema Pasta, std::string Caminho);
  [[noreturn]] void Falhar(int Codigo, const std::string &Nome, const char *Acao) const;
  void EsvaziarTudo() const;
  TIdentidade Identidade() const;
  // The folder that holds this one, when it is still Esperada (ESTALE when it was moved
  // meanwhile): POSIX opens ".." from this folder's descriptor; Windows its path, which
  // this held folder keeps from being renamed.
  TPastaSegura Mae(const TIdentidade &Esperada) const;
  void Copiar(const std::string &Nome, const TAbertoNoSistema &Origem, const TPastaSegura &Destino,
              const std::string &NomeDestino, const TDonoArquivo &Dono) const;

  TAbertoNoSistema FPasta;
  std::string FCaminho;
#ifdef _WIN32
  mutable TManipulador FTrava; // the named mutex Travar took
#endif
};

// A new file written in pieces into a folder under an unpredictable temporary name, put
// at its name by Concluir. Destroyed without Concluir, the temporary file is removed.
//
// In a folder that only the run can reach (Privada: a staging folder the run made),
// none of that is needed: Direto makes the file at its own name at once, with its
// owner and mode, replacing a file of that name, and Concluir only closes it.
class TArquivoNovo {
public:
  enum class Modo { Temporario, Direto };
  TArquivoNovo(const TPastaSegura &Pasta, std::string Nome, TDonoArquivo Dono, Modo Forma = Modo::Temporario);
  ~TArquivoNovo();
  TArquivoNovo(const TArquivoNovo &) = delete;
  TArquivoNovo &operator=(const TArquivoNovo &) = delete;

  void Gravar(const void *Dados, std::size_t Tamanho);
  std::uint64_t Gravados() const { return FGravados; }
  // Flushes to the disk, sets owner and mode, closes and renames onto the name. A caller
  // that writes many files may leave the flush to one TPastaSegura::Sincronizar at the
  // end (NoDisco false): a flush per file costs a journal commit each. (Windows flushes
  // every file here all the same: one flush for many files needs the whole volume,
  // which only an administrator may open.)
  void Concluir(bool NoDisco = true);

private:
  [[noreturn]] void Falhar(int Codigo, const char *Acao);
  void Descartar() noexcept;
  void CriarDireto();
  void CriarTemporario();

  TAbertoNoSistema FPasta; // own duplicate of the folder's handle
  TAbertoNoSistema FArquivo;
  std::string FCaminhoPasta;
  std::string FNome;
  std::string FTemporario;
  TDonoArquivo FDono;
  Modo FModo;
  std::uint64_t FGravados = 0;
};

} // namespace Platform
