// The command line of the elevated restart (RunAsAdmin on Linux).
#pragma once

#include <string>
#include <vector>

namespace Platform {

// The polkit action that the Debian package installs for the wizard: pkexec shows its
// message (naming the program) when the program it runs is the one the action names.
inline constexpr const char *AcaoPolkit = "br.com.tolvkap.instalador";
// The text of that action as installed, "" when it is not.
std::string PoliticaInstalada();

// The command that starts FileName with Parameters as root. Without root and with
// pkexec (its path in Pkexec, "" when missing): pkexec runs FileName itself when the
// installed action Politica names exactly that path, so the prompt names the program
// (the action keeps DISPLAY and XAUTHORITY: so only when DISPLAY is set and WINEPREFIX
// is not); otherwise pkexec runs env, which hands the display variables and WINEPREFIX
// over. As root, or without pkexec, the program alone.
std::vector<std::string> ComandoRelancamento(const std::string &FileName, const std::string &Parameters,
                                             const std::string &Pkexec, bool Root,
                                             const std::string &Politica);

} // namespace Platform
