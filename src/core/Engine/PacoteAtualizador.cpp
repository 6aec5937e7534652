#include "Engine/PacoteAtualizador.h"

#include "Engine/BaixaPartes.h"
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
#include <algorithm>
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
// opened here. One that still holds the journal of a pass that could not be finished
// nor undone is kept, and nothing is installed.
class TPastasTemporarias {
public:
  explicit TPastasTemporarias(const TPastaSegura &Terminal)
      : FTerminal(Terminal.Duplicar()), FTemp(Criar(Terminal)),
        FUnzip(ComoEInOut([&] { return FTemp.Subpasta(NomeUnzip, &Privada); })),
        FNovo(ComoEInOut([&] { return FTemp.Subpasta(TPassagemFinal::NomeNovo, &Privada); })) {}
  ~TPastasTemporarias() {
    try {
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
      const TPastaSegura Temp = Terminal.Subpasta(NomeTemp);
      return Temp.Privada() && Temp.TipoDe(TPassagemFinal::NomeDiario) != TPastaSegura::Tipo::Nenhum;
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
}

TPacoteAtualizador::~TPacoteAtualizador() = default;

QString TPacoteAtualizador::DirTemp(const QString &Dir) {
  return Dir + TNomesInstalacao::PastaTemporaria + SeparadorDePastas();
}

QString TPacoteAtualizador::DirTempUnzip(const QString &Dir) {
  return DirTemp(Dir) + QStringLiteral("Unzip") + SeparadorDePastas();
}

std::optional<TerroInstalacao> TPacoteAtualizador::Retomar(const TPastaSegura &Terminal, const QString &Dir,
                                                           const TDonoArquivo &Dono) {
  std::optional<TerroInstalacao> Aviso;
  try {
    ComoEInOut([&] { Terminal.RemoverTemporarios(); });
    if (Terminal.TipoDe(NomeTemp) != TPastaSegura::Tipo::Pasta)
      return std::nullopt; // nothing there; a link is refused by the copy
    const TPastaSegura Temp = ComoEInOut([&] { return Terminal.Subpasta(NomeTemp); });
    // Only what a run made is trusted; anything else there is only removed.
    if (Temp.Privada()) {
      if (const std::optional<TRetomada> Feita = TPassagemFinal::Retomar(Terminal, Temp, DonoDasPastas(Dono)))
        Aviso = TFalhasInstalacao::PassagemRetomada(Dir, Feita->Concluida, Feita->Arquivos);
    }
  } catch (const std::exception &E) {
    return TFalhasInstalacao::PassagemNaoRetomada(Dir, ExceptionMessage(E));
  }
  try {
    Terminal.Remover(NomeTemp);
  } catch (const Platform::EArquivo &) {
    // Left for the staging of this run, which says so if it cannot remove it either.
  }
  return Aviso;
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

void TPacoteAtualizador::Relatar(const TerroInstalacao &Erro) {
  ++FFalhas;
  FRelator(Erro);
}

void TPacoteAtualizador::InstalarEm(const QString &Dir) {
  FFalhas = 0;
  const TPastaSegura Terminal = ComoEInOut([&] { return TPastaSegura::Abrir(Dir.toStdString()); });
  const TPastasTemporarias Pastas(Terminal);
  // The figures end with the pass, also when it raises.
  const std::unique_ptr<TRelatorProgresso, void (*)(TRelatorProgresso *)> Figuras(
      FProgresso, [](TRelatorProgresso *P) { P->Encerrar(); });
  if (FPacoteId == 0)
    Relatar(TFalhasInstalacao::SemPacote());
  qint64 Partes = 0;
  for (const TArquivoPacote &Arquivo : FArquivos)
    Partes += std::max(Arquivo.Partes, 0);
  FProgresso->Iniciar(TFaseProgresso::Download, Partes);
  if (!Baixar(Pastas)) {
    FRelator(TFalhasInstalacao::VersaoMantida(Dir));
    return;
  }
  FProgresso->Iniciar(TFaseProgresso::Arquivos, ArquivosAInstalar(Pastas.Temp(), Pastas.Unzip()));
  Extrair(Pastas.Unzip(), Pastas.Novo());
  Copiar(Pastas.Temp(), Pastas.Novo());
  TPlanoPassagem Plano = TPassagemFinal::Planejar(Pastas.Novo(), Terminal);
  for (const auto &[Entrada, Motivo] : Plano.Conflitos)
    Relatar(TFalhasInstalacao::CopiarArquivo(Entrada, Motivo));
  if (FFalhas == 0)
    GravarVersao(Pastas, Terminal, Plano);
  // The last moment an interruption leaves the folder as it was; the pass is short and
  // is not stopped half-way.
  if (FCancelamento->IsCancelled())
    throw EOperationCanceled();
  Colocar(Terminal, Pastas, Plano, Dir);
  if (FFalhas > 0)
    FRelator(TFalhasInstalacao::VersaoMantida(Dir));
}

// Every file of the package into the staging folder. A lost connection ends the
// downloads: the next file would only wait the same way. Answers whether they all ran.
bool TPacoteAtualizador::Baixar(const TPastasTemporarias &Pastas) {
  FNomesPreparo = {};
  FNomesTerminal = {};
  TBaixaPartes Baixa(FConexoes, *FProgresso, *FCancelamento);
  for (const TArquivoPacote &Arquivo : FArquivos) {
    try {
      BaixarArquivo(Baixa, Pastas, Arquivo);
    } catch (const EConexaoPerdida &E) {
      Relatar(TFalhasInstalacao::RestaurarArquivo(Arquivo.NomeArquivo, E.Message()));
      return false;
    }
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
  case TTipo::Repetido:
  case TTipo::Admitido:
    break;
  }
  return TFalhasInstalacao::ItemRepetido(NomeZip, Item, Admissao);
}
} // namespace

void TPacoteAtualizador::Extrair(const TPastaSegura &Unzip, const TPastaSegura &Novo) {
  TOpcoesExtracao Opcoes;
  Opcoes.Dono = FDono;
  Opcoes.Preparacao = true;
  Opcoes.Cancelamento = FCancelamento;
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
