// kapinst instalar: an unattended installation, the same as the wizard's from the
// manual server step to the conclusion, through the same session (TSessaoInstalacao).
// The typed password comes from KAP_SENHA or from the first line of standard input,
// never from the command line.
#include "Comandos.h"
#include "Comum/Saida.h"
#include "Helper/Caminhos.h"
#include "ObservadorConsole.h"

#include "Engine/Instalacao.h"
#include "Engine/SessaoInstalacao.h"
#include "Exceptions.h"
#include "Helper/Configuracao.h"
#include "Helper/Instalador.h"
#include "Interrupcao.h"
#include "Platform.h"
#include "Service/Autenticacao.h"
#include "Service/Messages.h"
#include "Textos/MensagensConexao.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <iostream>
#include <optional>
#include <string>

namespace {

struct TOpcoesInstalar {
  TEnderecoServidor Servidor;
  QString Banco;
  QString Local;
  std::optional<QString> Usuario;
  bool SenhaDoDia = false;
  std::optional<QString> AreaDeTrabalho;
};

// The server, the connection or the identification refused the installation. Mostrar
// says why: a diagnostic line, or a warning as the wizard shows it (the checks of the
// chosen server).
struct ERecusa {
  QString Mensagem;
  void (*Mostrar)(const QString &) = &ImprimirDiagnostico;
};

QString Obrigatorio(const TArgumentos &Argumentos, const char *Opcao) {
  const QString Valor = Argumentos.Valor(Opcao).value_or(QString());
  if (Valor.trimmed().isEmpty())
    throw EUsoIncorreto{QStringLiteral("o valor de --%1 não pode ser vazio").arg(QLatin1String(Opcao))};
  return Valor;
}

// A user code is a number, as the authentication step reads it; anything else is a
// mistake in the command, not a refusal by the server.
std::optional<QString> CodigoDeUsuario(const TArgumentos &Argumentos) {
  const std::optional<QString> Usuario = Argumentos.Valor("usuario");
  if (Usuario && AutenticacaoService::CodigoUsuario(*Usuario) == 0)
    throw EUsoIncorreto{
        QStringLiteral("o valor de --usuario deve ser o código numérico de um usuário do sistema: %1")
            .arg(*Usuario)};
  return Usuario;
}

// The shortcuts need the folder: one missing would only show up as a failure per
// shortcut at the end of the run.
std::optional<QString> AreaDeTrabalho(const TArgumentos &Argumentos) {
  const std::optional<QString> Pasta = Argumentos.Valor("area-de-trabalho");
  if (Pasta && !QFileInfo(*Pasta).isDir())
    throw EUsoIncorreto{QStringLiteral("a pasta de --area-de-trabalho não existe: %1").arg(*Pasta)};
  return Pasta;
}

// A text that cannot be an address is a mistake in the command, said before any name
// is looked up (a host such as "h:abc" would otherwise cost a lookup that cannot succeed).
TEnderecoServidor Endereco(const QString &Texto) {
  QString Motivo;
  const std::optional<TEnderecoServidor> Lido = TEnderecoServidor::TentarLer(Texto, Motivo);
  if (!Lido)
    throw EUsoIncorreto{QStringLiteral("o endereço de --servidor não é válido (%1): %2").arg(Motivo, Texto)};
  return *Lido;
}

TOpcoesInstalar LerOpcoes(const TArgumentos &Argumentos) {
  TOpcoesInstalar O;
  O.Servidor = Endereco(Obrigatorio(Argumentos, "servidor"));
  O.Banco = Obrigatorio(Argumentos, "banco");
  O.Local = Obrigatorio(Argumentos, "local");
  O.Usuario = CodigoDeUsuario(Argumentos);
  O.SenhaDoDia = Argumentos.Tem("senha-do-dia");
  O.AreaDeTrabalho = AreaDeTrabalho(Argumentos);
  return O;
}

// Turns the terminal's echo off while it lives, so a typed password is not shown.
class TSemEco {
public:
  TSemEco() : FAtivo(Platform::Get().HideInputEcho()) {}
  ~TSemEco() {
    if (FAtivo) {
      Platform::Get().RestoreInputEcho();
      std::cerr << std::endl; // the Enter the terminal did not show
    }
  }
  TSemEco(const TSemEco &) = delete;
  TSemEco &operator=(const TSemEco &) = delete;
  bool Ativo() const { return FAtivo; }

private:
  const bool FAtivo;
};

} // namespace

std::optional<QString> LerLinhaSecreta(const char *Pergunta) {
  std::string Linha;
  bool Lida = false;
  {
    TSemEco SemEco;
    if (SemEco.Ativo())
      std::cerr << Pergunta << std::flush;
    Lida = bool(std::getline(std::cin, Linha));
  }
  if (!Lida)
    return std::nullopt;
  if (!Linha.empty() && Linha.back() == '\r')
    Linha.pop_back();
  return QString::fromStdString(Linha);
}

void LerSenhaDoBanco(const TArgumentos &Argumentos) {
  if (Argumentos.Tem(OpcaoSenhaDoBanco.Nome))
    TConfiguracao::DefinirDatabaseSenha(LerLinhaSecreta("Senha do banco de dados: ").value_or(QString()));
  // The wizard falls back to the default password without a word; here nobody would
  // learn why the server then refuses the login.
  if (!TConfiguracao::DatabaseSenhaDecifravel())
    throw EUsoIncorreto{
        QStringLiteral("a tag <DatabaseSenha> não pôde ser decifrada: ela deve ter o texto "
                       "cifrado da senha (dígitos hexadecimais, como o kapsuporte cifrar dá)")};
}

namespace {

// The variable is removed once read: the programs started later (Wine and the
// processes it leaves running) must not inherit the password. No password at all
// (neither the variable nor a line on the input), or a blank password of the day, is a
// mistake in how the command was run, said before any connection; an empty user's
// password is one the wizard takes too (a user may have none).
QString LerSenha(bool SenhaDoDia) {
  std::optional<QString> Senha;
  if (qEnvironmentVariableIsSet("KAP_SENHA")) {
    Senha = qEnvironmentVariable("KAP_SENHA");
    qunsetenv("KAP_SENHA");
  } else {
    Senha = LerLinhaSecreta(SenhaDoDia ? "Senha do dia: " : "Senha: ");
  }
  if (!Senha || !AutenticacaoService::SenhaInformada(SenhaDoDia, *Senha))
    throw EUsoIncorreto{QStringLiteral("falta a %1: dê-a na variável KAP_SENHA ou na primeira linha da "
                                       "entrada padrão")
                            .arg(SenhaDoDia ? QStringLiteral("senha do dia") : QStringLiteral("senha"))};
  return *Senha;
}

// A move's answer, or the end of the command: its error raised, its refusal said as the
// wizard presents it (a warning stays a warning, the rest is a diagnostic line).
template <typename T> const T &Aceito(const TResultadoSessao<T> &Resultado) {
  Resultado.LancarErro();
  if (Resultado.Recusado())
    throw ERecusa{Resultado.Mensagem(),
                  Resultado.Tipo() == TTipoRecusa::Aviso ? &Messages::Warning : &ImprimirDiagnostico};
  return Resultado.Valor();
}

// The wizard's moves, in its order, through the same session: the server as the manual
// server step chooses it (with the default credentials; a refused login is a refusal
// here, since there is nobody to type others), the person as the authentication step
// identifies them, the options as the options step sets them, then the plan.
TPlanoInstalacao Planejar(const TOpcoesInstalar &O) {
  const QString Senha = LerSenha(O.SenhaDoDia);
  TSessaoInstalacao Sessao;
  const TConexaoServidor Conexao = TSessaoInstalacao::Conectar(O.Servidor);
  if (!Conexao.Conectou)
    throw ERecusa{Conexao.Falha};
  const TServidores Bancos =
      Aceito(TSessaoInstalacao::ListarBancos(O.Servidor, Conexao.Usuario, Conexao.Senha));
  const TServidor Banco = Aceito(TSessaoInstalacao::EscolherBanco(Bancos, O.Banco, O.Servidor));
  Sessao.DefinirServidor(Aceito(TSessaoInstalacao::ValidarServidor(Banco)));

  TIdentificacao Identificacao;
  Identificacao.SenhaDoDia = O.SenhaDoDia;
  Identificacao.Codigo = O.Usuario.value_or(QString()); // checked by LerOpcoes
  Identificacao.Senha = Senha;
  Sessao.DefinirUsuario(Aceito(Sessao.Identificar(Identificacao)).Usuario);

  Sessao.DefinirAtalhos(TAtalhos::Todos());
  Sessao.DefinirLocal(TLocalInstalacao::DaRaiz(PastaAbsoluta(O.Local)));
  Sessao.DefinirDesktop(O.AreaDeTrabalho);
  const TPlanoInstalacao Plano = Aceito(Sessao.Planejar());
  // A root that cannot be made is a refusal with its reason: nothing would be installed.
  TLocalInstalacao::CriarRaiz(Plano.Parametros.Local, true);
  return Plano;
}

int Instalar(const TArgumentos &Argumentos) {
  const TOpcoesInstalar Opcoes = LerOpcoes(Argumentos);
  LerSenhaDoBanco(Argumentos); // before the user's password, which may follow it on the input
  TPlanoInstalacao Plano;
  try {
    Plano = Planejar(Opcoes);
  } catch (const ERecusa &E) {
    E.Mostrar(E.Mensagem);
    return 3;
  } catch (const EDAError &E) {
    ImprimirDiagnostico(TMensagensConexao::Erro(E));
    return 3;
  } catch (const std::exception &E) {
    ImprimirDiagnostico(ExceptionMessage(E));
    return 3;
  }
  // Ctrl+C or a stop request lets the run remove its temporary files before the end;
  // it is acknowledged at once, since the run may take a moment to reach its next check.
  const bool Terminal = ErroEhTerminal();
  Platform::Interrupcao::Instalar(
      {(Terminal ? TObservadorConsole::TextoInterrompendo
                 : QStringLiteral("kapinst: ") + TObservadorConsole::TextoInterrompendo)
           .toStdString(),
       QStringLiteral("kapinst: interrompido de novo: o programa para agora, sem remover os arquivos "
                      "temporários da instalação")
           .toStdString()});
  QElapsedTimer Relogio;
  Relogio.start();
  TObservadorConsole Observador(Terminal);
  const std::unique_ptr<TInstalacao> Executada = TSessaoInstalacao::Executar(Plano, Observador);
  const TInstalacao &Instalacao = *Executada;
  for (const TerroInstalacao &Erro : Instalacao.Erros())
    for (const QString &Linha : TObservadorConsole::Falha(Erro))
      ImprimirDiagnostico(Linha);
  Imprimir(TObservadorConsole::Resumo(Instalacao, Relogio.elapsed()));
  if (Instalacao.Interrompida())
    return 128 + Platform::Interrupcao::Sinal();
  // Refused like the other refusals when nothing was installed (the terminal folder in
  // use by another run, or not made): status 1 says that something was.
  if (TObservadorConsole::NadaInstalado(Instalacao))
    return 3;
  return Instalacao.Erros().isEmpty() ? 0 : 1;
}

const TOpcao Opcoes[] = {
    {"servidor", "HOST[:PORTA]",
     "o servidor do banco de dados, como no passo manual do assistente (a porta de 1 a 65535; sem ela, 3306)",
     true},
    {"banco", "BANCO", "o banco de dados da loja nesse servidor", true},
    {"local", "RAIZ", "a pasta sob a qual fica a pasta do terminal (SistemaKAP_ret ou SistemaKAP_esc)", true},
    {"usuario", "CODIGO", "o código de um usuário do sistema, com a senha dele", true, 1},
    {"senha-do-dia", nullptr, "identifica o suporte pela senha do dia da filial", true, 1},
    {"area-de-trabalho", "PASTA",
     "onde ficam os atalhos (por padrão <DesktopUsuario> ou a área de trabalho)"},
    OpcaoSenhaDoBanco,
};

const TStatus Status[] = {
    {0, "instalado sem falhas"},
    {1, "instalado com falhas, listadas na saída de erro (uma por linha, \"Título: Descrição\")"},
    {3, "nada instalado: recusado pela conexão, banco, pacote, identificação, pelo local que não pôde "
        "ser criado ou pela pasta do terminal em uso por outra instalação (o motivo na saída de erro)"},
    {130,
     "interrompido por SIGINT (Ctrl+C): a etapa em curso parou e os arquivos temporários foram removidos; "
     "um segundo Ctrl+C encerra o programa na hora, sem removê-los"},
    {143, "interrompido por SIGTERM: a etapa em curso parou e os arquivos temporários foram removidos"},
};

} // namespace

const TComando &ComandoInstalar() {
  static const TComando Comando{
      "instalar",
      "instala o terminal sem perguntas, como o assistente do passo do servidor à conclusão",
      Opcoes,
      {},
      Status,
      QStringLiteral(
          "A senha do usuário (ou a senha do dia) vem da variável KAP_SENHA ou da primeira linha da\n"
          "entrada padrão (a linha seguinte à senha do banco, com --senha-do-banco-na-entrada),\n"
          "nunca da linha de comando; num terminal ela é pedida sem eco.\n\n") +
          TextoSenhaDoBanco + QStringLiteral("\n\n") + TextoTags,
      Instalar};
  return Comando;
}
