#include "Formatos/IniFile.h"

#include "Exceptions.h"
#include "Formatos/Ansi.h"

#include "ArquivoSeguro.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// The file is read at every call, like the profile-string calls of Windows do, and
// written whole through a temporary file that replaces it, so an interrupted write
// never leaves half a file behind.

namespace {

const QString QuebraDeLinha = QStringLiteral("\r\n");

QStringList Separar(const QByteArray &Bytes) {
  if (Bytes.isEmpty())
    return {};
  QStringList Linhas = FromAnsi(Bytes).split(QLatin1Char('\n'));
  if (!Linhas.isEmpty() && Linhas.last().isEmpty())
    Linhas.removeLast(); // the line break that ends the last line
  for (QString &Linha : Linhas) {
    if (Linha.endsWith(QLatin1Char('\r')))
      Linha.chop(1);
  }
  return Linhas;
}

// The folder may be the user's who unpacked the program: the file is read without
// following a link and without waiting on a FIFO planted at its name; what cannot be
// read is an empty file, as for the profile-string calls.
QStringList LerLinhas(const QString &FileName) {
  const QFileInfo Info(FileName);
  try {
    const std::optional<std::string> Bytes =
        Platform::TPastaSegura::Abrir(Info.absolutePath().toStdString()).Ler(Info.fileName().toStdString());
    return Bytes ? Separar(QByteArray::fromStdString(*Bytes)) : QStringList();
  } catch (const Platform::EArquivo &) {
    return {};
  }
}

QByteArray Juntar(const QStringList &Linhas) { return ToAnsi(Linhas.join(QuebraDeLinha) + QuebraDeLinha); }

void GravarLinhas(const QString &FileName, const QStringList &Linhas) {
  QSaveFile Arquivo(FileName);
  const QByteArray Bytes = Juntar(Linhas);
  if (!Arquivo.open(QIODevice::WriteOnly) || Arquivo.write(Bytes) != Bytes.size() || !Arquivo.commit())
    throw EInOutError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, Arquivo.errorString()));
}

// "[Name]": true with the trimmed name.
bool EhSecao(const QString &Linha, QString *Nome) {
  const QString Texto = Linha.trimmed();
  if (!Texto.startsWith(QLatin1Char('[')))
    return false;
  const qsizetype Fim = Texto.indexOf(QLatin1Char(']'));
  *Nome = Texto.mid(1, Fim < 0 ? -1 : Fim - 1).trimmed();
  return true;
}

// "Key=Value": true with the trimmed key; comments (";") and lines without "=" are no keys.
bool EhChave(const QString &Linha, QString *Chave, QString *Valor = nullptr) {
  const QString Texto = Linha.trimmed();
  const qsizetype Sinal = Texto.indexOf(QLatin1Char('='));
  if (Texto.startsWith(QLatin1Char(';')) || Texto.startsWith(QLatin1Char('[')) || Sinal <= 0)
    return false;
  *Chave = Texto.left(Sinal).trimmed();
  if (Valor)
    *Valor = Texto.mid(Sinal + 1).trimmed();
  return !Chave->isEmpty();
}

// A value in matching single or double quotes loses them, as Windows reads it.
QString SemAspas(const QString &Valor) {
  if (Valor.size() >= 2 && (Valor.front() == QLatin1Char('"') || Valor.front() == QLatin1Char('\'')) &&
      Valor.back() == Valor.front())
    return Valor.mid(1, Valor.size() - 2);
  return Valor;
}

bool Igual(const QString &A, const QString &B) {
  return A.trimmed().compare(B.trimmed(), Qt::CaseInsensitive) == 0;
}

// The lines [Inicio, Fim) below the header of the first section named Section; Inicio is
// -1 when there is no such section.
struct TFaixa {
  qsizetype Inicio = -1;
  qsizetype Fim = -1;
};

TFaixa AcharSecao(const QStringList &Linhas, const QString &Section) {
  TFaixa Faixa;
  QString Nome;
  for (qsizetype I = 0; I < Linhas.size(); ++I) {
    if (!EhSecao(Linhas.at(I), &Nome))
      continue;
    if (Faixa.Inicio >= 0) {
      Faixa.Fim = I;
      return Faixa;
    }
    if (Igual(Nome, Section)) {
      Faixa.Inicio = I + 1;
    }
  }
  if (Faixa.Inicio >= 0)
    Faixa.Fim = Linhas.size();
  return Faixa;
}

// Index of the key's line inside the section, or -1.
qsizetype AcharChave(const QStringList &Linhas, const TFaixa &Faixa, const QString &Key,
                     QString *Valor = nullptr) {
  QString Chave;
  for (qsizetype I = Faixa.Inicio; I >= 0 && I < Faixa.Fim; ++I) {
    if (EhChave(Linhas.at(I), &Chave, Valor) && Igual(Chave, Key))
      return I;
  }
  return -1;
}

// Where a new key of the section goes: after its last key, or after its header.
qsizetype PosicaoNovaChave(const QStringList &Linhas, const TFaixa &Faixa) {
  qsizetype Posicao = Faixa.Inicio;
  QString Chave;
  for (qsizetype I = Faixa.Inicio; I < Faixa.Fim; ++I) {
    if (EhChave(Linhas.at(I), &Chave))
      Posicao = I + 1;
  }
  return Posicao;
}

} // namespace

TIniFile::TIniFile(QString FileName) : FFileName(std::move(FileName)) {}

TIniFile TIniFile::EmMemoria(const QByteArray &Conteudo) {
  TIniFile Ini{QString()};
  Ini.FMemoria = std::make_shared<QStringList>(Separar(Conteudo));
  return Ini;
}

QByteArray TIniFile::Conteudo() const { return Juntar(Linhas()); }

QStringList TIniFile::Linhas() const { return FMemoria ? *FMemoria : LerLinhas(FFileName); }

void TIniFile::Gravar(const QStringList &Novas) {
  if (FMemoria)
    *FMemoria = Novas;
  else
    GravarLinhas(FFileName, Novas);
}

QString TIniFile::ReadString(const QString &Section, const QString &Key, const QString &Default) const {
  const QStringList Linhas = this->Linhas();
  QString Valor;
  if (AcharChave(Linhas, AcharSecao(Linhas, Section), Key, &Valor) < 0)
    return Default;
  return SemAspas(Valor);
}

qint32 TIniFile::ReadInteger(const QString &Section, const QString &Key, qint32 Default) const {
  QString Texto = ReadString(Section, Key, QString());
  int Base = 10;
  if (Texto.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) && Texto.size() > 2) {
    Texto = Texto.mid(2);
    Base = 16;
  } else if (Texto.startsWith(QLatin1Char('$'))) {
    Texto = Texto.mid(1);
    Base = 16;
  }
  bool Ok = false;
  const qint32 Valor = Base == 16 ? qint32(Texto.toUInt(&Ok, 16)) : Texto.toInt(&Ok, 10);
  return Ok ? Valor : Default;
}

bool TIniFile::ValueExists(const QString &Section, const QString &Key) const {
  const QStringList Linhas = this->Linhas();
  return AcharChave(Linhas, AcharSecao(Linhas, Section), Key) >= 0;
}

QStringList TIniFile::ReadSections() const {
  QStringList Secoes;
  QString Nome;
  for (const QString &Linha : Linhas()) {
    if (EhSecao(Linha, &Nome) && !Secoes.contains(Nome, Qt::CaseInsensitive))
      Secoes.append(Nome);
  }
  return Secoes;
}

QStringList TIniFile::ReadSection(const QString &Section) const {
  const QStringList Linhas = this->Linhas();
  const TFaixa Faixa = AcharSecao(Linhas, Section);
  QStringList Chaves;
  QString Chave;
  for (qsizetype I = Faixa.Inicio; I >= 0 && I < Faixa.Fim; ++I) {
    if (EhChave(Linhas.at(I), &Chave) && !Chaves.contains(Chave, Qt::CaseInsensitive))
      Chaves.append(Chave);
  }
  return Chaves;
}

void TIniFile::WriteString(const QString &Section, const QString &Key, const QString &Value) {
  QStringList Linhas = this->Linhas();
  const TFaixa Faixa = AcharSecao(Linhas, Section);
  if (Faixa.Inicio < 0) {
    Linhas.append(QLatin1Char('[') + Section + QLatin1Char(']'));
    Linhas.append(Key + QLatin1Char('=') + Value);
  } else if (const qsizetype Linha = AcharChave(Linhas, Faixa, Key); Linha >= 0) {
    QString Chave;
    EhChave(Linhas.at(Linha), &Chave);
    Linhas[Linha] = Chave + QLatin1Char('=') + Value;
  } else {
    Linhas.insert(PosicaoNovaChave(Linhas, Faixa), Key + QLatin1Char('=') + Value);
  }
  Gravar(Linhas);
}

void TIniFile::WriteInteger(const QString &Section, const QString &Key, qint32 Value) {
  WriteString(Section, Key, QString::number(Value));
}
