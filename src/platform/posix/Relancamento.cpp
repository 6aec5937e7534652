#include "posix/Relancamento.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Platform {

std::string PoliticaInstalada() {
  std::ifstream Arquivo(std::string("/usr/share/polkit-1/actions/") + AcaoPolkit + ".policy",
                        std::ios::binary);
  std::ostringstream Texto;
  Texto << Arquivo.rdbuf();
  return Texto.str();
}

std::vector<std::string> ComandoRelancamento(const std::string &FileName, const std::string &Parameters,
                                             const std::string &Pkexec, bool Root,
                                             const std::string &Politica) {
  std::vector<std::string> Argumentos;
  if (!Root && !Pkexec.empty()) {
    const std::string Anotacao =
        "<annotate key=\"org.freedesktop.policykit.exec.path\">" + FileName + "</annotate>";
    Argumentos = {Pkexec};
    // The action keeps DISPLAY and XAUTHORITY only: a user's own Wine prefix, or a
    // desktop without X, needs the env form.
    const bool Direto = Politica.find(Anotacao) != std::string::npos && std::getenv("DISPLAY") != nullptr &&
                        std::getenv("WINEPREFIX") == nullptr;
    if (!Direto) {
      // pkexec clears the environment: hand the display over explicitly, and the
      // user's own Wine prefix too: the elevated copy works in it, as the user.
      Argumentos.push_back("env");
      for (const char *Nome : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "WINEPREFIX"}) {
        if (const char *Valor = std::getenv(Nome))
          Argumentos.push_back(std::string(Nome) + "=" + Valor);
      }
    }
  }
  Argumentos.push_back(FileName);
  if (!Parameters.empty())
    Argumentos.push_back(Parameters);
  return Argumentos;
}

} // namespace Platform
