// Files written with privilege, Windows side. The Windows build fills these in with
// handles opened by CreateFileW (FILE_FLAG_OPEN_REPARSE_POINT, CREATE_NEW), owner and
// ACL set on the handle and MoveFileExW onto the final name; until then every
// operation reports that it is not available, so no run writes through an unchecked path.
#include "ArquivoSeguro.h"
#include "windows/Texto.h"

#include <windows.h>

#include <cerrno>

namespace Platform {

namespace {
[[noreturn]] void Indisponivel(const std::string &Nome) {
  throw ErroArquivo(ENOSYS, Nome + ": " + DescricaoErro(ENOSYS));
}
} // namespace

std::string DescricaoErro(int Codigo) {
  switch (Codigo) {
  case ENOSPC:
    return "não há espaço livre no disco";
  case EACCES:
  case EPERM:
    return "permissão negada";
  case ENOSYS:
    return "operação não disponível neste sistema";
  default:
    return "erro " + std::to_string(Codigo);
  }
}

void FecharDescritor(int) {}

// The log is opened as itself: a reparse point in its place is opened, not followed,
// and refused.
void AcrescentarAoArquivo(const std::string &Caminho, std::string_view Conteudo) {
  const HANDLE Arquivo =
      CreateFileW(Largo(Caminho).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (Arquivo == INVALID_HANDLE_VALUE)
    throw ErroArquivo(EACCES, Caminho + ": " + DescricaoErro(EACCES));
  BY_HANDLE_FILE_INFORMATION Info{};
  bool Ok = GetFileInformationByHandle(Arquivo, &Info) &&
            (Info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && Info.nNumberOfLinks == 1;
  DWORD Gravados = 0;
  Ok = Ok && WriteFile(Arquivo, Conteudo.data(), DWORD(Conteudo.size()), &Gravados, nullptr) &&
       Gravados == Conteudo.size();
  CloseHandle(Arquivo);
  if (!Ok)
    throw ErroArquivo(EIO, Caminho + ": " + DescricaoErro(EIO));
}

PastaSegura PastaSegura::Abrir(const std::string &Caminho) { Indisponivel(Caminho); }
PastaSegura::PastaSegura(int Fd, std::string Caminho) : FFd(Fd), FCaminho(std::move(Caminho)) {}
PastaSegura::PastaSegura(PastaSegura &&Outra) noexcept : FFd(Outra.FFd), FCaminho(std::move(Outra.FCaminho)) {
  Outra.FFd = -1;
}
PastaSegura &PastaSegura::operator=(PastaSegura &&Outra) noexcept {
  std::swap(FFd, Outra.FFd);
  std::swap(FCaminho, Outra.FCaminho);
  return *this;
}
PastaSegura::~PastaSegura() = default;
PastaSegura PastaSegura::Duplicar() const { Indisponivel(FCaminho); }
PastaSegura PastaSegura::Subpasta(const std::string &Nome, const DonoArquivo *) const { Indisponivel(Nome); }
PastaSegura::Tipo PastaSegura::TipoDe(const std::string &) const { return Tipo::Nenhum; }
std::vector<std::string> PastaSegura::Arquivos() const { return {}; }
void PastaSegura::Remover(const std::string &Nome) const { Indisponivel(Nome); }
void PastaSegura::Esvaziar() const { Indisponivel(FCaminho); }
std::optional<std::string> PastaSegura::Ler(const std::string &Nome, std::size_t) const {
  Indisponivel(Nome);
}
int PastaSegura::AbrirParaLer(const std::string &Nome) const { Indisponivel(Nome); }
void PastaSegura::Gravar(const std::string &Nome, std::string_view, const DonoArquivo &) const {
  Indisponivel(Nome);
}
void PastaSegura::Mover(const std::string &Nome, const PastaSegura &, const std::string &) const {
  Indisponivel(Nome);
}
void PastaSegura::CriarLink(const std::string &Nome, const std::string &) const { Indisponivel(Nome); }
std::uint64_t PastaSegura::EspacoLivre() const { return 0; }
DonoArquivo PastaSegura::DonoDaPasta(std::uint32_t Modo) const { return DonoArquivo{{}, {}, Modo}; }
bool PastaSegura::Travar() const { return false; }
void PastaSegura::Falhar(int Codigo, const std::string &Nome, const char *) const {
  throw ErroArquivo(Codigo, Nome + ": " + DescricaoErro(Codigo));
}

ArquivoNovo::ArquivoNovo(const PastaSegura &Pasta, std::string Nome, DonoArquivo Dono)
    : FCaminhoPasta(Pasta.Caminho()), FNome(std::move(Nome)), FDono(Dono) {
  Indisponivel(FNome);
}
ArquivoNovo::~ArquivoNovo() = default;
void ArquivoNovo::Gravar(const void *, std::size_t) { Indisponivel(FNome); }
void ArquivoNovo::Concluir() { Indisponivel(FNome); }
void ArquivoNovo::Falhar(int Codigo, const char *) {
  throw ErroArquivo(Codigo, FNome + ": " + DescricaoErro(Codigo));
}
void ArquivoNovo::Descartar() noexcept {}

} // namespace Platform
