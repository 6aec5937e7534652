// The reasons of failed file operations in the words the installer shows, the same on
// every system (the Windows side maps its error codes onto these errno values).
#include "ArquivoSeguro.h"

#include <cerrno>
#include <cstring>

namespace Platform {

std::string DescricaoErro(int Codigo) {
  switch (Codigo) {
  case ENOSPC:
#ifdef EDQUOT
  case EDQUOT:
#endif
    return "não há espaço livre no disco";
  case EACCES:
  case EPERM:
    return "permissão negada";
  case ENOENT:
    return "o arquivo ou a pasta não existe";
  case ELOOP:
    return "o caminho passa por um link que não pode ser seguido";
  case ENOTDIR:
    return "o caminho não é uma pasta";
  case EISDIR:
    return "o caminho é uma pasta";
  case EROFS:
    return "o disco está protegido contra gravação";
  case EIO:
    return "erro de entrada e saída no disco";
  case EEXIST:
    return "já existe um item com este nome";
  case ENAMETOOLONG:
    return "o nome é longo demais";
  case EMFILE:
  case ENFILE:
    return "arquivos abertos demais";
  case EFBIG:
    return "o arquivo é grande demais";
  case EINVAL:
    return "o nome não é válido";
  case ENOTEMPTY:
    return "a pasta não está vazia";
  case ENOSYS:
    return "operação não disponível neste sistema";
  case EBUSY:
    return "a pasta está em uso ou foi movida durante a operação";
  default:
    return std::strerror(Codigo);
  }
}

} // namespace Platform
