#include "Engine/PacoteAtualizador.h"

#include "Engine/ExtratorZip.h"
#include "Engine/FalhasInstalacao.h"
#include "Engine/ReconstrucaoArquivo.h"
#include "Exceptions.h"
#include "Helper/IniFile.h"

#include <QDateTime>
#include <algorithm>
#include <memory>

namespace {

const QString SufixoTemp = QStringLiteral(".tmp");
const std::string NomeTemp = "UpdateTemp";
const std::string NomeUnzip = "Unzip";

qint64 Inteiro(const QVariant &Valor) {
  bool Ok = false;
  const qint64 Numero = Valor.toString().trimmed().toLongLong(&Ok);
  return Ok ? Numero : 0;
}

bool EhZip(const QString &Nome) {
  const qsizetype Ponto = Nome.lastIndexOf(QLatin1Char('.'));
  return Ponto >= 0 && Nome.mid(Ponto).toUpper() == QLatin1String(".ZIP");
}

// A stored name is a bare file name; one that names a folder would write elsewhere.
void ValidarNome(const QString &Nome) {
  if (Nome.isEmpty() || Nome == QLatin1String(".") || Nome == QLatin1String("..") ||
      Nome.contains(QLatin1Char('/')) || Nome.contains(QLatin1Char('\\')) || Nome.contains(QChar(0)))
    throw EInOutError(QStringLiteral("O nome do arquivo não é válido."));
}

template <typename F> auto ComoEInOut(F Acao) {
  try {
    return Acao();
  } catch (const Platform::ErroArquivo &E) {
    throw EInOutError(QString::fromUtf8(E.what()));
  }
}

// The two temporary folders of one pass, made new at the start (what an earlier run
// left is removed through descriptors) and removed at the end. The terminal folder may
// be writable by another user: an UpdateTemp that is a link is refused, never followed
// nor emptied, and the folders are used through the descriptors opened here.
class TPastasTemporarias {
public:
  explicit TPastasTemporarias(const Platform::PastaSegura &Terminal)
      : FTerminal(Terminal.Duplicar()), FTemp(Criar(Terminal)), FUnzip(ComoEInOut([&] {
          const Platform::DonoArquivo Privada{{}, {}, 0700};
          return FTemp.Subpasta(NomeUnzip, &Privada);
        })) {}
  ~TPastasTemporarias() {
    try {
      // Windows removes no folder that is held open: each is let go before it goes.
      Soltar(std::move(FUnzip));
      FTemp.Esvaziar();
      Soltar(std::move(FTemp));
      FTerminal.Remover(NomeTemp);
    } catch (...) {
      // Left behind; the next run removes it.
    }
  }
  TPastasTemporarias(const TPastasTemporarias &) = delete;
  TPastasTemporarias &operator=(const TPastasTemporarias &) = delete;

  const Platform::PastaSegura &Temp() const { return FTemp; }
  const Platform::PastaSegura &Unzip() const { return FUnzip; }

private:
  static void Soltar(Platform::PastaSegura Pasta) { (void)Pasta; }

  static Platform::PastaSegura Criar(const Platform::PastaSegura &Terminal) {
    const QString Caminho = QString::fromStdString(Terminal.Caminho() + NomeTemp);
    if (Terminal.TipoDe(NomeTemp) == Platform::PastaSegura::Tipo::Link)
      throw EInOutError(QStringLiteral("A pasta temporária \"%1\" é um link; por segurança ela não foi usada "
                                       "nem apagada. Remova-a e instale novamente.")
                            .arg(Caminho));
    return ComoEInOut([&] {
      Terminal.Remover(NomeTemp);
      const Platform::DonoArquivo Privada{{}, {}, 0700};
      return Terminal.Subpasta(NomeTemp, &Privada);
    });
  }

  Platform::PastaSegura FTerminal;
  Platform::PastaSegura FTemp;
  Platform::PastaSegura FUnzip;
};

} // namespace

TPacoteAtualizador::TPacoteAtualizador(const TServidor &Servidor, TRelatorFalha Relator,
                                       Platform::DonoArquivo Dono)
    : FConn(TDatabase::GetConnection(TConnectionParam::Get(Servidor.IP, QStringLiteral("atualizador"),
                                                           Servidor.Usuario, Servidor.Senha))),
      FRelator(std::move(Relator)), FDono(Dono) {
  LerPacote();
}

void TPacoteAtualizador::LerPacote() {
  FPacoteId = Inteiro(TDatabase::GetValue(
      *FConn,
      QStringLiteral("SELECT MAX(pacote_id) FROM pacote WHERE apagado = \"N\" and liberado = \"S\"")));
  FVersao = Inteiro(TDatabase::GetValue(
      *FConn, QStringLiteral("SELECT versao FROM pacote WHERE pacote_id = %1").arg(FPacoteId)));
  const TQueryPtr Query = TDatabase::Get(
      *FConn, QStringLiteral(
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
  const Platform::PastaSegura Terminal =
      ComoEInOut([&] { return Platform::PastaSegura::Abrir(Dir.toStdString()); });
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
  for (const TArquivoPacote &Arquivo : FArquivos)
    BaixarArquivo(Pastas.Temp(), Pastas.Unzip(), Arquivo);
  FProgresso->Iniciar(TFaseProgresso::Arquivos, ArquivosAInstalar(Pastas.Temp(), Pastas.Unzip()));
  Extrair(Pastas.Unzip(), Terminal);
  Copiar(Pastas.Temp(), Terminal);
  if (FFalhas == 0)
    GravarVersao(Pastas.Temp(), Terminal);
  if (FFalhas > 0)
    FRelator(TFalhasInstalacao::VersaoMantida(Dir));
}

// A file that cannot be rebuilt whole, or whose checksum differs, is not left in the
// temporary folders, so that neither the extraction nor the copy takes it.
void TPacoteAtualizador::BaixarArquivo(const Platform::PastaSegura &Temp, const Platform::PastaSegura &Unzip,
                                       const TArquivoPacote &Arquivo) {
  try {
    ValidarNome(Arquivo.NomeArquivo);
    const Platform::PastaSegura &Pasta = EhZip(Arquivo.NomeArquivo) ? Unzip : Temp;
    const auto AoReceberParte = [this](qint64 Bytes) {
      FBytesBaixados += Bytes;
      FProgresso->Avancar(1, Bytes);
    };
    if (!TReconstrucaoArquivo::Executar(*FConn, Arquivo, Pasta, Arquivo.NomeArquivo + SufixoTemp, FDono,
                                        AoReceberParte))
      Relatar(TFalhasInstalacao::RestaurarArquivo(Arquivo.NomeArquivo, QString()));
  } catch (const EOperationCanceled &) {
    throw;
  } catch (const std::exception &E) {
    Relatar(TFalhasInstalacao::RestaurarArquivo(Arquivo.NomeArquivo, ExceptionMessage(E)));
  }
}

void TPacoteAtualizador::Extrair(const Platform::PastaSegura &Unzip, const Platform::PastaSegura &Terminal) {
  for (const std::string &NomeTemp : ComoEInOut([&] { return Unzip.Arquivos(); })) {
    QString Nome = QString::fromStdString(NomeTemp);
    Nome.chop(SufixoTemp.size());
    try {
      const TResultadoExtracao Resultado = TExtratorZip::Extrair(
          Unzip, QString::fromStdString(NomeTemp), Terminal, FDono, [this] { FProgresso->Avancar(); });
      FArquivosInstalados += Resultado.Arquivos;
      for (const QString &Item : Resultado.Recusados)
        Relatar(TFalhasInstalacao::ItemRecusado(Nome, Item));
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
qint64 TPacoteAtualizador::ArquivosAInstalar(const Platform::PastaSegura &Temp,
                                             const Platform::PastaSegura &Unzip) const {
  qint64 Total = 0;
  for (const std::string &NomeZip : ComoEInOut([&] { return Unzip.Arquivos(); }))
    Total += std::max<qint64>(TExtratorZip::ContarEntradas(Unzip, QString::fromStdString(NomeZip)), 0);
  for (const std::string &Temporario : ComoEInOut([&] { return Temp.Arquivos(); }))
    Total += QString::fromStdString(Temporario).contains(QLatin1String(".upd")) ? 0 : 1;
  return Total;
}

// version.upd records the package and when it was installed (Brazilian short date and
// long time, the regional format of the stores). It is written last, and only when the
// folder holds the whole package.
void TPacoteAtualizador::GravarVersao(const Platform::PastaSegura &Temp,
                                      const Platform::PastaSegura &Terminal) {
  const std::string Nome = "version.upd";
  try {
    const std::optional<std::string> Anterior = ComoEInOut([&] { return Terminal.Ler(Nome); });
    TIniFile Ini = TIniFile::EmMemoria(Anterior ? QByteArray::fromStdString(*Anterior) : QByteArray());
    Ini.WriteString(QStringLiteral("Pacote"), QStringLiteral("Versao"), QString::number(FVersao));
    Ini.WriteString(QStringLiteral("Pacote"), QStringLiteral("Data Atualizacao"),
                    QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    const QByteArray Bytes = Ini.Conteudo();
    ComoEInOut([&] {
      Temp.Gravar(Nome, std::string_view(Bytes.constData(), size_t(Bytes.size())), FDono);
      Temp.Mover(Nome, Terminal, Nome);
    });
  } catch (const std::exception &E) {
    Relatar(TFalhasInstalacao::GravarArquivo(QString::fromStdString(Nome), ExceptionMessage(E)));
  }
}

void TPacoteAtualizador::Copiar(const Platform::PastaSegura &Temp, const Platform::PastaSegura &Terminal) {
  for (const std::string &Temporario : ComoEInOut([&] { return Temp.Arquivos(); })) {
    const QString NomeTemp = QString::fromStdString(Temporario);
    if (NomeTemp.contains(QLatin1String(".upd")))
      continue;
    const QString Nome = QString(NomeTemp).remove(SufixoTemp);
    try {
      if (Nome.isEmpty())
        throw EInOutError(QStringLiteral("O nome do arquivo não é válido."));
      ComoEInOut([&] { Temp.Mover(Temporario, Terminal, Nome.toStdString()); });
      ++FArquivosInstalados;
    } catch (const std::exception &E) {
      Relatar(TFalhasInstalacao::CopiarArquivo(Nome, ExceptionMessage(E)));
    }
    FProgresso->Avancar();
  }
}
