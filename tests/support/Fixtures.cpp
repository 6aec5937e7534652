/*
 * Creates the schemas and rows of the two kinds of test database. A store database is built table
 * by table, each table only when its flag is set. The atualizador database holds packages whose
 * files are split into numbered pieces. Each ExecuteSql call receives its values as a bound list,
 * so no value is spliced into the SQL text. During CriarAtualizador, every Pacote call shares two
 * pieces of state: the next free file id and the set of ids already written. Bytes supplies
 * reproducible contents for those files.
 */
#include "support/Fixtures.h"

#include "support/TestServers.h"

#include <QCryptographicHash>
#include <QSet>

namespace Fixtures {
namespace {

const char *const SqlIdentificacaoServidor = R"sql(CREATE TABLE identificacao_servidor (
  filial_id INT(11) NOT NULL DEFAULT 0,
  cnpj_servidor VARCHAR(20) NULL DEFAULT NULL,
  tipo_servidor CHAR(1) NULL DEFAULT NULL,
  data_identificacao DATETIME NULL DEFAULT NULL,
  hash_identificacao VARCHAR(255) NULL DEFAULT NULL,
  apagado CHAR(1) NULL DEFAULT 'N',
  PRIMARY KEY (filial_id)))sql";

const char *const SqlFilial = R"sql(CREATE TABLE filial (
  filial_id INT(11) NOT NULL,
  psi_nomest VARCHAR(60) NULL DEFAULT NULL,
  cgc VARCHAR(20) NULL DEFAULT NULL,
  PRIMARY KEY (filial_id)))sql";

const char *const SqlUsuario = R"sql(CREATE TABLE usuario (
  usuario_id INT(11) NOT NULL,
  nome VARCHAR(60) NULL DEFAULT NULL,
  senha VARCHAR(60) NULL DEFAULT NULL,
  apagado CHAR(1) NULL DEFAULT 'N',
  status CHAR(1) NULL DEFAULT 'S',
  PRIMARY KEY (usuario_id)))sql";

const char *const SqlTerminais = R"sql(CREATE TABLE identificacao_terminais (
  mac_address VARCHAR(30) NOT NULL,
  filial_fisica INT(11) NULL DEFAULT NULL,
  pc_name VARCHAR(60) NULL DEFAULT NULL,
  caixa CHAR(1) NULL DEFAULT 'N',
  balcao CHAR(1) NULL DEFAULT 'N',
  servidor CHAR(1) NULL DEFAULT 'N',
  data_identificacao DATETIME NULL DEFAULT NULL,
  hash_identificacao VARCHAR(255) NULL DEFAULT NULL,
  UNIQUE KEY uk_mac_address (mac_address)))sql";

const char *const SqlEmail = R"sql(CREATE TABLE email_notificacao_sistema (
  host VARCHAR(100) NULL DEFAULT NULL,
  porta VARCHAR(10) NULL DEFAULT NULL,
  email VARCHAR(100) NULL DEFAULT NULL,
  senha VARCHAR(255) NULL DEFAULT NULL,
  utiliza_criptografia CHAR(1) NULL DEFAULT NULL,
  tipo_criptografia VARCHAR(10) NULL DEFAULT NULL))sql";

const char *const SqlPacote = R"sql(CREATE TABLE pacote (
  pacote_id INT(11) NOT NULL,
  versao BIGINT(20) NOT NULL DEFAULT 0,
  apagado CHAR(1) NOT NULL DEFAULT 'N',
  liberado CHAR(1) NOT NULL DEFAULT 'N',
  PRIMARY KEY (pacote_id)))sql";

const char *const SqlPacoteDet = R"sql(CREATE TABLE pacote_det (
  pacote_id INT(11) NOT NULL,
  executavel_id INT(11) NOT NULL,
  PRIMARY KEY (pacote_id, executavel_id)))sql";

const char *const SqlExecutavelCab = R"sql(CREATE TABLE executavel_cab (
  executavel_id INT(11) NOT NULL,
  nome_arquivo VARCHAR(255) NOT NULL,
  partes INT(11) NOT NULL DEFAULT 0,
  md5_executavel VARCHAR(32) NULL DEFAULT NULL,
  PRIMARY KEY (executavel_id)))sql";

const char *const SqlExecutavelDet = R"sql(CREATE TABLE executavel_det (
  executavel_id INT(11) NOT NULL,
  parte_id INT(11) NOT NULL,
  binario LONGBLOB NULL,
  PRIMARY KEY (executavel_id, parte_id)))sql";

// Runs one of the schema texts above as a single statement.
void Criar(TConnection &Conn, const char *Sql) { TDatabase::ExecuteSql(Conn, QString::fromUtf8(Sql)); }

void IdentificacaoServidor(TConnection &Conn, const BancoLoja &L) {
  // The table is created even when IdentificacaoServidor is false, which yields an existing but
  // empty table.
  Criar(Conn, SqlIdentificacaoServidor);
  if (!L.IdentificacaoServidor)
    return;
  TDatabase::ExecuteSql(
      Conn,
      QStringLiteral("INSERT INTO identificacao_servidor (filial_id, cnpj_servidor, "
                     "tipo_servidor, data_identificacao, hash_identificacao, apagado) "
                     "VALUES (:filial_id, :cnpj, :tipo, :data, :hash, :apagado)"),
      {L.FilialId, L.CnpjServidor, L.TipoServidor, L.DataIdentificacao, L.HashIdentificacao, L.Apagado});
}

void Filiais(TConnection &Conn, const BancoLoja &L) {
  Criar(Conn, SqlFilial);
  // The main branch row is inserted first, then OutrasFiliais in order. An entry that repeats a
  // filial_id collides with the primary key.
  QList<LinhaFilial> Todas{LinhaFilial{L.FilialId, L.PsiNomest, L.Cgc}};
  Todas += L.OutrasFiliais;
  for (const LinhaFilial &F : Todas)
    TDatabase::ExecuteSql(
        Conn, QStringLiteral("INSERT INTO filial (filial_id, psi_nomest, cgc) VALUES (:id, :nome, :cgc)"),
        {F.FilialId, F.PsiNomest, F.Cgc});
}

void Usuarios(TConnection &Conn, const BancoLoja &L) {
  Criar(Conn, SqlUsuario);
  for (const LinhaUsuario &U : L.Usuarios)
    TDatabase::ExecuteSql(Conn,
                          QStringLiteral("INSERT INTO usuario (usuario_id, nome, senha, apagado, status) "
                                         "VALUES (:id, :nome, :senha, :apagado, :status)"),
                          {U.UsuarioId, U.Nome, U.Senha, U.Apagado, U.Status});
}

void Terminais(TConnection &Conn, const BancoLoja &L) {
  Criar(Conn, SqlTerminais);
  // data_identificacao is filled on the server with NOW(), so LinhaTerminal has no date field. A
  // repeated MacAddress breaks the unique key on mac_address.
  for (const LinhaTerminal &T : L.Terminais)
    TDatabase::ExecuteSql(
        Conn,
        QStringLiteral("INSERT INTO identificacao_terminais (mac_address, filial_fisica, "
                       "pc_name, caixa, balcao, servidor, data_identificacao, "
                       "hash_identificacao) VALUES (:mac, :filial, :pc, :caixa, :balcao, "
                       ":servidor, NOW(), :hash)"),
        {T.MacAddress, T.FilialFisica, T.PcName, T.Caixa, T.Balcao, T.Servidor, T.HashIdentificacao});
}

void Email(TConnection &Conn, const BancoLoja &L) {
  Criar(Conn, SqlEmail);
  // Without an Email row, the table exists but stays empty.
  if (!L.Email)
    return;
  const LinhaEmail &E = *L.Email;
  TDatabase::ExecuteSql(Conn,
                        QStringLiteral("INSERT INTO email_notificacao_sistema (host, porta, email, senha, "
                                       "utiliza_criptografia, tipo_criptografia) VALUES (:host, :porta, "
                                       ":email, :senha, :utiliza, :tipo)"),
                        {E.Host, E.Porta, E.Email, E.Senha, E.UtilizaCriptografia, E.TipoCriptografia});
}

// Inserts one file and its pieces once; later packages that name the same id only
// point to it.
void Arquivo(TConnection &Conn, const ArquivoArmazenado &A, qint32 Id) {
  // qMax guards the loop against a zero or negative size, which would never advance Inicio. For
  // example, 150000 bytes in pieces of 65536 give pieces 1 to 3 of 65536, 65536 and 18928 bytes.
  const int Tamanho = qMax(1, A.TamanhoParte);
  int Parte = 0;
  // Empty content skips the loop entirely: no executavel_det row is written and Parte stays 0.
  for (qsizetype Inicio = 0; Inicio < A.Conteudo.size(); Inicio += Tamanho) {
    ++Parte;
    TDatabase::ExecuteSql(
        Conn,
        QStringLiteral(
            "INSERT INTO executavel_det (executavel_id, parte_id, binario) VALUES (:id, :parte, :b)"),
        {Id, Parte, A.Conteudo.mid(Inicio, Tamanho)});
  }
  // The header row is written after the pieces because partes defaults to the final Parte count.
  // Setting Partes or Md5 stores a deliberately mismatching value instead.
  TDatabase::ExecuteSql(Conn,
                        QStringLiteral("INSERT INTO executavel_cab (executavel_id, nome_arquivo, partes, "
                                       "md5_executavel) VALUES (:id, :nome, :partes, :md5)"),
                        {Id, A.NomeArquivo, A.Partes.value_or(Parte), A.Md5.value_or(Md5(A.Conteudo))});
}

void Pacote(TConnection &Conn, const PacoteArmazenado &P, qint32 &ProximoId, QSet<qint32> &Gravados) {
  TDatabase::ExecuteSql(
      Conn,
      QStringLiteral("INSERT INTO pacote (pacote_id, versao, apagado, liberado) VALUES (:id, :v, :a, :l)"),
      {P.PacoteId, P.Versao, P.Apagado, P.Liberado});
  for (const ArquivoArmazenado &A : P.Arquivos) {
    // Id 0 takes the next free number. Raising ProximoId past every id seen keeps later automatic
    // ids from reusing it.
    qint32 Id = A.ExecutavelId;
    if (Id == 0)
      Id = ProximoId;
    ProximoId = qMax(ProximoId, Id + 1);
    // Gravados is shared across every package, so a file id named again only adds its pacote_det
    // link, and its bytes are stored once.
    if (!Gravados.contains(Id)) {
      Arquivo(Conn, A, Id);
      Gravados.insert(Id);
    }
    TDatabase::ExecuteSql(Conn,
                          QStringLiteral("INSERT INTO pacote_det (pacote_id, executavel_id) VALUES (:p, :e)"),
                          {P.PacoteId, Id});
  }
}

} // namespace

void CriarBancoLoja(int Role, const QString &Database, const BancoLoja &Loja) {
  TestServers::RecreateDatabase(Role, Database);
  TConnectionPtr Conn = TestServers::Admin(Role, Database);
  if (Loja.TabelaIdentificacaoServidor)
    IdentificacaoServidor(*Conn, Loja);
  if (Loja.TabelaFilial)
    Filiais(*Conn, Loja);
  if (Loja.TabelaUsuario)
    Usuarios(*Conn, Loja);
  if (Loja.TabelaTerminais)
    Terminais(*Conn, Loja);
  if (Loja.TabelaEmail)
    Email(*Conn, Loja);
}

void CriarAtualizador(int Role, const QList<PacoteArmazenado> &Pacotes, const QString &Database) {
  TestServers::RecreateDatabase(Role, Database);
  TConnectionPtr Conn = TestServers::Admin(Role, Database);
  for (const char *Sql : {SqlPacote, SqlPacoteDet, SqlExecutavelCab, SqlExecutavelDet})
    Criar(*Conn, Sql);
  // Explicit ids are collected from all packages first, so an automatic id cannot take one that a
  // later package names. For example, package 1 with an id-0 file and package 2 with id 1 start
  // ProximoId at 2, so the automatic file gets 2.
  qint32 ProximoId = 1;
  for (const PacoteArmazenado &P : Pacotes)
    for (const ArquivoArmazenado &A : P.Arquivos)
      ProximoId = qMax(ProximoId, A.ExecutavelId + 1);
  QSet<qint32> Gravados;
  for (const PacoteArmazenado &P : Pacotes)
    Pacote(*Conn, P, ProximoId, Gravados);
}

// toHex yields lower-case digits, matching the default stored in md5_executavel.
QString Md5(const QByteArray &Bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(Bytes, QCryptographicHash::Md5).toHex());
}

QByteArray Bytes(int Tamanho, quint32 Semente) {
  QByteArray R(Tamanho, Qt::Uninitialized);
  // A zero state would stay zero under these shifts, so seed 0 is replaced by 1; seeds 0 and 1
  // therefore give the same bytes.
  quint32 X = Semente ? Semente : 1;
  for (int I = 0; I < Tamanho; ++I) {
    X ^= X << 13;
    X ^= X >> 17;
    X ^= X << 5;
    // Each output byte is the low eight bits of the state after one round of three shift-and-xor
    // steps.
    R[I] = char(X & 0xFF);
  }
  return R;
}

} // namespace Fixtures
