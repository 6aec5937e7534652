// The wizard's model without any widget: where Próximo, Anterior and the rewinds lead,
// and which data each move takes and keeps.
#include "Model/Assistente.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {
using E = TEtapaInstalacao;

// The server a view hands over. It differs from the one Antes sets in IP, database, type and
// branch, so any step that takes it shows up in the comparison.
TServidor ServidorNaTela() {
  TServidor S;
  S.IP = QStringLiteral("10.1.1.20");
  S.Database = QStringLiteral("loja_norte");
  S.Tipo = TTipoServidor::tsLoja;
  S.Filial = {4, QStringLiteral("LOJA NORTE"), QStringLiteral("11222333000181")};
  return S;
}

// What the wizard holds before a move: every field set, none equal to what a view hands over.
TDadosAssistente Antes(E Etapa, TModoInstalacao Modo = TModoInstalacao::miAutomatico) {
  TDadosAssistente D;
  D.Etapa = Etapa;
  D.Modo = Modo;
  // Starts from the session's default server and changes only IP and database, so the other fields
  // are the default's on both sides of the comparison.
  TServidor Escolhido = D.Sessao.Servidor();
  Escolhido.IP = QStringLiteral("10.0.0.5");
  Escolhido.Database = QStringLiteral("loja_sul");
  D.Sessao.DefinirServidor(Escolhido);
  // Type 0 differs from the view's 1, and user 3 ANA from the view's 7 MARIA, so a step that takes
  // either is visible.
  D.TipoUsuario = 0;
  D.Sessao.DefinirUsuario({3, QStringLiteral("ANA"), QString(), false});
  D.Sessao.DefinirAtalhos({TTipoTerminal::ttCaixa});
  D.Sessao.DefinirLocal(TLocalInstalacao(QStringLiteral("C:\\")));
  // A failure already recorded, so a move that empties the list can be told apart from one that
  // keeps it.
  D.Erros = {{QStringLiteral("antiga"), QStringLiteral("falha"), QString()}};
  return D;
}

// What a view hands over: every field, so that only the step's own may be taken.
TDadosEtapa DaView() {
  TDadosEtapa V;
  V.Modo = TModoInstalacao::miAvancado;
  V.Servidor = ServidorNaTela();
  V.TipoUsuario = 1;
  V.Usuario = {7, QStringLiteral("MARIA"), QString(), false};
  V.Atalhos = TAtalhos::Todos();
  V.Local = TLocalInstalacao(QStringLiteral("D:\\"));
  return V;
}

// One move of the wizard: the model is restored to Inicio and Movimento runs on it. Esperado then
// edits a copy of Inicio into the state the model must hold.
struct TCaso {
  const char *Nome;
  TDadosAssistente Inicio;
  std::function<void(TAssistente &)> Movimento;
  std::function<void(TDadosAssistente &)> Esperado; // applied to Inicio
  // Lets gtest print a failing case by its name instead of dumping the struct's bytes.
  friend void PrintTo(const TCaso &Caso, std::ostream *Saida) { *Saida << Caso.Nome; }
};

// Passes the current step as the one being left, so the model takes that step's data. Avancar with
// any other step takes none, as ViewDeOutraEtapaNaoEntregaDados checks.
void Proximo(TAssistente &A) { A.Avancar(A.Etapa(), DaView()); }
void Anterior(TAssistente &A) { A.Voltar(); }

class Movimentos : public ::testing::TestWithParam<TCaso> {};

// Compares field by field rather than the whole data, so a failure names the field that differs.
// Each case writes only the changes it expects into a copy of its start.
TEST_P(Movimentos, LevamAEtapaEDadosEsperados) {
  const TCaso &Caso = GetParam();
  TAssistente A;
  A.Restaurar(Caso.Inicio);
  Caso.Movimento(A);
  TDadosAssistente Esperado = Caso.Inicio;
  Caso.Esperado(Esperado);
  EXPECT_EQ(A.Etapa(), Esperado.Etapa);
  EXPECT_EQ(A.Modo(), Esperado.Modo);
  EXPECT_EQ(A.Sessao().Servidor(), Esperado.Sessao.Servidor());
  EXPECT_EQ(A.TipoUsuario(), Esperado.TipoUsuario);
  EXPECT_EQ(A.Sessao().Usuario(), Esperado.Sessao.Usuario());
  EXPECT_EQ(A.Sessao().Atalhos(), Esperado.Sessao.Atalhos());
  EXPECT_EQ(A.Sessao().Local(), Esperado.Sessao.Local());
  EXPECT_EQ(A.Erros(), Esperado.Erros);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Movimentos,
    ::testing::Values(
        // Próximo from each step takes only that step's data.
        TCaso{"ProximoDoInicioLevaOModo", Antes(E::eiInicial, TModoInstalacao::miIndefinido), Proximo,
              [](TDadosAssistente &D) {
                D.Etapa = E::eiEtapa1_Servidores;
                D.Modo = TModoInstalacao::miAvancado;
                D.Sessao.DefinirServidor(TServidor()); // the server step starts with none
              }},
        TCaso{"ProximoDoServidorAutomaticoLevaOServidor", Antes(E::eiEtapa1_Servidores), Proximo,
              [](TDadosAssistente &D) {
                D.Etapa = E::eiEtapa2_SelUsuario;
                D.Sessao.DefinirServidor(ServidorNaTela());
              }},
        TCaso{"ProximoDoServidorManualLevaOServidor",
              Antes(E::eiEtapa1_Servidores, TModoInstalacao::miAvancado), Proximo,
              [](TDadosAssistente &D) {
                D.Etapa = E::eiEtapa2_SelUsuario;
                D.Sessao.DefinirServidor(ServidorNaTela());
              }},
        TCaso{"ProximoDoServidorSemModoNaoLevaServidor",
              Antes(E::eiEtapa1_Servidores, TModoInstalacao::miIndefinido), Proximo,
              [](TDadosAssistente &D) { D.Etapa = E::eiEtapa2_SelUsuario; }},
        TCaso{"ProximoDoTipoDeUsuarioLevaOTipo", Antes(E::eiEtapa2_SelUsuario), Proximo,
              [](TDadosAssistente &D) {
                D.Etapa = E::eiEtapa3_Autenticacao;
                // The view's type 1 replaces the 0 set by Antes; nothing else is taken.
                D.TipoUsuario = 1;
              }},
        TCaso{"ProximoDaAutenticacaoLevaOUsuario", Antes(E::eiEtapa3_Autenticacao), Proximo,
              [](TDadosAssistente &D) {
                D.Etapa = E::eiEtapa4_InformacoesAdicionais;
                D.Sessao.DefinirUsuario({7, QStringLiteral("MARIA"), QString(), false});
              }},
        TCaso{"ProximoDasOpcoesLevaLocalETiposEEsvaziaAsFalhas", Antes(E::eiEtapa4_InformacoesAdicionais),
              Proximo,
              [](TDadosAssistente &D) {
                D.Etapa = E::eiEtapa5_Configuracao;
                D.Sessao.DefinirLocal(TLocalInstalacao(QStringLiteral("D:\\")));
                D.Sessao.DefinirAtalhos(TAtalhos::Todos());
                // The failure seeded by Antes is dropped on entering the run step, so each run
                // starts with an empty list.
                D.Erros.clear();
              }},
        TCaso{"ProximoDaExecucaoNaoLevaNada", Antes(E::eiEtapa5_Configuracao), Proximo,
              [](TDadosAssistente &D) { D.Etapa = E::eiEtapa6_Feedback; }},
        TCaso{"ProximoNaConclusaoFicaNelaSemLevarNada", Antes(E::eiEtapa6_Feedback), Proximo,
              [](TDadosAssistente &) {}},
        // Anterior takes nothing and loses nothing; the server step starts empty.
        TCaso{"AnteriorNoInicioFica", Antes(E::eiInicial), Anterior, [](TDadosAssistente &) {}},
        TCaso{"AnteriorDoServidorVaiAoInicio", Antes(E::eiEtapa1_Servidores), Anterior,
              [](TDadosAssistente &D) { D.Etapa = E::eiInicial; }},
        TCaso{"AnteriorDoTipoDeUsuarioVaiAoServidorSemServidor", Antes(E::eiEtapa2_SelUsuario), Anterior,
              [](TDadosAssistente &D) {
                D.Etapa = E::eiEtapa1_Servidores;
                D.Sessao.DefinirServidor(TServidor());
              }},
        TCaso{"AnteriorDaAutenticacaoVaiAoTipoDeUsuario", Antes(E::eiEtapa3_Autenticacao), Anterior,
              [](TDadosAssistente &D) { D.Etapa = E::eiEtapa2_SelUsuario; }},
        TCaso{"AnteriorDasOpcoesVaiAAutenticacao", Antes(E::eiEtapa4_InformacoesAdicionais), Anterior,
              [](TDadosAssistente &D) { D.Etapa = E::eiEtapa3_Autenticacao; }},
        TCaso{"AnteriorDaExecucaoVaiAsOpcoes", Antes(E::eiEtapa5_Configuracao), Anterior,
              [](TDadosAssistente &D) { D.Etapa = E::eiEtapa4_InformacoesAdicionais; }},
        TCaso{"AnteriorDaConclusaoVaiAoInicio", Antes(E::eiEtapa6_Feedback), Anterior,
              [](TDadosAssistente &D) { D.Etapa = E::eiInicial; }},
        // Rewinds: the view of a later step goes back and on, taking none of its data.
        TCaso{"BuscaSemServidorRetornaAoInicioEVaiAoServidorManual", Antes(E::eiEtapa1_Servidores),
              [](TAssistente &A) {
                // After the rewind the model stands at eiInicial. The server view's Avancar then
                // leaves it at the server step with the view's mode miAvancado and an empty
                // server, taking none of that view's server.
                A.RetornarPara(E::eiInicial);
                A.Avancar(E::eiEtapa1_Servidores, DaView());
              },
              [](TDadosAssistente &D) {
                D.Modo = TModoInstalacao::miAvancado;
                D.Sessao.DefinirServidor(TServidor());
              }},
        TCaso{"TentarNovamenteRetornaAAutenticacaoEVaiAsOpcoesComOMesmoServidorEUsuario",
              Antes(E::eiEtapa6_Feedback),
              [](TAssistente &A) {
                // Going back to authentication and advancing with the conclusion view moves one
                // step on, to the options. Server and user stay as they were, and no view data is
                // taken.
                A.RetornarPara(E::eiEtapa3_Autenticacao);
                A.Avancar(E::eiEtapa6_Feedback, DaView());
              },
              [](TDadosAssistente &D) { D.Etapa = E::eiEtapa4_InformacoesAdicionais; }},
        TCaso{"RetornoSoMudaAEtapa", Antes(E::eiEtapa6_Feedback),
              [](TAssistente &A) { A.RetornarPara(E::eiEtapa3_Autenticacao); },
              [](TDadosAssistente &D) { D.Etapa = E::eiEtapa3_Autenticacao; }},
        // A view not of the step being left hands over nothing, whatever it holds.
        TCaso{"ViewDeOutraEtapaNaoEntregaDados", Antes(E::eiEtapa4_InformacoesAdicionais),
              [](TAssistente &A) { A.Avancar(E::eiEtapa5_Configuracao, DaView()); },
              [](TDadosAssistente &D) { D.Etapa = E::eiEtapa5_Configuracao; }},
        // Failures of the run are kept for the conclusion.
        TCaso{"FalhaRegistradaEntraNaLista", Antes(E::eiEtapa5_Configuracao),
              [](TAssistente &A) {
                // Appends to the list, so the failure seeded by Antes stays first.
                A.RegistrarFalha(TerroInstalacao{QStringLiteral("nova"), QString(), QString()});
              },
              [](TDadosAssistente &D) {
                D.Erros.append(TerroInstalacao{QStringLiteral("nova"), QString(), QString()});
              }}),
    [](const ::testing::TestParamInfo<TCaso> &Info) { return std::string(Info.param.Nome); });

struct TCasoRodape {
  E Etapa;
  bool Logo;
  bool Anterior;
  bool Proximo;
  bool ProximoSegueView;
};

TEST(Assistente, RodapePorEtapa) {
  // Columns: logo, Anterior and Próximo visibility, and whether Próximo follows the view's state;
  // only the conclusion hides both buttons.
  const TCasoRodape Casos[] = {
      {E::eiInicial, true, false, true, true},
      {E::eiEtapa1_Servidores, false, true, true, true},
      {E::eiEtapa2_SelUsuario, false, true, true, false}, // keeps Próximo as the view set it
      {E::eiEtapa3_Autenticacao, false, true, true, true},
      {E::eiEtapa4_InformacoesAdicionais, false, true, true, true},
      {E::eiEtapa5_Configuracao, false, true, true, true},
      {E::eiEtapa6_Feedback, false, false, false, true},
  };
  for (const TCasoRodape &C : Casos) {
    // Traces the step's integer value so a failing row can be told apart.
    SCOPED_TRACE(int(C.Etapa));
    EXPECT_EQ(TAssistente::LogoVisivel(C.Etapa), C.Logo);
    EXPECT_EQ(TAssistente::AnteriorVisivel(C.Etapa), C.Anterior);
    EXPECT_EQ(TAssistente::ProximoVisivel(C.Etapa), C.Proximo);
    EXPECT_EQ(TAssistente::ProximoSegueView(C.Etapa), C.ProximoSegueView);
  }
}

TEST(Assistente, ComecaNoInicioSemDados) {
  TAssistente A;
  // A fresh model equals default-constructed data.
  EXPECT_EQ(A.Dados(), TDadosAssistente());
  EXPECT_EQ(A.Etapa(), E::eiInicial);
  EXPECT_TRUE(A.Sessao().Local().Vazio());
}

TEST(Assistente, PercursoInteiroAvisaCadaEtapa) {
  TAssistente A;
  QSignalSpy Etapas(&A, &TAssistente::EtapaAlterada);
  // Six moves reach eiEtapa6_Feedback; the seventh stays there but still emits EtapaAlterada. That
  // gives seven signals with the last two equal.
  for (int I = 0; I < 7; ++I)
    A.Avancar(A.Etapa(), DaView());
  ASSERT_EQ(Etapas.count(), 7);
  QList<E> Vistas;
  for (const QList<QVariant> &Argumentos : Etapas)
    Vistas << Argumentos.at(0).value<E>();
  EXPECT_EQ(Vistas, QList<E>({E::eiEtapa1_Servidores, E::eiEtapa2_SelUsuario, E::eiEtapa3_Autenticacao,
                              E::eiEtapa4_InformacoesAdicionais, E::eiEtapa5_Configuracao,
                              E::eiEtapa6_Feedback, E::eiEtapa6_Feedback}));
  // After the whole path, the session holds what DaView handed over at each step that takes data.
  EXPECT_EQ(A.Sessao().Servidor(), ServidorNaTela());
  EXPECT_EQ(A.Sessao().Usuario().ID, 7);
  EXPECT_EQ(A.Sessao().Local(), TLocalInstalacao(QStringLiteral("D:\\")));
}
} // namespace
