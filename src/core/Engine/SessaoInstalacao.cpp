/*
 * Carries out the steps of one installation session and turns each outcome into a value instead of
 * an exception. The server steps are static and take everything as arguments. Identificar,
 * Parametros and Planejar read the server, user and options already stored in the session.
 * SemLancar wraps each step that can throw, so a failure arrives as TResultadoSessao::Falhou
 * holding whatever was known before it. Executar and Iniciar run only from the parameters inside
 * the plan they are given.
 */
#include "Engine/SessaoInstalacao.h"

#include "Engine/ExecucaoEmTarefas.h"
#include "Engine/Instalacao.h"
#include "Formatos/Crypt.h"
#include "Helper/Configuracao.h"
#include "KapBuildSettings.h"
#include "Lib/ULoginConfigSistemaHelper.h"
#include "Service/Autenticacao.h"
#include "Service/ConnectionParam.h"
#include "Service/Database.h"
#include "Service/Server.h"
#include "Textos/MensagensConexao.h"

namespace {

// The system's own pair, as opposed to one the tags (or the command line's variable or
// input) gave: a refusal of the latter must not be blamed on the former.
bool CredenciaisPadrao(const TConexaoServidor &C) {
  // True only when both the user and the password equal the built-in defaults; any other pair
  // counts as given by the user.
  return C.Usuario == QString::fromUtf8(KapBuildSettings::DatabaseUsuarioPadrao) && C.Senha == SenhaPadrao();
}

// Movimento's answer, or its error as the answer (with Valor, what is known without it).
template <typename T, typename F> TResultadoSessao<T> SemLancar(F Movimento, const T &Valor = T()) {
  // Catches every exception, not only std::exception, and keeps it as an exception_ptr next to the
  // fallback Valor.
  try {
    return Movimento();
  } catch (...) {
    return TResultadoSessao<T>::Falhou(std::current_exception(), Valor);
  }
}

} // namespace

// The credentials come from TConfiguracao, so they may not be the built-in pair; CredenciaisPadrao
// decides which message a refusal gets.
TConexaoServidor TSessaoInstalacao::Conectar(const TEnderecoServidor &Endereco) {
  TConexaoServidor C;
  C.Usuario = TConfiguracao::DatabaseUsuario();
  C.Senha = TConfiguracao::DatabaseSenha();
  qint32 Codigo = 0;
  QString Mensagem;
  C.Conectou = TDatabase::TryConnection(
      TConnectionParam::Get(Endereco, QStringLiteral("atualizador"), C.Usuario, C.Senha), Codigo, Mensagem);
  if (!C.Conectou) {
    // On success LoginRecusado stays false and Falha stays empty.
    C.LoginRecusado = TDatabase::IsAutenticationError(Codigo);
    // A tag-supplied user that is refused gets CredenciaisInformadasRecusadas; a refused default
    // pair, or any other failure, gets the text built from the server's code and message.
    C.Falha = C.LoginRecusado && !CredenciaisPadrao(C) ? TMensagensConexao::CredenciaisInformadasRecusadas
                                                       : TMensagensConexao::Falha(Codigo, Mensagem);
  }
  return C;
}

// Any exception from listing or sorting becomes Falhou with an empty list.
TResultadoSessao<TServidores> TSessaoInstalacao::ListarBancos(const TEnderecoServidor &Endereco,
                                                              const QString &Usuario, const QString &Senha) {
  return SemLancar<TServidores>([&] {
    // Passing Endereco.Texto() is what makes each record's IP the address exactly as typed.
    TServidores Bancos = ServerService::GetAllIp(Endereco.Texto(), Usuario, Senha);
    ServerService::Sort(Bancos);
    return TResultadoSessao<TServidores>::Aceito(Bancos);
  });
}

TResultadoSessao<TServidor> TSessaoInstalacao::EscolherBanco(const TServidores &Bancos, const QString &Nome,
                                                             const TEnderecoServidor &Endereco) {
  // A linear scan where the first case-insensitive match wins, so "LOJA1" finds "loja1"; nothing
  // here throws, so SemLancar is not needed.
  for (const TServidor &S : Bancos)
    if (S.Database.compare(Nome, Qt::CaseInsensitive) == 0)
      return TResultadoSessao<TServidor>::Aceito(S);
  // Refused as an error, not a warning, naming both the database and the address.
  return TResultadoSessao<TServidor>::Recusado(
      QStringLiteral("O banco de dados \"%1\" não é um banco de loja do servidor \"%2\".")
          .arg(Nome, Endereco.Texto()),
      TTipoRecusa::Erro);
}

TResultadoSessao<TServidor> TSessaoInstalacao::ValidarServidor(const TServidor &Servidor) {
  return SemLancar<TServidor>(
      [&] {
        // An empty reason means the server is usable; if the check throws, the result still
        // carries Servidor.
        const QString Motivo = ServerService::MotivoInvalido(Servidor);
        if (!Motivo.isEmpty())
          return TResultadoSessao<TServidor>::Recusado(Motivo, TTipoRecusa::Aviso, Servidor);
        return TResultadoSessao<TServidor>::Aceito(Servidor);
      },
      Servidor);
}

TResultadoSessao<TIdentificado> TSessaoInstalacao::Identificar(const TIdentificacao &Identificacao) const {
  using R = TResultadoSessao<TIdentificado>;
  // The fallback for an exception keeps the tax number and date from the input and an empty user.
  const TIdentificado Antes{TUsuario(), Identificacao.CNPJ, Identificacao.DataServidor};
  return SemLancar<TIdentificado>(
      [&] {
        TIdentificado Achado = Antes;
        if (Identificacao.SenhaDoDia) {
          // Overwrites the tax number and date with the ones read from the chosen server; the
          // password is trimmed before it is checked against them.
          AutenticacaoService::RecuperarCNPJData(FServidor, Achado.CNPJ, Achado.DataServidor);
          if (!TLoginConfigSistemaHelper::IsSenhaDoDia(Achado.CNPJ, Achado.DataServidor,
                                                       Identificacao.Senha.trimmed()))
            return R::Recusado(AutenticacaoService::MensagemSenhaDoDiaInvalida, TTipoRecusa::Informacao,
                               Achado);
          return R::Aceito(Achado);
        }
        // Zero stands for no usable code and is refused before the user table is queried.
        const qint32 Codigo = AutenticacaoService::CodigoUsuario(Identificacao.Codigo);
        if (Codigo == 0)
          return R::Recusado(AutenticacaoService::MensagemInformeUsuario, TTipoRecusa::Informacao, Achado);
        // On success Achado.Usuario is filled in; this password is passed as given, without
        // trimming.
        if (!AutenticacaoService::ValidarUsuario(FServidor, Codigo, Identificacao.Senha, Achado.Usuario))
          return R::Recusado(AutenticacaoService::MensagemUsuarioInvalido, TTipoRecusa::Informacao, Achado);
        return R::Aceito(Achado);
      },
      Antes);
}

TParametrosInstalacao TSessaoInstalacao::Parametros() const {
  TParametrosInstalacao P;
  P.Servidor = FServidor;
  P.Usuario = FUsuario;
  P.Atalhos = FAtalhos;
  P.Local = FLocal.Raiz();
  // An empty FDesktop lets PastaDesktop pick the user's desktop.
  P.Desktop = TParametrosInstalacao::PastaDesktop(FDesktop);
  return P;
}

TResultadoSessao<TPlanoInstalacao> TSessaoInstalacao::Planejar() const {
  using R = TResultadoSessao<TPlanoInstalacao>;
  // Built outside the lambda, so a refusal or an exception from Ler still returns the parameters
  // with no package.
  const TPlanoInstalacao SemPacote{Parametros(), std::nullopt};
  return SemLancar<TPlanoInstalacao>(
      [&] {
        TPlanoInstalacao Plano = SemPacote;
        Plano.Pacote = TPacotePlanejado::Ler(FServidor);
        // An empty optional means the server has no package released.
        if (!Plano.Pacote)
          return R::Recusado(ServerService::MensagemSemPacote, TTipoRecusa::Aviso, Plano);
        return R::Aceito(Plano);
      },
      SemPacote);
}

std::unique_ptr<TInstalacao> TSessaoInstalacao::Executar(const TPlanoInstalacao &Plano,
                                                         IObservadorInstalacao &Observador) {
  // Runs to the end on the caller's thread; Observador is passed by reference to TInstalacao.
  auto Instalacao = std::make_unique<TInstalacao>(Plano.Parametros, Observador);
  Instalacao->ExecutarTudo();
  return Instalacao;
}

std::shared_ptr<TExecucaoEmTarefas>
TSessaoInstalacao::Iniciar(const TPlanoInstalacao &Plano, std::shared_ptr<IObservadorInstalacao> Observador) {
  // The shared observer goes to the task, so the task can keep it alive while it runs on its
  // worker.
  return TExecucaoEmTarefas::Iniciar(Plano.Parametros, std::move(Observador));
}
