#include "Engine/Instalacao.h"

#include "Engine/AtalhosDesktop.h"
#include "Engine/FalhasInstalacao.h"
#include "Engine/NomesInstalacao.h"
#include "Engine/PacoteAtualizador.h"
#include "Engine/PontoDeTeste.h"
#include "Exceptions.h"
#include "Helper/Caminhos.h"
#include "Interrupcao.h"
#include "KapBuildSettings.h"
#include "Platform.h"
#include "Service/ConfFiles.h"
#include "Service/Database.h"
#include "Service/Network.h"
#include "Types/InstallLog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

template <typename F> auto ComoEInOut(F Acao) {
  try {
    return Acao();
  } catch (const Platform::EArquivo &E) {
    throw EInOutError(QString::fromUtf8(E.what()));
  }
}

QString Flags(const TAtalhos &Atalhos) {
  QString Texto;
  if (Atalhos.Contains(TTipoTerminal::ttBalcao))
    Texto += QLatin1Char('B');
  if (Atalhos.Contains(TTipoTerminal::ttCaixa))
    Texto += QLatin1Char('C');
  if (Atalhos.Contains(TTipoTerminal::ttRetaguarda))
    Texto += QLatin1Char('R');
  return Texto;
}

QString Computador() {
  const QString Endereco = NetworkService::GetIPAddress();
  if (Endereco.compare(QLatin1String("127.0.0.1"), Qt::CaseInsensitive) == 0)
    return NetworkService::GetComputerName();
  return Endereco;
}

} // namespace

TInstalacao::TInstalacao(const TParametrosInstalacao &Parametros, IObservadorInstalacao &Observador)
    : FParametros(Parametros), FObservador(Observador),
      FCancelamento(TCancelToken::Create(Platform::Interrupcao::Cancelamento())) {}

void TInstalacao::SetStatus(const QString &Texto) { FObservador.SetStatus(Texto); }

void TInstalacao::AdicionarErro(const TerroInstalacao &Erro) {
  FErros << Erro;
  FObservador.AdicionarErro(Erro);
}

// A run interrupted by the user ends where it is: what it made temporarily is gone
// (removed on the way out of the sub-step), the rest of the run is not done.
TSubEtapa TInstalacao::Interromper() {
  if (!FInterrompida) {
    FInterrompida = true;
    AdicionarErro(TFalhasInstalacao::Interrompida(FPacoteColocado));
  }
  SetStatus(QString());
  FPastaTerminal.reset();
  return TSubEtapa::Fim;
}

TSubEtapa TInstalacao::Executar(TSubEtapa SubEtapa) {
  TSubEtapa Proxima = TSubEtapa::Fim;
  try {
    if (FCancelamento->GetCanceled())
      return Interromper();
    switch (SubEtapa) {
    case TSubEtapa::CriarDiretorios:
      Proxima = CriarDiretorios();
      break;
    case TSubEtapa::CopiarArquivos:
      Proxima = CopiarArquivos();
      break;
    case TSubEtapa::RegistrarDLLs:
      Proxima = RegistrarDLLs();
      break;
    case TSubEtapa::CriarAtalhos:
      Proxima = CriarAtalhos();
      break;
    case TSubEtapa::Fim:
      break;
    }
    if (Proxima == TSubEtapa::Fim)
      FPastaTerminal.reset(); // the next run may take the folder
    return Proxima;
  } catch (const EOperationCanceled &) {
    return Interromper();
  } catch (const std::exception &E) {
    // The sub-steps guard their own work; this keeps a run going whatever happens,
    // even when the observer is what failed: then it is not called again here (the
    // entry is still listed).
    const TerroInstalacao Erro = TFalhasInstalacao::Inesperada(ExceptionMessage(E));
    FErros << Erro;
    try {
      FObservador.AdicionarErro(Erro);
      FObservador.SetStatus(QString());
    } catch (...) {
    }
    return SubEtapa == TSubEtapa::CriarAtalhos || SubEtapa == TSubEtapa::CriarDiretorios
               ? TSubEtapa::Fim
               : TSubEtapa(int(SubEtapa) + 1);
  }
  return TSubEtapa::Fim;
}

void TInstalacao::ExecutarTudo(TFimExecucao Fim) {
  TSubEtapa SubEtapa = TSubEtapa::CriarDiretorios;
  while (SubEtapa != TSubEtapa::Fim)
    SubEtapa = Executar(SubEtapa); // Fim once the token is cancelled (Interromper)
  FPastaTerminal.reset();          // the next run may take the folder
  if (Fim == TFimExecucao::SalvoParada && FCancelamento->GetCanceled())
    return;
  try {
    FObservador.FimExecucao();
  } catch (...) {
    // An observer that failed can be told nothing more; the run ends all the same.
  }
}

// The terminal folder under the root. A root that vanished since the options step
// is a failure too: without a terminal folder there is nothing to install into. The
// folder is held by its descriptor and locked for the whole run: a second run into the
// same folder is refused at once instead of mixing its files with this one's. A link
// planted where the folder belongs is refused. Once it is held, what a killed run left
// there is dealt with first (TPacoteAtualizador::Retomar); a final pass it cannot finish
// ends the run there, as a folder in use does.
TSubEtapa TInstalacao::CriarDiretorios() {
  SetStatus(QStringLiteral("Criando diretórios..."));
  bool SemPasta = true;
  try {
    const QString Local = FParametros.Local;
    if (!QFileInfo(Local).isDir())
      throw EInOutError(QStringLiteral("O local de instalação \"%1\" não existe.").arg(Local));
    const QString Nome = QFileInfo(FParametros.PastaTerminal()).fileName();
    const QString Dir = ComSeparadorFinal(FParametros.PastaTerminal());
    Platform::TDonoArquivo Dono = FParametros.Dono;
    Dono.Modo = 0755;
    Platform::TPastaSegura Pasta = ComoEInOut([&] {
      return Platform::TPastaSegura::Abrir(Local.toStdString()).Subpasta(Nome.toStdString(), &Dono);
    });
    if (!ComoEInOut([&] { return Pasta.Travar(); })) {
      FPastaOcupada = true;
      AdicionarErro(TFalhasInstalacao::PastaOcupada(Dir));
    } else {
      const TRetomadaDaPasta Retomada = TPacoteAtualizador::Retomar(Pasta, Dir, FParametros.Dono);
      if (Retomada.Aviso)
        AdicionarErro(*Retomada.Aviso);
      // A pass left pending holds the folder as a running run would: nothing goes in
      // before it is finished.
      FPastaOcupada = Retomada.Pendente;
      if (!Retomada.Pendente) {
        FPastaTerminal.emplace(std::move(Pasta));
        FDiretorios << Dir;
        SemPasta = false;
      }
    }
  } catch (const std::exception &E) {
    AdicionarErro(TFalhasInstalacao::CriarDiretorio(ExceptionMessage(E)));
  }
  SetStatus(QString());
  return SemPasta ? TSubEtapa::Fim : TSubEtapa::CopiarArquivos;
}

TSubEtapa TInstalacao::CopiarArquivos() {
  SetStatus(QStringLiteral("Copiando arquivos do sistema..."));
  try {
    CopiarPacote();
  } catch (const EOperationCanceled &) {
    return Interromper();
  } catch (const std::exception &E) {
    AdicionarErro(TFalhasInstalacao::CopiarArquivos(ExceptionMessage(E)));
  }
  // A request that came during the final pass, which is never stopped half-way.
  if (FCancelamento->GetCanceled())
    return Interromper();
  PontoDeTeste("configuracao");
  CreateConfFiles();
  EntregarAoUsuario();
  SetStatus(QString());
  return TSubEtapa::RegistrarDLLs;
}

// The terminal folders, with the package, version.upd and the configuration files,
// belong to the person who uses the terminal, also when the installation ran with
// someone else's rights; the files that hold the database password are theirs alone.
void TInstalacao::EntregarAoUsuario() {
  static const QStringList ComSenha = {QStringLiteral("connection.conf"), QStringLiteral("sistema_kap.ini"),
                                       QStringLiteral("conf_vemar.ini")};
  QStringList Falhas;
  for (const QString &Dir : FDiretorios) {
    for (const QString &Arquivo : ComSenha)
      if (QFileInfo::exists(Dir + Arquivo) && !Platform::Get().HandOver((Dir + Arquivo).toStdString(), true))
        Falhas << Dir + Arquivo;
    if (!Platform::Get().HandOver(Dir.toStdString(), false))
      Falhas << Dir;
  }
  if (!Falhas.isEmpty())
    AdicionarErro(TFalhasInstalacao::ConfigurarTerminal(
        QStringLiteral("Não foi possível entregar ao usuário: %1").arg(Falhas.join(QStringLiteral(", ")))));
}

void TInstalacao::CopiarPacote() {
  TPacoteAtualizador Pacote(
      FParametros.Servidor, [this](const TerroInstalacao &Erro) { AdicionarErro(Erro); }, FParametros.Dono);
  TRelatorProgresso Progresso([this](const TProgressoInstalacao &P) { FObservador.Progresso(P); });
  Pacote.SetProgresso(&Progresso);
  Pacote.SetCancelamento(*FCancelamento);
  // The figures count also when a pass raises half-way.
  struct TContagem {
    TInstalacao &Instalacao;
    const TPacoteAtualizador &Pacote;
    ~TContagem() {
      Instalacao.FArquivosInstalados += Pacote.ArquivosInstalados();
      Instalacao.FBytesBaixados += Pacote.BytesBaixados();
      Instalacao.FPacoteColocado = Instalacao.FPacoteColocado || Pacote.PacoteColocado();
    }
  } Contagem{*this, Pacote};
  for (const QString &Dir : FDiretorios)
    Pacote.InstalarEm(Dir);
}

// The configuration files of every terminal folder, then the terminal's row.
void TInstalacao::CreateConfFiles() {
  try {
    TConfFiles Conf;
    if (Conf.MacAddress().isEmpty())
      AdicionarErro(TFalhasInstalacao::SemAdaptadorDeRede());
    Conf.SetServidor(FParametros.Servidor);
    Conf.SetUsuario(FParametros.Usuario);
    Conf.SetAtalhos(FParametros.Atalhos);
    // The password files get their final owner at once: the desktop user, who gets the
    // whole folder at the end of the sub-step.
    Conf.SetDono(FParametros.Dono.Uid ? FParametros.Dono : Platform::DonoDoUsuarioDesktop(0600));
    for (const QString &Dir : FDiretorios) {
      Conf.SetDir(Dir);
      Conf.CreateConfFiles();
    }
    Conf.InserirTerminal();
  } catch (const std::exception &E) {
    AdicionarErro(TFalhasInstalacao::ConfigurarTerminal(ExceptionMessage(E)));
  }
}

template <typename F> void TInstalacao::Grupo(F Acao, TerroInstalacao (*Falha)()) {
  bool Ok = false;
  try {
    Ok = Acao();
  } catch (const std::exception &) {
    Ok = false; // the entry of the group says what to do; the message is not part of it
  }
  if (!Ok)
    AdicionarErro(Falha());
}

template <typename F>
void TInstalacao::GrupoBiblioteca(F Acao, TerroInstalacao (*Falha)(const TFalhaBiblioteca &)) {
  std::optional<TFalhaBiblioteca> Ocorrida;
  try {
    Ocorrida = Acao();
  } catch (const std::exception &E) {
    Ocorrida = TFalhaBiblioteca::De(TFalhaBiblioteca::TCausa::Inesperada, QString());
    Ocorrida->Mensagem = ExceptionMessage(E);
  }
  if (Ocorrida)
    AdicionarErro(Falha(*Ocorrida));
}

TSubEtapa TInstalacao::RegistrarDLLs() {
  SetStatus(QStringLiteral("Registrando DLLs..."));
  const bool Registrar = PrepararPastasDoSistema() && Verificar32Bits();
  GrupoBiblioteca([&] { return RegistrarGrFinger(Registrar); }, &TFalhasInstalacao::GrFinger);
  GrupoBiblioteca([&] { return RegistrarMidas(Registrar); }, &TFalhasInstalacao::Midas);
  Grupo([this] { return InstalarFontes(); }, &TFalhasInstalacao::FonteOrator);
  Grupo([this] { return CriarAtalhoYoutube(); }, &TFalhasInstalacao::DicaTolv);
  try {
    SalvarLog();
  } catch (const std::exception &E) {
    AdicionarErro(TFalhasInstalacao::SalvarLog(ExceptionMessage(E)));
  }
  SetStatus(QString());
  return TSubEtapa::CriarAtalhos;
}

// A system that was never set up (a Wine prefix never started) gets its folders first,
// which takes a while and is said; when that fails, the groups below fail and say so.
// When the program that sets it up does not answer in time, one entry names it and
// nothing more is asked of that system: every other program of it would wait on the
// same thing. False then.
bool TInstalacao::PrepararPastasDoSistema() {
  const bool Demorado = Platform::Get().SystemFoldersNeedPreparing();
  if (Demorado)
    SetStatus(QStringLiteral("Preparando o Wine deste usuário…"));
  const Platform::TPreparoDoSistema Preparo = Platform::Get().PrepareSystemFolders();
  if (Demorado)
    SetStatus(QStringLiteral("Registrando DLLs..."));
  if (!Preparo.Programa.Esgotado())
    return true;
  AdicionarErro(TFalhasInstalacao::PrepararWine(Preparo.Programa));
  return false;
}

// The Windows programs and libraries of the terminal folders, by their PE headers.
bool TInstalacao::PacoteTem32Bits() const {
  static const QStringList Programas = {QStringLiteral("*.exe"), QStringLiteral("*.dll")};
  for (const QString &Dir : FDiretorios) {
    QDirIterator Arquivos(Dir, Programas, QDir::Files | QDir::NoSymLinks | QDir::Hidden,
                          QDirIterator::Subdirectories);
    while (Arquivos.hasNext())
      if (Platform::Get().FileArchitecture(Arquivos.next().toStdString()) == Platform::TArquiteturaPE::X86)
        return true;
  }
  return false;
}

// A package of 32-bit programs needs a system that runs them. Where it cannot, or where
// its probe gives no answer, nothing is registered and one entry says why; the fonts
// and the shortcuts are installed all the same, so that the terminal works once the
// system is completed.
bool TInstalacao::Verificar32Bits() {
  if (!PacoteTem32Bits())
    return true;
  const Platform::TResposta32Bits Resposta = Platform::Get().Runs32BitPrograms();
  if (Resposta.Execucao == Platform::TExecucao32Bits::Executa)
    return true;
  AdicionarErro(TFalhasInstalacao::SemExecucao32Bits(Resposta.Execucao, Resposta.Sonda));
  return false;
}

namespace {

// Where the library Arquivo goes, or what stops it before any copy or registration.
std::optional<TFalhaBiblioteca> Destino(const QString &Arquivo, Platform::TDestinoBiblioteca &Saida) {
  using C = TFalhaBiblioteca::TCausa;
  if (!QFileInfo::exists(Arquivo))
    return TFalhaBiblioteca::De(C::NaoEncontrada, Arquivo);
  Saida = Platform::Get().LibraryDestination(Arquivo.toStdString());
  if (Saida.Arquitetura == Platform::TArquiteturaPE::NaoPE)
    return TFalhaBiblioteca::De(C::NaoEBiblioteca, Arquivo, Saida);
  if (Saida.Pasta.empty())
    return TFalhaBiblioteca::De(C::SemPastaDeSistema, Arquivo, Saida);
  return std::nullopt;
}

std::optional<TFalhaBiblioteca> Registrar(const QString &Arquivo,
                                          const Platform::TDestinoBiblioteca &Destino) {
  const Platform::TFimDoPrograma Registrador =
      Platform::Get().RegisterLibrary(Destino.Regsvr32, Arquivo.toStdString());
  if (Registrador.Saiu(0))
    return std::nullopt;
  return TFalhaBiblioteca::De(TFalhaBiblioteca::TCausa::Registro, Arquivo, Destino, Registrador);
}

// A package without midas.dll: the copy a system folder holds already (of that folder's
// architecture) is registered where it lies.
std::optional<TFalhaBiblioteca> RegistrarMidasDoSistema(const QString &Origem, bool ComRegistro) {
  const std::optional<Platform::TDestinoBiblioteca> Local =
      Platform::DestinoDaCopiaInstalada(Platform::Get().SystemFolders(), [](const std::string &Pasta) {
        return Platform::Get().FileArchitecture(Pasta + TNomesInstalacao::DllMidas.toStdString());
      });
  if (!Local)
    return TFalhaBiblioteca::De(TFalhaBiblioteca::TCausa::NaoEncontrada, Origem);
  if (!ComRegistro)
    return std::nullopt;
  return Registrar(QString::fromStdString(Local->Pasta) + TNomesInstalacao::DllMidas, *Local);
}

} // namespace

// The fingerprint library is registered where it lies, in every terminal folder, by
// the regsvr32 of its architecture. A package without it (a terminal without a
// fingerprint reader) has nothing to register there.
std::optional<TFalhaBiblioteca> TInstalacao::RegistrarGrFinger(bool ComRegistro) {
  if (!ComRegistro)
    return std::nullopt;
  for (const QString &Dir : FDiretorios) {
    const QString Arquivo = Dir + TNomesInstalacao::DllGrFinger;
    if (!QFileInfo::exists(Arquivo))
      continue;
    Platform::TDestinoBiblioteca Local;
    if (auto Falha = Destino(Arquivo, Local))
      return Falha;
    if (auto Falha = Registrar(Arquivo, Local))
      return Falha;
  }
  return std::nullopt;
}

// midas.dll goes into the system folder of its architecture unless one is there
// already, and is registered from there in every case, also when the package brings
// none.
std::optional<TFalhaBiblioteca> TInstalacao::RegistrarMidas(bool ComRegistro) {
  const QString Origem = FDiretorios.value(0) + TNomesInstalacao::DllMidas;
  if (!QFileInfo::exists(Origem))
    return RegistrarMidasDoSistema(Origem, ComRegistro);
  Platform::TDestinoBiblioteca Local;
  if (auto Falha = Destino(Origem, Local))
    return Falha;
  const QString Sistema = QString::fromStdString(Local.Pasta) + TNomesInstalacao::DllMidas;
  if (!QFileInfo::exists(Sistema) &&
      !Platform::Get().CopyToSystemFolder(Origem.toStdString(), Sistema.toStdString()))
    return TFalhaBiblioteca::De(TFalhaBiblioteca::TCausa::CopiaFalhou, Origem, Local);
  if (!ComRegistro)
    return std::nullopt;
  return Registrar(Sistema, Local);
}

// The fonts folder belongs to the desktop user (a Wine prefix): whether a font is there
// already, and whether it is a font at all, the platform finds out with that user's
// rights. A copy never replaces what is there.
bool TInstalacao::InstalarFontes() {
  const QString Fontes = QString::fromStdString(Platform::Get().FontsDirectory());
  bool Alguma = false;
  for (const QString &Fonte : {TNomesInstalacao::Fonte10, TNomesInstalacao::Fonte15})
    Platform::Get().CopyToSystemFolder((FDiretorios.value(0) + Fonte).toStdString(),
                                       (Fontes + Fonte).toStdString());
  for (const QString &Fonte : {TNomesInstalacao::Fonte10, TNomesInstalacao::Fonte15})
    Alguma = Platform::Get().AddFont((Fontes + Fonte).toStdString()) || Alguma;
  return Alguma;
}

// The ".URL" file of Windows; each platform writes its own form of it.
bool TInstalacao::CriarAtalhoYoutube() {
  Platform::TDefinicaoAtalhoInternet Definicao;
  Definicao.Destination = (FParametros.Desktop + TNomesInstalacao::AtalhoYoutube).toStdString();
  Definicao.Url = KapBuildSettings::UrlYoutubePlaylist;
  Definicao.IconUrl = KapBuildSettings::UrlYoutubeFavicon;
  return Platform::Get().CreateInternetShortcut(Definicao);
}

void TInstalacao::SalvarLog() {
  const TServidor &Servidor = FParametros.Servidor;
  const IInstallLogPtr Log = TInstallLog::New();
  Log->SetFilialId(Servidor.Filial.ID);
  Log->SetUsuarioId(FParametros.Usuario.ID);
  Log->SetUsuarioNome(FParametros.Usuario.Nome);
  Log->SetUsuarioTolv(FParametros.Usuario.UsuarioKAP);
  Log->SetComputador(Computador());
  Log->SetDataHora(QDateTime::currentDateTime());
  Log->SetTipoInstalacao(Servidor.Tipo == TTipoServidor::tsEscritorio ? QStringLiteral("E")
                                                                      : QStringLiteral("L"));
  Log->SetFlags(Log->GetFlags() + Flags(FParametros.Atalhos));
  TConnectionPtr Conn = TDatabase::GetConnection(
      TConnectionParam::Get(Servidor.IP, Servidor.Database, Servidor.Usuario, Servidor.Senha));
  TDatabase::SaveLog(*Conn, *Log);
}

// Every shortcut of the server's kind; one that cannot be written is listed. A desktop
// folder its user cannot write receives none: one entry names the folder.
TSubEtapa TInstalacao::CriarAtalhos() {
  SetStatus(QStringLiteral("Criando atalhos..."));
  if (!Platform::Get().DesktopUserMayWrite(FParametros.Desktop.toStdString())) {
    AdicionarErro(TFalhasInstalacao::AreaDeTrabalho(FParametros.Desktop));
    SetStatus(QString());
    return TSubEtapa::Fim;
  }
  for (const Platform::TDefinicaoAtalho &Definicao :
       TAtalhosDesktop::Para(FParametros.Servidor.Tipo, FParametros.PastaTerminal(), FParametros.Desktop)) {
    const Platform::TAtalhoCriado Atalho = Platform::Get().CreateShortcut(Definicao);
    const QString Nome = QFileInfo(QString::fromStdString(Definicao.Destination)).completeBaseName();
    if (!Atalho.Criado)
      AdicionarErro(TFalhasInstalacao::CriarAtalho(Nome));
    if (Atalho.IconeSemResposta)
      AdicionarErro(TFalhasInstalacao::IconeDoAtalho(Nome, *Atalho.IconeSemResposta));
    if (Atalho.ConfiancaSemResposta)
      AdicionarErro(TFalhasInstalacao::ConfiancaDoAtalho(Nome, *Atalho.ConfiancaSemResposta));
    PontoDeTeste("atalhos");
  }
  SetStatus(QString());
  return TSubEtapa::Fim;
}
