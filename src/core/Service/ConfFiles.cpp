/*
 * Writes a terminal's three configuration files into FDir and registers the terminal on the
 * server. CreateConfFiles writes connection.conf first and keeps the MD5 of its exact bytes in
 * FHashComputador. It then writes sistema_kap.ini, which stores that hash, and conf_vemar.ini.
 * Each file is read through a TPastaSegura, updated in memory so that keys not set here are kept,
 * and replaced whole with owner FDono; platform errors become EInOutError. InserirTerminal sends
 * FHashComputador, so it needs CreateConfFiles first, or the row gets an empty hash.
 */
#include "Service/ConfFiles.h"

#include "Exceptions.h"
#include "Formatos/Ansi.h"
#include "Formatos/Crypt.h"
#include "Formatos/IniFile.h"
#include "Helper/Instalador.h"
#include "Helper/MacAddress.h"
#include "KapBuildSettings.h"
#include "Service/Database.h"
#include "Service/Network.h"

#include "ArquivoSeguro.h"

#include <QCryptographicHash>
#include <QFile>

namespace {
const QString SecaoConnection = QStringLiteral("connection");

QString SimNao(bool Valor) { return Valor ? QStringLiteral("S") : QStringLiteral("N"); }

// The terminal folder may be writable by the desktop user: the file's earlier bytes are
// read without following a link, and the new ones replace it whole (never written
// through a link, never left half written).
TIniFile LerIni(const Platform::TPastaSegura &Pasta, const QString &Nome) {
  const std::optional<std::string> Bytes = Pasta.Ler(Nome.toStdString());
  // A missing file starts an empty ini, so the first run writes only the keys set here.
  return TIniFile::EmMemoria(Bytes ? QByteArray::fromStdString(*Bytes) : QByteArray());
}

void GravarArquivo(const Platform::TPastaSegura &Pasta, const QString &Nome, const QByteArray &Bytes,
                   const Platform::TDonoArquivo &Dono) {
  try {
    Pasta.Gravar(Nome.toStdString(), std::string_view(Bytes.constData(), size_t(Bytes.size())), Dono);
  } catch (const std::exception &E) {
    // Callers see every write failure as EInOutError, carrying the platform's message.
    throw EInOutError(QString::fromUtf8(E.what()));
  }
}
} // namespace

// The computer name and the adapter address are read once, here, and reused by both the files and
// the registration.
TConfFiles::TConfFiles()
    : FNomeComputador(NetworkService::GetComputerName()),
      FMacAddress(TMacAddressHelper::GetFirstMacAdress()) {}

QString TConfFiles::StringToHex(const QString &Texto) {
  QString Hex;
  for (const QChar C : Texto)
    Hex += QStringLiteral("%1").arg(C.unicode(), 2, 16, QLatin1Char('0')).toUpper();
  return Hex;
}

void TConfFiles::Write(TIniFile &Ini, const QString &Key, const QString &Value) {
  // An empty value is written as an empty entry, not as hex.
  Ini.WriteString(SecaoConnection, Key, Value.isEmpty() ? QString() : StringToHex(Value));
}

void TConfFiles::Write(TIniFile &Ini, const QString &Key, qint32 Value) {
  // Numbers go through their decimal text: 12 becomes "12", which is written as "3132".
  Write(Ini, Key, QString::number(Value));
}

QString TConfFiles::UsuarioBanco() const {
  // An empty field falls back to the build's default user; SenhaBanco likewise falls back to
  // SenhaPadrao.
  return FServidor.Usuario.isEmpty() ? QString::fromUtf8(KapBuildSettings::DatabaseUsuarioPadrao)
                                     : FServidor.Usuario;
}

QString TConfFiles::SenhaBanco() const { return FServidor.Senha.isEmpty() ? SenhaPadrao() : FServidor.Senha; }

// The checksum registered is the one of the bytes that were written whole: a file that
// could not be written raises before it, and nothing is registered.
void TConfFiles::CreateConfFiles() {
  // toHex gives lower-case digits, and GetHashComputador lower-cases its result too, so the two
  // compare as equal texts.
  FHashComputador =
      QString::fromLatin1(QCryptographicHash::hash(SaveConnectionConf(), QCryptographicHash::Md5).toHex());
  SaveSistemaKapIni();
  SaveConfVemar();
}

QString TConfFiles::GetHashComputador() const {
  // With no connection.conf there is no hash, and the result is an empty text.
  if (!QFile::exists(GetConnectionConfFileName()))
    return QString();
  return GetMD5(GetConnectionConfFileName()).toLower();
}

QByteArray TConfFiles::SaveConnectionConf() {
  const Platform::TPastaSegura Pasta = AbrirDir();
  TIniFile Ini = LerIni(Pasta, QStringLiteral("connection.conf"));
  Write(Ini, QStringLiteral("DatabaseIP"), FServidor.IP);
  Write(Ini, QStringLiteral("MacAdress"), FMacAddress);
  Write(Ini, QStringLiteral("CodFisica"), FServidor.Filial.ID);
  Write(Ini, QStringLiteral("Databasename"), FServidor.Database);
  Write(Ini, QStringLiteral("Usuario"), UsuarioBanco());
  Write(Ini, QStringLiteral("Senha"), SenhaBanco());
  Write(Ini, QStringLiteral("Name"), FNomeComputador);
  Write(Ini, QStringLiteral("Cnpj"), FServidor.Filial.CNPJ);
  // The same bytes are written and returned, so the hash matches the file exactly.
  const QByteArray Bytes = Ini.Conteudo();
  GravarArquivo(Pasta, QStringLiteral("connection.conf"), Bytes, FDono);
  return Bytes;
}

Platform::TPastaSegura TConfFiles::AbrirDir() const {
  try {
    return Platform::TPastaSegura::Abrir(FDir.toStdString());
  } catch (const std::exception &E) {
    throw EInOutError(QString::fromUtf8(E.what()));
  }
}

void TConfFiles::SaveSistemaKapIni() {
  const Platform::TPastaSegura Pasta = AbrirDir();
  TIniFile Ini = LerIni(Pasta, QStringLiteral("sistema_kap.ini"));
  Ini.WriteString(QStringLiteral("ip"), QStringLiteral("local"), FServidor.IP);
  Ini.WriteString(QStringLiteral("ip"), QStringLiteral("database"), FServidor.Database);
  Ini.WriteString(QStringLiteral("ip"), QStringLiteral("hash"), FHashComputador);
  // The database password is stored enciphered with ChaveSenhas, not as plain text.
  Ini.WriteString(QStringLiteral("ip"), QStringLiteral("senha"),
                  Crypt(QStringLiteral("E"), SenhaBanco(), ChaveSenhas()));
  // The physical and logical branch codes are both set to the one branch ID.
  Ini.WriteInteger(QStringLiteral("FilialMatriz"), QStringLiteral("CodFisica"), FServidor.Filial.ID);
  Ini.WriteInteger(QStringLiteral("FilialMatriz"), QStringLiteral("CodLogica"), FServidor.Filial.ID);
  Ini.WriteInteger(QStringLiteral("relatorios"), QStringLiteral("homologacao"), 0);
  Ini.WriteInteger(QStringLiteral("Orator"), QStringLiteral("fontes"), 1);
  Ini.WriteInteger(QStringLiteral("venda"), QStringLiteral("check9"), 1);
  Ini.WriteInteger(QStringLiteral("venda"), QStringLiteral("check11"), 0);
  Ini.WriteInteger(QStringLiteral("venda"), QStringLiteral("check12"), 0);
  Ini.WriteInteger(QStringLiteral("venda"), QStringLiteral("check13"), 0);
  GravarArquivo(Pasta, QStringLiteral("sistema_kap.ini"), Ini.Conteudo(), FDono);
}

void TConfFiles::SaveConfVemar() {
  const QString Texto =
      Crypt(QStringLiteral("E"), QStringLiteral("[venda]"), ChaveConfVenda()) + QStringLiteral("\r\n") +
      Crypt(QStringLiteral("E"), QStringLiteral("caixa=1"), ChaveConfVenda()) + QStringLiteral("\r\n");
  GravarArquivo(AbrirDir(), QStringLiteral("conf_vemar.ini"), ToAnsi(Texto), FDono);
}

// The registration keeps the statement's form ("replace into" and the server's now())
// with every value bound, since the computer name may hold any character.
void TConfFiles::InserirTerminal() {
  const QString Sql = QStringLiteral(
      "replace into identificacao_terminais (   mac_address , filial_fisica , pc_name , caixa , "
      "balcao , servidor , data_identificacao , hash_identificacao) values ( :mac_address, "
      ":filial_fisica, :pc_name, :caixa, :balcao, :servidor, now(), :hash_identificacao); ");
  // The values follow the order of the placeholders; caixa, balcao and servidor are "S" or "N"
  // according to which shortcut types Fatalhos holds.
  const QVariantList Parametros = {FMacAddress,
                                   FServidor.Filial.ID,
                                   FNomeComputador,
                                   SimNao(Fatalhos.Contains(TTipoTerminal::ttCaixa)),
                                   SimNao(Fatalhos.Contains(TTipoTerminal::ttBalcao)),
                                   SimNao(Fatalhos.Contains(TTipoTerminal::ttRetaguarda)),
                                   FHashComputador};
  TConnectionPtr Conn = TDatabase::GetConnection(
      TConnectionParam::Get(FServidor.IP, FServidor.Database, FServidor.Usuario, FServidor.Senha));
  TDatabase::ExecuteSql(*Conn, Sql, Parametros);
}
