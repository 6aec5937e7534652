// Builders of the databases that the tests read: a store's retail database and the
// update-package database "atualizador". Every builder drops and re-creates its
// database on the chosen test server (TestServers::Papel) and fills it with bound
// parameters, so any text or byte survives unchanged.
//
// Database names: the test servers are shared by every test executable (db_tests,
// ui_tests, cli_tests), so give store databases names that are unique to your suite,
// for example "ui_loja_auth". The discovery roles (DoisBancos, SemAtualizador,
// EscritorioEFilialC) belong to the discovery tests; everyone else uses Geral or Manual.
//
//   Fixtures::BancoLoja Loja;                  // branch 1, an "L" server, apagado "N"
//   Loja.Usuarios = {Fixtures::LinhaUsuario(7, "MARIA", "segredo")};
//   Fixtures::CriarBancoLoja(TestServers::Geral, "ui_loja_login", Loja);
//
//   Fixtures::ArquivoArmazenado Ruim("Ruim.dll", "x");
//   Ruim.Md5 = "00";                          // a file whose checksum does not match
//   Fixtures::CriarAtualizador(TestServers::Geral,
//       {Fixtures::PacoteArmazenado(3, 2024010101, {Fixtures::ArquivoArmazenado("Caixa.exe", Bytes, 1000),
//       Ruim})});
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace Fixtures {

// A row of `filial`.
struct LinhaFilial {
  LinhaFilial() = default;
  LinhaFilial(qint32 Id, QString Nome, QVariant CgcFilial = QStringLiteral("12345678000195"))
      : FilialId(Id), PsiNomest(std::move(Nome)), Cgc(std::move(CgcFilial)) {}
  qint32 FilialId = 1;
  QString PsiNomest = QStringLiteral("LOJA TESTE"); // the branch's name
  QVariant Cgc = QStringLiteral("12345678000195");  // tax number; QVariant() for NULL
};

// A row of `usuario`. Apagado and Status may be QVariant() for NULL.
struct LinhaUsuario {
  LinhaUsuario() = default;
  LinhaUsuario(qint32 Id, QString NomeUsuario, QString SenhaUsuario,
               QVariant ApagadoUsuario = QStringLiteral("N"), QVariant StatusUsuario = QStringLiteral("S"))
      : UsuarioId(Id), Nome(std::move(NomeUsuario)), Senha(std::move(SenhaUsuario)),
        Apagado(std::move(ApagadoUsuario)), Status(std::move(StatusUsuario)) {}
  qint32 UsuarioId = 1;
  QString Nome;
  QString Senha; // stored in plain text, as the retail system does
  QVariant Apagado = QStringLiteral("N");
  QVariant Status = QStringLiteral("S");
};

// A row of `identificacao_terminais`.
struct LinhaTerminal {
  LinhaTerminal() = default;
  explicit LinhaTerminal(QString Mac, qint32 Filial = 1) : MacAddress(std::move(Mac)), FilialFisica(Filial) {}
  QString MacAddress;
  qint32 FilialFisica = 1;
  QString PcName = QStringLiteral("CAIXA01");
  QString Caixa = QStringLiteral("S");
  QString Balcao = QStringLiteral("N");
  QString Servidor = QStringLiteral("N");
  QString HashIdentificacao;
};

// The row of `email_notificacao_sistema`. Every column is text (porta too, so that
// " 587 " can be stored); QVariant() stores NULL.
struct LinhaEmail {
  QVariant Host = QStringLiteral("smtp.exemplo.com.br");
  QVariant Porta = QStringLiteral("587");
  QVariant Email = QStringLiteral("avisos@exemplo.com.br");
  QVariant Senha; // already enciphered text, as the store keeps it
  QVariant UtilizaCriptografia = QStringLiteral("S");
  QVariant TipoCriptografia = QStringLiteral("T");
};

// A store's retail database. The defaults give a valid store ("L" server of branch 1
// with its identification row, its `filial` row and empty user, terminal and mail
// tables). Switch a table off to build a database that lacks it (queries on it then
// fail with 1146).
struct BancoLoja {
  // identificacao_servidor (one row unless IdentificacaoServidor is false)
  qint32 FilialId = 1;
  QVariant CnpjServidor = QStringLiteral("12345678000195");
  QVariant TipoServidor = QStringLiteral("L"); // "L" store, "C" office (with branch 1)
  QVariant Apagado = QStringLiteral("N");
  QDateTime DataIdentificacao = QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5));
  QString HashIdentificacao = QStringLiteral("hash-servidor");
  bool TabelaIdentificacaoServidor = true;
  bool IdentificacaoServidor = true; // false: the table exists but stays empty

  // filial: the branch FilialId with this name and tax number, plus OutrasFiliais.
  QString PsiNomest = QStringLiteral("LOJA TESTE");
  QVariant Cgc = QStringLiteral("12345678000195");
  QList<LinhaFilial> OutrasFiliais;
  bool TabelaFilial = true;

  QList<LinhaUsuario> Usuarios;
  bool TabelaUsuario = true;

  QList<LinhaTerminal> Terminais;
  bool TabelaTerminais = true;

  std::optional<LinhaEmail> Email; // no row unless given
  bool TabelaEmail = true;
};

// Drops and creates Database on server Role with the tables of Loja:
//   identificacao_servidor (filial_id, cnpj_servidor, tipo_servidor, data_identificacao,
//                           hash_identificacao, apagado)
//   filial (filial_id, psi_nomest, cgc)
//   usuario (usuario_id, nome, senha, apagado, status)
//   identificacao_terminais (mac_address UNIQUE, filial_fisica, pc_name, caixa, balcao,
//                            servidor, data_identificacao, hash_identificacao)
//   email_notificacao_sistema (host, porta, email, senha, utiliza_criptografia,
//                              tipo_criptografia)
void CriarBancoLoja(int Role, const QString &Database, const BancoLoja &Loja = BancoLoja());

// One stored file of a package: its bytes are cut into pieces of TamanhoParte bytes
// (the last one shorter; an empty file has no piece and partes 0).
struct ArquivoArmazenado {
  ArquivoArmazenado() = default;
  ArquivoArmazenado(QString Nome, QByteArray Bytes, int Parte = 64 * 1024)
      : NomeArquivo(std::move(Nome)), Conteudo(std::move(Bytes)), TamanhoParte(Parte) {}
  QString NomeArquivo;
  QByteArray Conteudo;
  int TamanhoParte = 64 * 1024;
  std::optional<QString> Md5; // stored md5_executavel; default: the true digest, lower case
  std::optional<int> Partes;  // stored partes; default: the number of pieces inserted
  qint32 ExecutavelId = 0;    // 0: the next free number; an id used before reuses that file
};

// A row of `pacote` and its files (`pacote_det`).
struct PacoteArmazenado {
  PacoteArmazenado() = default;
  PacoteArmazenado(qint32 Id, qint64 VersaoPacote, QList<ArquivoArmazenado> ArquivosPacote = {})
      : PacoteId(Id), Versao(VersaoPacote), Arquivos(std::move(ArquivosPacote)) {}
  qint32 PacoteId = 1;
  qint64 Versao = 1;
  QString Apagado = QStringLiteral("N");
  QString Liberado = QStringLiteral("S");
  QList<ArquivoArmazenado> Arquivos;
};

// Drops and creates Database (normally "atualizador") on server Role with
//   pacote (pacote_id, versao, apagado, liberado)
//   pacote_det (pacote_id, executavel_id)
//   executavel_cab (executavel_id, nome_arquivo, partes, md5_executavel)
//   executavel_det (executavel_id, parte_id, binario LONGBLOB)
// and the given packages. parte_id counts from 1.
void CriarAtualizador(int Role, const QList<PacoteArmazenado> &Pacotes,
                      const QString &Database = QStringLiteral("atualizador"));

// MD5 of Bytes as 32 hexadecimal digits (lower case).
QString Md5(const QByteArray &Bytes);

// Reproducible bytes for file contents: Tamanho bytes from a simple generator.
QByteArray Bytes(int Tamanho, quint32 Semente = 1);

} // namespace Fixtures
