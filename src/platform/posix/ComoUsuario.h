// Files in the desktop user's folders, touched with that user's rights. A root process
// that opened them itself could be led by what the user planted there: a link to a
// folder of the system (the shortcuts would land where every login runs them), a FIFO
// where a file is expected (the run would hang in open). Done in a child process with
// the user's rights, each piece of work can reach only what the user could reach
// anyway, and a hang costs its time limit, not the run.
//
// Como: the user; nullptr (or a process that is not root) does the work with this
// process's own rights, still in a child and still within the time limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct TUsuarioDesktop;

// Writes Conteudo whole at Pasta/Nome with Modo: in the folder as the user opens it,
// under an unpredictable temporary name made with O_EXCL and O_NOFOLLOW, renamed onto
// Nome (a link there is replaced, never written through; a folder there is EISDIR).
// The temporary file is the user's and goes on every end: a failure, a signal that asks
// the run to stop (the writer finishes first), and work stopped at its time limit
// (LimiteMs; ETIMEDOUT: a desktop entry is written in a moment, a folder that takes
// longer is a hung one). Answers 0 or the errno value of what failed.
int GravarComo(const TUsuarioDesktop *Como, const std::string &Pasta, const std::string &Nome,
               std::string_view Conteudo, std::uint32_t Modo, int LimiteMs = 30 * 1000);

// 0 when the user may add files to the folder Pasta, else the errno value that says why
// not (EACCES, ENOENT, ENOTDIR, EROFS...).
int PastaGravavelPor(const TUsuarioDesktop *Como, const std::string &Pasta);

// The bytes of the regular file Caminho as the user reads it (opened without waiting
// for a writer; at most Limite bytes); nothing when it cannot be read, is no regular
// file or is longer.
std::optional<std::string> LerComo(const TUsuarioDesktop *Como, const std::string &Caminho,
                                   std::size_t Limite);
// The first Limite bytes of the regular file Caminho (all of a shorter one), read the
// same way.
std::optional<std::string> LerInicioComo(const TUsuarioDesktop *Como, const std::string &Caminho,
                                         std::size_t Limite);

// Whether the file Caminho is a font face FreeType can open, checked as the user: a
// link there is not followed and nothing but a regular file is read.
bool FonteValidaComo(const TUsuarioDesktop *Como, const std::string &Caminho);

// Starts the desktop's opener Abrir (xdg-open, a full path) for Url as U, in their
// session (Sessao: their runtime folder), detached. True when it was started.
bool AbrirComo(const TUsuarioDesktop &U, const std::string &Abrir, const std::string &Url,
               const std::string &Sessao);

} // namespace Platform
