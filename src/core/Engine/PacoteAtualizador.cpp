#include "Engine/PacoteAtualizador.h"

#include "Engine/ExtratorZip.h"
#include "Engine/FalhasInstalacao.h"
#include "Engine/ReconstrucaoArquivo.h"
#include "Exceptions.h"
#include "Helper/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const QString SufixoTemp = QStringLiteral(".tmp");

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
      Nome.contains(QLatin1Char('/')) || Nome.contains(QLatin1Char('\\')))
    throw EInOutError(QStringLiteral("O nome do arquivo não é válido."));
}

// The two temporary folders of one pass: made empty at the start, removed at the end.
class TPastasTemporarias {
public:
  explicit TPastasTemporarias(const QString &Dir) : FDirTemp(TPacoteAtualizador::DirTemp(Dir)) {
    QDir(FDirTemp).removeRecursively();
    if (!QDir().mkpath(TPacoteAtualizador::DirTempUnzip(Dir)))
      throw EInOutError(QStringLiteral("Não foi possível criar a pasta temporária \"%1\".").arg(FDirTemp));
  }
  ~TPastasTemporarias() { QDir(FDirTemp).removeRecursively(); }
  TPastasTemporarias(const TPastasTemporarias &) = delete;
  TPastasTemporarias &operator=(const TPastasTemporarias &) = delete;

private:
  QString FDirTemp;
};

// Moves (or, across file systems, copies) Origem onto Destino, replacing it; a
// read-only Destino is made writable first. True when Destino is the new file.
bool Substituir(const QString &Origem, const QString &Destino) {
  if (QFileInfo(Destino).isFile())
    QFile::setPermissions(Destino, QFile::permissions(Destino) | QFile::WriteOwner | QFile::WriteUser);
  if (std::rename(QFile::encodeName(Origem).constData(), QFile::encodeName(Destino).constData()) == 0)
    return true;
  QFile::remove(Destino);
  return QFile::copy(Origem, Destino);
}

QStringList ArquivosDa(const QString &Pasta) {
  return QDir(Pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

TPacoteAtualizador::TPacoteAtualizador(const TServidor &Servidor, TRelatorFalha Relator)
    : FConn(TDatabase::GetConnection(TConnectionParam::Get(Servidor.IP, QStringLiteral("atualizador"),
                                                           Servidor.Usuario, Servidor.Senha))),
      FRelator(std::move(Relator)) {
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

void TPacoteAtualizador::InstalarEm(const QString &Dir) {
  TPastasTemporarias Pastas(Dir);
  // The figures end with the pass, also when it raises.
  const std::unique_ptr<TRelatorProgresso, void (*)(TRelatorProgresso *)> Figuras(
      FProgresso, [](TRelatorProgresso *P) { P->Encerrar(); });
  Baixar(Dir);
  FProgresso->Iniciar(TFaseProgresso::Arquivos, ArquivosAInstalar(Dir));
  Extrair(Dir);
  GravarVersao(Dir);
  Copiar(Dir);
  if (!Substituir(DirTemp(Dir) + QStringLiteral("version.upd"), Dir + QStringLiteral("version.upd")))
    throw EInOutError(QStringLiteral("Não foi possível copiar o arquivo \"version.upd\"."));
}

void TPacoteAtualizador::Baixar(const QString &Dir) {
  qint64 Partes = 0;
  for (const TArquivoPacote &Arquivo : FArquivos)
    Partes += std::max(Arquivo.Partes, 0);
  FProgresso->Iniciar(TFaseProgresso::Download, Partes);
  for (const TArquivoPacote &Arquivo : FArquivos)
    BaixarArquivo(Dir, Arquivo);
}

// A file that cannot be rebuilt whole, or whose checksum differs, leaves the
// temporary folders at once, so that neither the extraction nor the copy takes it.
void TPacoteAtualizador::BaixarArquivo(const QString &Dir, const TArquivoPacote &Arquivo) {
  const QString Pasta = EhZip(Arquivo.NomeArquivo) ? DirTempUnzip(Dir) : DirTemp(Dir);
  const QString Nome = Pasta + Arquivo.NomeArquivo + SufixoTemp;
  try {
    ValidarNome(Arquivo.NomeArquivo);
    const auto AoReceberParte = [this](qint64 Bytes) {
      FBytesBaixados += Bytes;
      FProgresso->Avancar(1, Bytes);
    };
    if (TReconstrucaoArquivo::Executar(*FConn, Arquivo, Nome, AoReceberParte))
      return;
    QFile::remove(Nome);
    FRelator(TFalhasInstalacao::RestaurarArquivo(Arquivo.NomeArquivo, QString()));
  } catch (const std::exception &E) {
    if (!Arquivo.NomeArquivo.contains(QLatin1Char('/')) && !Arquivo.NomeArquivo.contains(QLatin1Char('\\')))
      QFile::remove(Nome);
    FRelator(TFalhasInstalacao::RestaurarArquivo(Arquivo.NomeArquivo, ExceptionMessage(E)));
  }
}

void TPacoteAtualizador::Extrair(const QString &Dir) {
  for (const QString &NomeTemp : ArquivosDa(DirTempUnzip(Dir))) {
    QString Nome = NomeTemp;
    Nome.chop(SufixoTemp.size());
    try {
      const TResultadoExtracao Resultado =
          TExtratorZip::Extrair(DirTempUnzip(Dir) + NomeTemp, Dir, [this] { FProgresso->Avancar(); });
      FArquivosInstalados += Resultado.Arquivos;
      for (const QString &Item : Resultado.Recusados)
        FRelator(TFalhasInstalacao::ItemRecusado(Nome, Item));
      for (const QString &Falha : Resultado.Falhas)
        FRelator(TFalhasInstalacao::ExtrairArquivo(Nome, Falha));
    } catch (const std::exception &E) {
      FRelator(TFalhasInstalacao::ExtrairArquivo(Nome, ExceptionMessage(E)));
    }
  }
}

// version.upd records the package and when it was installed (Brazilian short date and
// long time, the regional format of the stores).
void TPacoteAtualizador::GravarVersao(const QString &Dir) {
  TIniFile Ini(DirTemp(Dir) + QStringLiteral("version.upd"));
  Ini.WriteString(QStringLiteral("Pacote"), QStringLiteral("Versao"), QString::number(FVersao));
  Ini.WriteString(QStringLiteral("Pacote"), QStringLiteral("Data Atualizacao"),
                  QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

// The archives' entries and the plain files to copy: what the extraction and the copy
// will go through, known before either starts.
qint64 TPacoteAtualizador::ArquivosAInstalar(const QString &Dir) const {
  qint64 Total = 0;
  for (const QString &NomeTemp : ArquivosDa(DirTempUnzip(Dir)))
    Total += std::max<qint64>(TExtratorZip::ContarEntradas(DirTempUnzip(Dir) + NomeTemp), 0);
  for (const QString &NomeTemp : ArquivosDa(DirTemp(Dir)))
    Total += NomeTemp.contains(QLatin1String(".upd")) ? 0 : 1;
  return Total;
}

void TPacoteAtualizador::Copiar(const QString &Dir) {
  for (const QString &NomeTemp : ArquivosDa(DirTemp(Dir))) {
    if (!NomeTemp.contains(QLatin1String(".upd"))) {
      CopiarArquivo(Dir, NomeTemp);
      FProgresso->Avancar();
    }
  }
}

void TPacoteAtualizador::CopiarArquivo(const QString &Dir, const QString &NomeTemp) {
  const QString Nome = QString(NomeTemp).remove(SufixoTemp);
  const bool Copiado = !Nome.isEmpty() && Substituir(DirTemp(Dir) + NomeTemp, Dir + Nome);
  if (!Copiado || !QFileInfo(Dir + Nome).isFile())
    FRelator(TFalhasInstalacao::CopiarArquivo(Nome));
  else
    ++FArquivosInstalados;
}
