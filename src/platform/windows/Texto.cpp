#include "windows/Texto.h"

#include <windows.h>

namespace Platform {

std::wstring Largo(const std::string &Utf8) {
  if (Utf8.empty())
    return {};
  const int N = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), nullptr, 0);
  std::wstring Saida(std::size_t(N > 0 ? N : 0), L'\0');
  if (N > 0)
    MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), int(Utf8.size()), Saida.data(), N);
  return Saida;
}

std::string Utf8(const std::wstring &Largo) {
  if (Largo.empty())
    return {};
  const int N =
      WideCharToMultiByte(CP_UTF8, 0, Largo.data(), int(Largo.size()), nullptr, 0, nullptr, nullptr);
  std::string Saida(std::size_t(N > 0 ? N : 0), '\0');
  if (N > 0)
    WideCharToMultiByte(CP_UTF8, 0, Largo.data(), int(Largo.size()), Saida.data(), N, nullptr, nullptr);
  return Saida;
}

std::string Utf8(const wchar_t *Largo) { return Largo ? Utf8(std::wstring(Largo)) : std::string(); }

std::string ComBarra(std::string Pasta) {
  if (!Pasta.empty() && Pasta.back() != '\\')
    Pasta += '\\';
  return Pasta;
}

std::string PastaDe(const std::string &Caminho) {
  const std::size_t Barra = Caminho.find_last_of("\\/");
  return Barra == std::string::npos ? std::string(".\\") : Caminho.substr(0, Barra + 1);
}

} // namespace Platform
