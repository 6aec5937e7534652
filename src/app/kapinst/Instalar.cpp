// kapinst instalar: an unattended installation, the same as the wizard's from the
// manual server step to the conclusion. The typed password comes from KAP_SENHA or
// from the first line of standard input, never from the command line.
#include "Comandos.h"
#include "Comum/Saida.h"
#include "ObservadorConsole.h"

#include "Engine/Instalacao.h"
#include "Exceptions.h"
#include "Helper/Configuracao.h"
#include "Helper/Instalador.h"
#include "Helper/MensagensConexao.h"
#include "Lib/ULoginConfigSistemaHelper.h"
#include "Platform.h"
#include "Service/Autenticacao.h"
#include "Service/Database.h"
#include "Service/Server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <iostream>
#include <optional>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

struct TOpcoesInstalar {
  QString Servidor;
  QString Banco;
  QString Local;
  std::optional<QString> Usuario;
  bool SenhaDoDia = false;
  std::optional<QString> AreaDeTrabalho;
};

// The server, the connection or the identification refused the installation.
struct ERecusa {
  QString Mensagem;
};

QString Valor(const QStringList &Argumentos, qsizetype &I, const QString &Opcao) {
  const QString &A = Argumentos.at(I);
  if (A.startsWith(Opcao + QLatin1Char('=')))
    return A.mid(Opcao.size() + 1);
  if (++I >= Argumentos.size())
    throw EUsoIncorreto{QStringLiteral("falta o valor de ") + Opcao};
  return Argumentos.at(I);
}

bool EhOpcao(const QString &A, const QString &Opcao) {
  return A == Opcao || A.startsWith(Opcao + QLatin1Char('='));
}

TOpcoesInstalar LerOpcoes(const QStringList &Argumentos) {
  TOpcoesInstalar O;
  for (qsizetype I = 0; I < Argumentos.size(); ++I) {
    const QString &A = Argumentos.at(I);
    if (EhOpcao(A, QStringLiteral("--servidor")))
      O.Servidor = Valor(Argumentos, I, QStringLiteral("--servidor"));
    else if (EhOpcao(A, QStringLiteral("--banco")))
      O.Banco = Valor(Argumentos, I, QStringLiteral("--banco"));
    else if (EhOpcao(A, QStringLiteral("--local")))
      O.Local = Valor(Argumentos, I, QStringLiteral("--local"));
    else if (EhOpcao(A, QStringLiteral("--usuario")))
      O.Usuario = Valor(Argumentos, I, QStringLiteral("--usuario"));
    else if (EhOpcao(A, QStringLiteral("--area-de-trabalho")))
      O.AreaDeTrabalho = Valor(Argumentos, I, QStringLiteral("--area-de-trabalho"));
    else if (A == QLatin1String("--senha-do-dia"))
      O.SenhaDoDia = true;
    else
      throw EUsoIncorreto{QStringLiteral("argumento desconhecido: ") + A};
  }
  if (O.Servidor.trimmed().isEmpty() || O.Banco.trimmed().isEmpty() || O.Local.trimmed().isEmpty())
    throw EUsoIncorreto{QStringLiteral("informe --servidor, --banco e --local")};
  if (O.Usuario.has_value() == O.SenhaDoDia)
    throw EUsoIncorreto{QStringLiteral("informe --usuario CODIGO ou --senha-do-dia")};
  return O;
}

// Turns the terminal's echo off while it lives, so a typed password is not shown.
class TSemEco {
public:
  TSemEco() {
#ifdef Q_OS_UNIX
    FAtivo = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &FAntes) == 0;
    if (!FAtivo)
      return;
    termios Novo = FAntes;
    Novo.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &Novo);
#endif
  }
  ~TSemEco() {
#ifdef Q_OS_UNIX
    if (FAtivo) {
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &FAntes);
      std::cerr << std::endl; // the Enter the terminal did not show
    }
#endif
  }
  TSemEco(const TSemEco &) = delete;
  TSemEco &operator=(const TSemEco &) = delete;
  bool Ativo() const { return FAtivo; }

private:
  bool FAtivo = false;
#ifdef Q_OS_UNIX
  termios FAntes{};
#endif
};

// The variable is removed once read: the programs started later (Wine and the
// processes it leaves running) must not inherit the password.
QString LerSenha() {
  if (qEnvironmentVariableIsSet("KAP_SENHA")) {
    const QString Senha = qEnvironmentVariable("KAP_SENHA");
    qunsetenv("KAP_SENHA");
    return Senha;
  }
  std::string Linha;
  {
    TSemEco SemEco;
    if (SemEco.Ativo())
      std::cerr << "Senha: " << std::flush;
    std::getline(std::cin, Linha);
  }
  if (!Linha.empty() && Linha.back() == '\r')
    Linha.pop_back();
  return QString::fromStdString(Linha);
}

QString ComSeparador(const QString &Pasta) {
  const QChar Separador = QLatin1Char(Platform::Get().PathSeparator());
  return Pasta.endsWith(Separador) ? Pasta : Pasta + Separador;
}

// Like the manual server step, with the default credentials; a refused login is an
// error here, since there is nobody to type others.
TServidor EscolherServidor(const TOpcoesInstalar &O) {
  const QString Usuario = TConfiguracao::DatabaseUsuario();
  const QString Senha = TConfiguracao::DatabaseSenha();
  qint32 Codigo = 0;
  QString Mensagem;
  if (!TDatabase::TryConnection(
          TConnectionParam::Get(O.Servidor, QStringLiteral("atualizador"), Usuario, Senha), Codigo, Mensagem))
    throw ERecusa{TMensagensConexao::Falha(Codigo, Mensagem)};
  for (const TServidor &S : ServerService::GetAllIp(O.Servidor, Usuario, Senha)) {
    if (S.Database.compare(O.Banco, Qt::CaseInsensitive) == 0) {
      if (!ServerService::ServidorValido(S))
        throw ERecusa{QString()}; // the check has shown its own warning
      return S;
    }
  }
  throw ERecusa{QStringLiteral("O banco de dados \"%1\" não é um banco de loja do servidor \"%2\".")
                    .arg(O.Banco, O.Servidor)};
}

// Like the authentication step.
TUsuario Identificar(const TServidor &Servidor, const TOpcoesInstalar &O, const QString &Senha) {
  TUsuario Usuario;
  if (O.SenhaDoDia) {
    QString CNPJ;
    QDateTime Data = QDateTime::currentDateTime();
    AutenticacaoService::RecuperarCNPJData(Servidor, CNPJ, Data);
    if (!TLoginConfigSistemaHelper::IsSenhaDoDia(CNPJ, Data, Senha.trimmed()))
      throw ERecusa{AutenticacaoService::MensagemSenhaDoDiaInvalida};
    return Usuario;
  }
  const qint32 Codigo = AutenticacaoService::CodigoUsuario(*O.Usuario);
  if (Codigo == 0)
    throw ERecusa{AutenticacaoService::MensagemInformeUsuario};
  if (!AutenticacaoService::ValidarUsuario(Servidor, Codigo, Senha, Usuario))
    throw ERecusa{AutenticacaoService::MensagemUsuarioInvalido};
  return Usuario;
}

TParametrosInstalacao Preparar(const TOpcoesInstalar &O) {
  const QString Senha = LerSenha();
  TParametrosInstalacao P;
  P.Servidor = EscolherServidor(O);
  P.Usuario = Identificar(P.Servidor, O, Senha);
  P.Atalhos = TAtalhos::Todos();
  P.Local = ComSeparador(QFileInfo(O.Local).absoluteFilePath());
  QDir().mkpath(P.Local);
  P.Desktop =
      O.AreaDeTrabalho ? ComSeparador(QFileInfo(*O.AreaDeTrabalho).absoluteFilePath()) : GetDesktopPath();
  return P;
}

} // namespace

int Instalar(const QStringList &Argumentos) {
  const TOpcoesInstalar Opcoes = LerOpcoes(Argumentos);
  TParametrosInstalacao Parametros;
  try {
    Parametros = Preparar(Opcoes);
  } catch (const ERecusa &E) {
    if (!E.Mensagem.isEmpty())
      ImprimirErro(E.Mensagem);
    return 3;
  } catch (const std::exception &E) {
    ImprimirErro(ExceptionMessage(E));
    return 3;
  }
  QElapsedTimer Relogio;
  Relogio.start();
  TObservadorConsole Observador(ErroEhTerminal());
  TInstalacao Instalacao(Parametros, Observador);
  Instalacao.ExecutarTudo();
  for (const TerroInstalacao &Erro : Instalacao.Erros())
    ImprimirErro(TObservadorConsole::Falha(Erro));
  Imprimir(TObservadorConsole::Resumo(Instalacao, Relogio.elapsed(), false));
  return Instalacao.Erros().isEmpty() ? 0 : 1;
}
