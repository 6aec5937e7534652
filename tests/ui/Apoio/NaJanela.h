// The Windows build's view tests run offscreen, whose font database (Qt's own FreeType
// one) sees none of the system's fonts and draws text its own way. What depends on the
// faces and the rasterizer the wizard's windows get runs in a child of the test program
// on the windows platform, prepared as the wizard prepares it (see main.cpp).
#pragma once

namespace NaJanela {

// The variable that makes the test program such a child.
inline constexpr const char *Variavel = "KAP_TESTE_NA_JANELA";

// Whether this process is such a child.
bool EstaNaJanela();

// Runs the test Nome ("Suite.Teste") of this program in such a child and fails the
// calling test with the child's output when it does not pass.
void Rodar(const char *Nome);

} // namespace NaJanela
