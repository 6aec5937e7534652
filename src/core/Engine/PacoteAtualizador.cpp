#include "Engine/PacoteAtualizador.h"

#include "Engine/BaixaPartes.h"
#include "Engine/CaminhosLongos.h"
#include "Engine/ExtratorZip.h"
#include "Engine/FalhasInstalacao.h"
#include "Engine/NomesInstalacao.h"
#include "Engine/PassagemFinal.h"
#include "Engine/PontoDeTeste.h"
#include "Engine/ReconstrucaoArquivo.h"
#include "Exceptions.h"
#include "Formatos/IniFile.h"
#include "Interrupcao.h"
#include "Service/Database.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

using Platform::TDonoArquivo;
using Platform::TPastaSegura;

const std::string NomeTemp = TNomesInstalacao::PastaTemporaria.toStdString();
const std::string NomeUnzip = "Unzip";
const TDonoArquivo Privada{{}, {}, 0700};

qint64 Inteiro(const QVariant &Valor) {
  bool Ok = false;
  const qint64 Numero = Valor.toString().trimmed().toLongLong(&Ok);
  return Ok ? Numero : 0;
}

bool EhZip(const QString &Nome) {
  const qsizetype Ponto = Nome.lastIndexOf(QLatin1Char('.'));
  return Ponto >= 0 && Nome.mid(Ponto).toUpper() == QLatin1String(".ZIP");
}

template <typename F> auto ComoEInOut(F Acao) {
  try {
    return Acao();
  } catch (const Platform::EArquivo &E) {
    throw EInOutError(QString::fromUtf8(E.what()));
  }
}

TDonoArquivo DonoDasPastas(TDonoArquivo Dono) {
  Dono.Modo = 0755;
  return Dono;
}

QString Caminho(const TPastaSegura &Pasta, const std::string &Nome) {
  return QString::fromStdString(Pasta.Caminho() + Nome);
}

} // namespace

// The staging folder of one pass, made new at the start (what an earlier run left is
// removed through descriptors) and removed at the end: Unzip for the rebuilt archives,
// Novo for what goes into the terminal folder. The terminal folder may be writable by
// another user: an UpdateTemp that is a link is refused, never followed nor emptied;
// the folders made are the running user's alone and used through the descriptors
// opened here. One that holds the journal of a pass (one that could not be finished
// nor undone, whoever's it is) is never removed, at the start or at the end, and
// nothing is installed.
class TPastasTemporarias {
public:
  explicit TPastasTemporarias(const TPastaSegura &Terminal)
      : FTerminal(Terminal.Duplicar()), FTemp(Criar(Terminal)),
        FUnzip(ComoEInOut([&] { return FTemp.Subpasta(NomeUnzip, &Privada); })),
        FNovo(ComoEInOut([&] { return FTemp.Subpasta(TPassagemFinal::NomeNovo, &Privada); })) {}
  ~TPastasTemporarias() {
    try {
      // What the pass failed to put back waits there for the next run.
      if (FTemp.TipoDe(TPassagemFinal::NomeDiario) != TPastaSegura::Tipo::Nenhum)
        return;
      // Windows removes no folder that is held open: each is let go before it goes.
      Soltar(std::move(FUnzip));
      Soltar(std::move(FNovo));
      FTemp.Esvaziar();
      Soltar(std::move(FTemp));
      FTerminal.Remover(NomeTemp);
    } catch (...) {
      // Left behind; the next run removes it.
    }
  }
  TPastasTemporarias(const TPastasTemporarias &) = delete;
  TPastasTemporarias &operator=(const TPastasTemporarias &) = delete;

  const TPastaSegura &Temp() const { return FTemp; }
  const TPastaSegura &Unzip() const { return FUnzip; }
  const TPastaSegura &Novo() const { return FNovo; }

private:
  static void Soltar(TPastaSegura Pasta) { (void)Pasta; }

  static TPastaSegura Criar(const TPastaSegura &Terminal) {
    const QString Pasta = Caminho(Terminal, NomeTemp);
    const TPastaSegura::Tipo Tipo = Terminal.TipoDe(NomeTemp);
    if (Tipo == TPastaSegura::Tipo::Link)
      throw EInOutError(QStringLiteral("A pasta temporária \"%1\" é um link; por segurança ela não foi usada "
                                       "nem apagada. Remova-a e instale novamente.")
                            .arg(Pasta));
    if (Tipo == TPastaSegura::Tipo::Pasta && GuardaDiario(Terminal))
      throw EInOutError(QStringLiteral("A pasta temporária \"%1\" guarda a instalação anterior, que foi "
                                       "interrompida e não pôde ser concluída nem desfeita; nada foi "
                                       "instalado. Feche os programas do sistema e instale novamente.")
                            .arg(Pasta));
    return ComoEInOut([&] {
      Terminal.Remover(NomeTemp);
      return Terminal.Subpasta(NomeTemp, &Privada);
    });
  }

  static bool GuardaDiario(const TPastaSegura &Terminal) {
    try {
      return Terminal.Subpasta(NomeTemp).TipoDe(TPassagemFinal::NomeDiario) != TPastaSegura::Tipo::Nenhum;
    } catch (const Platform::EArquivo &) {
      return false;
    }
  }

  TPastaSegura FTerminal;
  TPastaSegura FTemp;
  TPastaSegura FUnzip;
  TPastaSegura FNovo;
};

TPacoteAtualizador::TPacoteAtualizador(const TServidor &Servidor, TRelatorFalha Relator, TDonoArquivo Dono)
    : FConexoes(TDatabase::GetConnection(TConnectionParam::Get(Servidor.IP, QStringLiteral("atualizador"),
                                                               Servidor.Usuario, Servidor.Senha))),
      FRelator(std::move(Relator)), FDono(Dono) {
  LerPacote();
  LerTamanho();
}

TPacoteAtualizador::~TPacoteAtualizador() = default;

QString TPacoteAtualizador::DirTemp(const QString &Dir) {
  return Dir + TNomesInstalacao::PastaTemporaria + SeparadorDePastas();
}

QString TPacoteAtualizador::DirTempUnzip(const QString &Dir) {
  return DirTemp(Dir) + QStringLiteral("Unzip") + SeparadorDePastas();
}

TRetomadaDaPasta TPacoteAtualizador::Retomar(const TPastaSegura &Terminal, const QString &Dir,
                                             const TDonoArquivo &Dono) {
  TRetomadaDaPasta Retomada;
  try {
    ComoEInOut([&] { Terminal.RemoverTemporarios(); });
    if (Terminal.TipoDe(NomeTemp) != TPastaSegura::Tipo::Pasta)
      return Retomada; // nothing there; a link is refused by the copy
    // Only what a run for this terminal's user made is trusted. A journal anywhere else
    // still tells of a folder left mixed, and so may a folder this run cannot even look
    // into (root's, seen by the user): it stays for a run that may finish it.
    std::optional<TPastaSegura> Temp;
    try {
      Temp.emplace(Terminal.Subpasta(NomeTemp));
    } catch (const Platform::EArquivo &E) {
      if (E.Codigo() != EACCES)
        throw;
      return {TFalhasInstalacao::PassagemDeOutroUsuario(Dir, DirTemp(Dir), false), true};
    }
    if (Temp->PrivadaDaInstalacao()) {
      if (const std::optional<TRetomada> Feita =
              TPassagemFinal::Retomar(Terminal, *Temp, DonoDasPastas(Dono)))
        Retomada.Aviso = TFalhasInstalacao::PassagemRetomada(Dir, Feita->Concluida, Feita->Arquivos);
    } else if (Temp->TipoDe(TPassagemFinal::NomeDiario) != TPastaSegura::Tipo::Nenhum) {
      return {TFalhasInstalacao::PassagemDeOutroUsuario(Dir, DirTemp(Dir), true), true};
    }
  } catch (const std::exception &E) {
    Retomada.Aviso = TFalhasInstalacao::PassagemNaoRetomada(Dir, ExceptionMessage(E));
    Retomada.Pendente = Terminal.TipoDe(NomeTemp) != TPastaSegura::Tipo::Nenhum;
    return Retomada;
  }
  try {
    Terminal.Remover(NomeTemp);
  } catch (const Platform::EArquivo &) {
    // Left for the staging of this run, which says so if it cannot remove it either.
  }
  return Retomada;
}

void TPacoteAtualizador::LerPacote() {
  TConnection &Conn = FConexoes.Principal();
  FPacoteId = Inteiro(TDatabase::GetValue(
      Conn, QStringLiteral("SELECT MAX(pacote_id) FROM pacote WHERE apagado = \"N\" and liberado = \"S\"")));
  FVersao = Inteiro(TDatabase::GetValue(
      Conn, QStringLiteral("SELECT versao FROM pacote WHERE pacote_id = %1").arg(FPacoteId)));
  const TQueryPtr Query = TDatabase::Get(
      Conn, QStringLiteral(
                "SELECT executavel_cab.* FROM executavel_cab   JOIN pacote_det     ON "
                "pacote_det.executavel_id = executavel_cab.executavel_id WHERE pacote_det.pacote_id = %1")
                .arg(FPacoteId));
  for (Query->First(); !Query->Eof(); Query->Next()) {
    TArquivoPacote Arquivo;
    Arquivo.ExecutavelId = Inteiro(Query->FieldByName(QStringLiteral("executavel_id")));
    Arquivo.NomeArquivo = Query->FieldByName(QStringLiteral("nome_arquivo")).toString();
    Arquivo.Partes = qint32(Inteiro(Query->FieldByName(QStringLiteral("partes"))));
    Arquivo.Md5 = Query->FieldByName(QStringLiteral("md5_executavel")).toString();
    FArquivos << Arquivo;
  }
}

// What the package's files take as stored: the pieces that the download reads (1 to
// partes of each file), summed by the server in one query. On a connection of its own,
// which waits at most a moment for a table another client holds (a package being
// published): the check it serves is only a floor, the preparation decides, and the
// download waits for such a table in its own bounded way. Then nothing is checked
// before the download (0).
void TPacoteAtualizador::LerTamanho() {
  constexpr int ErroEsperaPorTrava = 1205; // ER_LOCK_WAIT_TIMEOUT
  try {
    const TConnectionPtr Conn = TDatabase::GetConnection(FConexoes.Principal().Param());
    TDatabase::ExecuteSql(*Conn, QStringLiteral("SET SESSION lock_wait_timeout = 2"));
    FTamanho = Inteiro(TDatabase::GetValue(
        *Conn,
        QStringLiteral("SELECT SUM(LENGTH(executavel_det.binario)) FROM executavel_det JOIN pacote_det "
                       "ON pacote_det.executavel_id = executavel_det.executavel_id JOIN executavel_cab ON "
                       "executavel_cab.executavel_id = executavel_det.executavel_id WHERE "
                       "pacote_det.pacote_id = %1 AND executavel_det.parte_id BETWEEN 1 AND "
                       "executavel_cab.partes")
            .arg(FPacoteId)));
  } catch (const EDAError &E) {
    if (E.ErrorCode() != ErroEsperaPorTrava)
      throw;
    FTamanho = 0;
  }
}

void TPacoteAtualizador::Relatar(const TerroInstalacao &Erro) {
  ++FFalhas;
  FRelator(Erro);
}

void TPacoteAtualizador::InstalarEm(const QString &Dir) {
  FFalhas = 0;
  const TPastaSegura Terminal = ComoEInOut([&] { return TPastaSegura::Abrir(Dir.toStdString()); });
  if (FPacoteId == 0)
    Relatar(TFalhasInstalacao::SemPacote());
  // As installers do, the room is looked at before anything is downloaded; only a floor,
  // since the archives take more once extracted: the preparation decides (below).
  const qint64 Livre = ComoEInOut(
      [&] { return qint64(std::min<std::uint64_t>(Terminal.EspacoLivre(), std::uint64_t(INT64_MAX))); });
  if (FTamanho > Livre) {
    Relatar(TFalhasInstalacao::EspacoInsuficiente(Dir, FTamanho, Livre));
    return;
  }
  const TPastasTemporarias Pastas(Terminal);
  const Platform::TFaltaDeEspaco FaltaDeEspaco;
  // The figures end with the pass, also when it raises.
  const std::unique_ptr<TRelatorProgresso, void (*)(TRelatorProgresso *)> Figuras(
      FProgresso, [](TRelatorProgresso *P) { P->Encerrar(); });
  qint64 Partes = 0;
  for (const TArquivoPacote &Arquivo : FArquivos)
    Partes += std::max(Arquivo.Partes, 0);
  FProgresso->Iniciar(TFaseProgresso::Download, Partes);
  if (!Baixar(Pastas)) {
    FRelator(FaltaDeEspaco.Houve() ? TFalhasInstalacao::PacoteNaoCoube(Dir, FTamanho, Livre)
                                   : TFalhasInstalacao::VersaoMantida(Dir));
    return;
  }
  FProgresso->Iniciar(TFaseProgresso::Arquivos, ArquivosAInstalar(Pastas.Temp(), Pastas.Unzip()));
  Extrair(Pastas.Unzip(), Pastas.Novo(), Dir);
  Copiar(Pastas.Temp(), Pastas.Novo());
  for (const TCaminhoLongo &Longo : ComoEInOut([&] { return TCaminhosLongos::Recusar(Pastas.Novo(), Dir); }))
    Relatar(TFalhasInstalacao::CaminhoLongo(Longo.Caminho, Longo.Comprimento, Longo.Pasta));
  TPlanoPassagem Plano = TPassagemFinal::Planejar(Pastas.Novo(), Terminal);
  for (const auto &[Entrada, Motivo] : Plano.Conflitos)
    Relatar(TFalhasInstalacao::CopiarArquivo(Entrada, Motivo));
  if (FFalhas == 0)
    GravarVersao(Pastas, Terminal, Plano);
  // A package that could not be prepared whole for lack of space is not placed at all:
  // part of it beside part of the version there would be a terminal of no version.
  if (FaltaDeEspaco.Houve()) {
    Relatar(TFalhasInstalacao::PacoteNaoCoube(Dir, FTamanho, Livre));
    return;
  }
  // The last moment an interruption leaves the folder as it was; the pass is short and
  // is not stopped half-way.
  if (FCancelamento->IsCancelled())
    throw EOperationCanceled();
  Colocar(Terminal, Pastas, Plano, Dir);
  if (FFalhas > 0)
    FRelator(TFalhasInstalacao::VersaoMantida(Dir));
}

// Every file of the package into the staging folder. A lost connection ends the
// downloads: the next file would only wait the same way; so does a full disk. Answers
// whether they all ran.
bool TPacoteAtualizador::Baixar(const TPastasTemporarias &Pastas) {
  FNomesPreparo = {};
  FNomesTerminal = {};
  TBaixaPartes Baixa(FConexoes, *FProgresso, *FCancelamento);
  const Platform::TFaltaDeEspaco FaltaDeEspaco;
  for (const TArquivoPacote &Arquivo : FArquivos) {
    try {
      BaixarArquivo(Baixa, Pastas, Arquivo);
    } catch (const EConexaoPerdida &E) {
      Relatar(TFalhasInstalacao::RestaurarArquivo(Arquivo.NomeArquivo, E.Message()));
      return false;
    }
    if (FaltaDeEspaco.Houve())
      return false;
  }
  return true;
}

// A stored file goes in under its own name or not at all: RecusaDoNome decides before
// its download. A file that cannot be rebuilt whole, or whose checksum differs, is not
// left in the staging folder, so that neither the extraction nor the copy takes it, and
// gives its name back for a later row.
void TPacoteAtualizador::BaixarArquivo(TBaixaPartes &Baixa, const TPastasTemporarias &Pastas,
                                       const TArquivoPacote &Arquivo) {
  const QString &Nome = Arquivo.NomeArquivo;
  if (const std::optional<TerroInstalacao> Recusa = RecusaDoNome(Nome)) {
    Relatar(*Recusa);
    FProgresso->Avancar(std::max(Arquivo.Partes, 0));
    return;
  }
  bool Preparado = false;
  try {
    const TPastaSegura &Pasta = EhZip(Nome) ? Pastas.Unzip() : Pastas.Temp();
    const auto AoReceberParte = [this](qint64 Bytes) {
      FBytesBaixados += Bytes;
      FProgresso->Avancar(1, Bytes);
      PontoDeTeste("download");
    };
    Preparado = TReconstrucaoArquivo::Executar(Baixa, Arquivo, Pasta, TNomesPacote::NomeDePreparo(Nome),
                                               FDono, AoReceberParte);
    if (!Preparado)
      Relatar(TFalhasInstalacao::RestaurarArquivo(Nome, QString()));
  } catch (const EOperationCanceled &) {
    throw;
  } catch (const EConexaoPerdida &) {
    throw;
  } catch (const std::exception &E) {
    Relatar(TFalhasInstalacao::RestaurarArquivo(Nome, ExceptionMessage(E)));
  }
  if (!Preparado)
    FNomesPreparo.Soltar({Nome});
  else if (!EhZip(Nome))
    FNomesTerminal.Admitir({Nome}, false, QString()); // the same rules passed already
}

// The failure entry of a stored file that does not go in under its name: not a bare
// file name, not valid on Windows, reserved, the updater's own (.upd), or a name that
// an earlier row holds (the same, or the same for Windows); nothing when it is taken.
std::optional<TerroInstalacao> TPacoteAtualizador::RecusaDoNome(const QString &Nome) {
  using TTipo = TNomesPacote::TAdmissao::TTipo;
  if (!TNomesPacote::NomeSimples(Nome))
    return TFalhasInstalacao::RestaurarArquivo(Nome, QStringLiteral("O nome do arquivo não é válido."));
  const TNomesPacote::TAdmissao Admissao = FNomesPreparo.Admitir({Nome}, false, QString());
  switch (Admissao.Tipo) {
  case TTipo::InvalidoNoWindows:
    return TFalhasInstalacao::ArquivoInvalido(Nome, Admissao.Motivo);
  case TTipo::Reservado:
    return TFalhasInstalacao::ArquivoReservado(Nome);
  case TTipo::Repetido:
    return TFalhasInstalacao::ArquivoRepetido(Nome, Admissao);
  case TTipo::Longo: // the staging names have no limit: the check before the final pass takes them
  case TTipo::Admitido:
    break;
  }
  if (!EhZip(Nome) && TNomesPacote::ControleDaAtualizacao(Nome)) {
    FNomesPreparo.Soltar({Nome});
    return TFalhasInstalacao::ArquivoDeControle(Nome);
  }
  return std::nullopt;
}

namespace {
TerroInstalacao ItemRecusadoPeloNome(const QString &NomeZip, const QString &Item,
                                     const TNomesPacote::TAdmissao &Admissao) {
  using TTipo = TNomesPacote::TAdmissao::TTipo;
  switch (Admissao.Tipo) {
  case TTipo::Reservado:
    return TFalhasInstalacao::ItemReservado(NomeZip, Item);
  case TTipo::InvalidoNoWindows:
    return TFalhasInstalacao::ItemInvalido(NomeZip, Item, Admissao.Motivo);
  case TTipo::Longo:
    return TFalhasInstalacao::ItemLongo(NomeZip, Item, Admissao.Comprimento);
  case TTipo::Repetido:
  case TTipo::Admitido:
    break;
  }
  return TFalhasInstalacao::ItemRepetido(NomeZip, Item, Admissao);
}
} // namespace

// An entry whose path in the terminal folder Dir its programs could not open is refused
// before anything of it is written, however deep it goes, and listed for that reason.
void TPacoteAtualizador::Extrair(const TPastaSegura &Unzip, const TPastaSegura &Novo, const QString &Dir) {
  TOpcoesExtracao Opcoes;
  Opcoes.Dono = FDono;
  Opcoes.Preparacao = true;
  Opcoes.Cancelamento = FCancelamento;
  FNomesTerminal.LimitarCaminhosA(Dir);
  Opcoes.Nomes = &FNomesTerminal;
  Opcoes.AoLerEntrada = [this] {
    FProgresso->Avancar();
    PontoDeTeste("extracao");
  };
  for (const std::string &NomeTemp : ComoEInOut([&] { return Unzip.Arquivos(); })) {
    const QString Nome = TNomesPacote::NomeArmazenado(QString::fromStdString(NomeTemp));
    Opcoes.Origem = Nome;
    try {
      const TResultadoExtracao Resultado =
          TExtratorZip::Extrair(Unzip, QString::fromStdString(NomeTemp), Novo, Opcoes);
      for (const QString &Item : Resultado.Recusados)
        Relatar(TFalhasInstalacao::ItemRecusado(Nome, Item));
      for (const auto &[Item, Admissao] : Resultado.Nomes)
        Relatar(ItemRecusadoPeloNome(Nome, Item, Admissao));
      for (const QString &Falha : Resultado.Falhas)
        Relatar(TFalhasInstalacao::ExtrairArquivo(Nome, Falha));
    } catch (const EOperationCanceled &) {
      throw;
    } catch (const std::exception &E) {
      Relatar(TFalhasInstalacao::ExtrairArquivo(Nome, ExceptionMessage(E)));
    }
  }
}

// The archives' entries and the plain files to copy: what the extraction and the copy
// will go through, known before either starts.
qint64 TPacoteAtualizador::ArquivosAInstalar(const TPastaSegura &Temp, const TPastaSegura &Unzip) const {
  qint64 Total = 0;
  for (const std::string &NomeZip : ComoEInOut([&] { return Unzip.Arquivos(); }))
    Total += std::max<qint64>(TExtratorZip::ContarEntradas(Unzip, QString::fromStdString(NomeZip)), 0);
  return Total + qint64(ComoEInOut([&] { return Temp.Arquivos(); }).size());
}

// The plain files of the package, beside what the archives brought: every one that
// was rebuilt, under its stored name (its names were decided before its download, and
// the archives' entries gave way to them).
void TPacoteAtualizador::Copiar(const TPastaSegura &Temp, const TPastaSegura &Novo) {
  for (const std::string &Temporario : ComoEInOut([&] { return Temp.Arquivos(); })) {
    const QString Nome = TNomesPacote::NomeArmazenado(QString::fromStdString(Temporario));
    try {
      ComoEInOut([&] { Temp.Mover(Temporario, Novo, Nome.toStdString()); });
    } catch (const std::exception &E) {
      Relatar(TFalhasInstalacao::CopiarArquivo(Nome, ExceptionMessage(E)));
    }
    FProgresso->Avancar();
  }
}

// version.upd records the package and when it was installed (Brazilian short date and
// long time, the regional format of the stores), the other keys of the folder's file
// kept. It goes into place last, and only when the folder gets the whole package.
void TPacoteAtualizador::GravarVersao(const TPastasTemporarias &Pastas, const TPastaSegura &Terminal,
                                      TPlanoPassagem &Plano) {
  const std::string Nome = TNomesInstalacao::VersaoUpd.toStdString();
  try {
    ComoEInOut([&] {
      if (Terminal.TipoDe(Nome) == TPastaSegura::Tipo::Pasta)
        throw Platform::EArquivo(EISDIR, "há uma pasta com este nome na pasta do terminal");
      const std::optional<std::string> Anterior = Terminal.Ler(Nome);
      TIniFile Ini = TIniFile::EmMemoria(Anterior ? QByteArray::fromStdString(*Anterior) : QByteArray());
      Ini.WriteString(QStringLiteral("Pacote"), QStringLiteral("Versao"), QString::number(FVersao));
      Ini.WriteString(QStringLiteral("Pacote"), QStringLiteral("Data Atualizacao"),
                      QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
      const QByteArray Bytes = Ini.Conteudo();
      TDonoArquivo Dono = FDono;
      Dono.Modo = 0644;
      Platform::TArquivoNovo Arquivo(Pastas.Temp(), Nome, Dono, Platform::TArquivoNovo::Modo::Direto);
      Arquivo.Gravar(Bytes.constData(), size_t(Bytes.size()));
      Arquivo.Concluir(false);
      Pastas.Temp().Mover(Nome, Pastas.Novo(), Nome);
    });
    Plano.Itens.append({TNomesInstalacao::VersaoUpd, false, 1});
  } catch (const std::exception &E) {
    Relatar(TFalhasInstalacao::GravarArquivo(TNomesInstalacao::VersaoUpd, ExceptionMessage(E)));
  }
}

void TPacoteAtualizador::Colocar(const TPastaSegura &Terminal, const TPastasTemporarias &Pastas,
                                 const TPlanoPassagem &Plano, const QString &Dir) {
  if (Plano.Itens.isEmpty())
    return;
  try {
    FArquivosInstalados +=
        TPassagemFinal::Executar(Terminal, Pastas.Temp(), Plano.Itens, DonoDasPastas(FDono));
    FPacoteColocado = true;
  } catch (const std::exception &E) {
    Relatar(TFalhasInstalacao::ColocarArquivos(Dir, ExceptionMessage(E)));
  }
}
