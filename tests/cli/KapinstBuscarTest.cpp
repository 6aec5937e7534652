// End-to-end runs of "kapinst buscar" against the discovery servers; every search
// names its range on loopback (--faixa or <FaixaIP>).
#include "Formatos/Ansi.h"
#include "support/DiscoveryServers.h"
#include "support/Fixtures.h"
#include "support/Programas.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {
using namespace TestServers;

using Programas::TSaida;

// Path of the kapinst program under test, as Programas::Caminho resolves it.
QString Kapinst() { return Programas::Caminho(QStringLiteral("kapinst")); }

// Runs Programa, which is kapinst unless a copy is named, with Argumentos; the tests read the
// result's Status, Saida and Erro as exit status, standard output and standard error.
TSaida Executar(const QStringList &Argumentos, const QString &Programa = Kapinst()) {
  return Programas::Executar(Programa, Argumentos);
}

// Like Executar, but the environment is the system one plus Variaveis, each added or replacing one
// of the same name, and Entrada, when given, is the program's standard input.
TSaida ExecutarCom(const QStringList &Argumentos, const QMap<QString, QString> &Variaveis,
                   const std::optional<QByteArray> &Entrada = std::nullopt) {
  QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
  for (auto I = Variaveis.cbegin(); I != Variaveis.cend(); ++I)
    Ambiente.insert(I.key(), I.value());
  Programas::TOpcoes Opcoes;
  Opcoes.Ambiente = Ambiente;
  Opcoes.Entrada = Entrada;
  return Programas::Executar(Kapinst(), Argumentos, Opcoes);
}

// The server that tests may stop or freeze, with a package and one store database,
// thawed and emptied again at the end.
class TServidorDoTeste {
public:
  // Puts on the Interrompivel server an updater with one stored package and a store database named
  // Banco whose branch name is NomeFilial.
  explicit TServidorDoTeste(const QString &NomeFilial) {
    Fixtures::CriarAtualizador(Interrompivel, {Fixtures::PacoteArmazenado(1, 2024010101)});
    Fixtures::BancoLoja Loja;
    Loja.PsiNomest = NomeFilial;
    Fixtures::CriarBancoLoja(Interrompivel, Banco, Loja);
  }
  // Thaws first so the frozen server can take the drop; each object leaves no database behind.
  ~TServidorDoTeste() {
    if (FCongelado)
      Descongelar(Interrompivel);
    DropDatabase(Interrompivel, Banco);
  }
  // No copies: a copy would thaw and drop the same database a second time.
  TServidorDoTeste(const TServidorDoTeste &) = delete;
  TServidorDoTeste &operator=(const TServidorDoTeste &) = delete;
  void Congelar() {
    TestServers::Congelar(Interrompivel);
    FCongelado = true;
  }
  static inline const QString Banco = QStringLiteral("cli_busca_interrompivel");

private:
  bool FCongelado = false;
};

// The type as each output form writes it: upper case with its accent in text lines, lower case in
// JSON. Any type but tsEscritorio counts as a store.
QString Tipo(const TServidor &S, bool Json) {
  if (S.Tipo == TTipoServidor::tsEscritorio)
    return Json ? QStringLiteral("escritorio") : QStringLiteral("ESCRITÓRIO");
  return Json ? QStringLiteral("loja") : QStringLiteral("LOJA");
}

class KapinstBuscar : public ::testing::Test {
protected:
  // Prepares the discovery servers once for the whole suite, not before each test.
  static void SetUpTestSuite() { DiscoveryServers::Preparar(); }
};

TEST_F(KapinstBuscar, PrintsOneSortedLinePerServer) {
  // Expected text: one line per expected server, in DiscoveryServers::Esperados order, with six
  // tab-separated fields: address, database, type, branch ID, branch name and CNPJ.
  QString Esperado;
  for (const TServidor &S : DiscoveryServers::Esperados())
    Esperado += QStringList{S.IP,          S.Database,   Tipo(S, false), QString::number(S.Filial.ID),
                            S.Filial.Nome, S.Filial.CNPJ}
                    .join(QLatin1Char('\t')) +
                QLatin1Char('\n');
  // The same range given three ways: the option, the tag in one argument, and the tag split over
  // three arguments. Each must give the same lines.
  for (const QStringList &Faixa :
       {QStringList{"--faixa", DiscoveryServers::Faixa()},
        QStringList{QStringLiteral("<FaixaIP>%1</FaixaIP>").arg(DiscoveryServers::Faixa())},
        QStringList{"<FaixaIP>", DiscoveryServers::Faixa(), "</FaixaIP>"}}) {
    SCOPED_TRACE(Faixa.join(QLatin1Char(' ')).toStdString());
    const TSaida S = Executar(QStringList{"buscar"} + Faixa);
    EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
    EXPECT_EQ(S.Saida, Esperado);
    EXPECT_TRUE(S.Erro.isEmpty()) << "no progress line when standard error is not a terminal";
  }
}

TEST_F(KapinstBuscar, JsonArrayInTheSameOrder) {
  const TSaida S = Executar({"buscar", "--json", "--faixa", DiscoveryServers::Faixa()});
  ASSERT_EQ(S.Status, 0) << S.Erro.toStdString();
  QJsonParseError Erro;
  const QJsonDocument Doc = QJsonDocument::fromJson(S.Saida.toUtf8(), &Erro);
  ASSERT_EQ(Erro.error, QJsonParseError::NoError) << S.Saida.toStdString();
  const QJsonArray Lista = Doc.array();
  const TServidores Esperados = DiscoveryServers::Esperados();
  ASSERT_EQ(Lista.size(), Esperados.size());
  for (qsizetype I = 0; I < Esperados.size(); ++I) {
    const QJsonObject O = Lista.at(I).toObject();
    // Exactly four keys per object, and the branch ID must be a JSON number rather than a string.
    EXPECT_EQ(O.keys().size(), 4);
    EXPECT_EQ(O.value("ip").toString(), Esperados[I].IP);
    EXPECT_EQ(O.value("database").toString(), Esperados[I].Database);
    EXPECT_EQ(O.value("tipo").toString(), Tipo(Esperados[I], true));
    const QJsonObject F = O.value("filial").toObject();
    EXPECT_TRUE(F.value("id").isDouble());
    EXPECT_EQ(F.value("id").toInt(), Esperados[I].Filial.ID);
    EXPECT_EQ(F.value("nome").toString(), Esperados[I].Filial.Nome);
    EXPECT_EQ(F.value("cnpj").toString(), Esperados[I].Filial.CNPJ);
  }
  // Raw positions of each key's first occurrence in the text, because QJsonObject hands its keys
  // back sorted and cannot show the order they were written in.
  const qsizetype Ip = S.Saida.indexOf("\"ip\""), Database = S.Saida.indexOf("\"database\""),
                  TipoChave = S.Saida.indexOf("\"tipo\""), Filial = S.Saida.indexOf("\"filial\"");
  EXPECT_TRUE(Ip < Database && Database < TipoChave && TipoChave < Filial) << "keys in the documented order";
}

// Nothing found: standard output stays empty (or "[]") for a script, and standard error
// says it for a person.
TEST_F(KapinstBuscar, NothingFoundIsStillASuccess) {
  // A range from SemAtualizador to SenhaDiferente, where the search finds no server. The warning
  // names the range as given and is the same for both forms.
  const QString SemServidor = Address(SemAtualizador) + QLatin1Char('-') + Address(SenhaDiferente);
  const QString Aviso = QStringLiteral("kapinst: nenhum servidor encontrado em %1\n").arg(SemServidor);
  const TSaida Texto = Executar({"buscar", "--faixa", SemServidor});
  EXPECT_EQ(Texto.Status, 0);
  EXPECT_TRUE(Texto.Saida.isEmpty());
  EXPECT_EQ(Texto.Erro, Aviso);
  const TSaida Json = Executar({"buscar", "--json", "--faixa", SemServidor});
  EXPECT_EQ(Json.Status, 0);
  EXPECT_EQ(Json.Saida.trimmed(), QStringLiteral("[]"));
  EXPECT_EQ(Json.Erro, Aviso);
}

// One address is a range of its own: the server there, nothing else.
TEST_F(KapinstBuscar, OneAddressIsARange) {
  // An address with no suffix and no second address. Every line must start with it and a tab, so
  // no neighbouring server slips in.
  const TSaida S = Executar({"buscar", "--faixa", Address(EscritorioEFilialC)});
  EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
  EXPECT_EQ(S.Erro, QString());
  const QStringList Linhas = S.Saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(Linhas.isEmpty());
  for (const QString &L : Linhas)
    EXPECT_TRUE(L.startsWith(Address(EscritorioEFilialC) + QLatin1Char('\t'))) << L.toStdString();
}

TEST_F(KapinstBuscar, MalformedRangesEndWithStatus2BeforeAnySearch) {
  // A prefix of 33 is past the 32 bits of an address; then come a reversed range, an octet of 300
  // and the tag cases. Each must end with status 2, no output and the help hint.
  const QStringList Casos[] = {
      {"buscar", "--faixa", "127.0.0.1/33"},
      {"buscar", "--faixa=127.0.0.9-127.0.0.1"},
      {"buscar", "<FaixaIP>127.0.0.300/24</FaixaIP>"},
      {"buscar", "<FaixaIP>", "127.0.0.300/24", "</FaixaIP>"},
      // An unknown or unclosed tag before the option does not hide it.
      {"buscar", "<Foo>", "--faixa", "ruim"},
      {"buscar", "<FaixaIP>", "--faixa", "ruim"},
      // A password tag that cannot be deciphered is not quietly the default one.
      {"buscar", "--faixa", "127.0.0.1-127.0.0.2", "<DatabaseSenha>zz</DatabaseSenha>"},
  };
  for (const QStringList &Argumentos : Casos) {
    SCOPED_TRACE(Argumentos.join(QLatin1Char(' ')).toStdString());
    const TSaida S = Executar(Argumentos);
    EXPECT_EQ(S.Status, 2);
    EXPECT_TRUE(S.Saida.isEmpty());
    EXPECT_TRUE(S.Erro.startsWith(QStringLiteral("kapinst: "))) << S.Erro.toStdString();
    EXPECT_TRUE(S.Erro.endsWith(QStringLiteral("\nUse 'kapinst buscar --help'.\n"))) << S.Erro.toStdString();
  }
  // Beyond the common form, the message names the problem: the range quoted as given, or the tag
  // that could not be deciphered.
  EXPECT_TRUE(Executar({"buscar", "--faixa", "127.0.0.1/33"})
                  .Erro.startsWith(QStringLiteral("kapinst: Faixa de IP inválida \"127.0.0.1/33\"")));
  EXPECT_TRUE(Executar({"buscar", "<DatabaseSenha>1</DatabaseSenha>"})
                  .Erro.startsWith(QStringLiteral("kapinst: a tag <DatabaseSenha> não pôde ser decifrada")));
}

// The tags around the options: every known one closed is read and left out of the
// options, in any order and split over arguments or not.
TEST_F(KapinstBuscar, TagsAndOptionsMix) {
  const QString Faixa = DiscoveryServers::Faixa();
  // A known tag with no content, a tag before the subcommand, and a range tag split over
  // arguments, each mixed with options. Every case must list all expected servers as JSON.
  const QStringList Casos[] = {
      {"buscar", "<NoNetworkIPRange>", "--faixa=" + Faixa, "--json"},
      {"<DatabaseUsuario>root</DatabaseUsuario>", "buscar", "--json", "--faixa", Faixa},
      {"buscar", "<FaixaIP>", Faixa, "</FaixaIP>", "--json"},
  };
  for (const QStringList &Argumentos : Casos) {
    SCOPED_TRACE(Argumentos.join(QLatin1Char(' ')).toStdString());
    const TSaida S = Executar(Argumentos);
    EXPECT_EQ(S.Status, 0) << S.Erro.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(S.Saida.toUtf8()).array().size(), DiscoveryServers::Esperados().size());
  }
}

// A branch name from the server cannot make another field, another server or a
// terminal escape: its control characters come escaped, and the JSON form keeps them
// as JSON escapes.
TEST_F(KapinstBuscar, NamesFromTheServerCannotForgeALine) {
  // A branch name laid out with tabs and a newline like further fields and a second line naming
  // the DoisBancos address, followed by escape-character sequences.
  const QString Forjado =
      QStringLiteral("L\t%1\tx\tLOJA\t9\tX\t1\n\x1b[2J\x1b]0;t\x07").arg(Address(DoisBancos));
  TServidorDoTeste Servidor(Forjado);
  // The /32 limits the search to the Interrompivel address alone.
  const TSaida S = Executar({"buscar", "--faixa", Address(Interrompivel) + "/32"});
  ASSERT_EQ(S.Status, 0) << S.Erro.toStdString();
  // The server may hold other tests' databases: every line is one server of this
  // address with its six fields, and the test's database is one of them.
  QStringList Campos;
  // Every line must split into exactly six fields on that address, which an unescaped tab or
  // newline in the name would break. The test's row is found by its database name.
  for (const QString &Linha : S.Saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList Estes = Linha.split(QLatin1Char('\t'));
    ASSERT_EQ(Estes.size(), 6) << S.Saida.toStdString();
    ASSERT_EQ(Estes[0], Address(Interrompivel)) << S.Saida.toStdString();
    if (Estes[1] == TServidorDoTeste::Banco)
      Campos = Estes;
  }
  ASSERT_EQ(Campos.size(), 6) << S.Saida.toStdString();
  EXPECT_EQ(Campos[0], Address(Interrompivel));
  EXPECT_EQ(Campos[1], TServidorDoTeste::Banco);
  // The name field holds each control character as backslash text: a tab as \t, the newline as \n,
  // ESC as \x1b and BEL as \x07.
  EXPECT_EQ(
      Campos[4],
      QStringLiteral("L\\t%1\\tx\\tLOJA\\t9\\tX\\t1\\n\\x1b[2J\\x1b]0;t\\x07").arg(Address(DoisBancos)));
  // No raw ESC anywhere in the text output, in the name or elsewhere.
  EXPECT_FALSE(S.Saida.contains(QChar(0x1b)));

  const TSaida Json = Executar({"buscar", "--json", "--faixa", Address(Interrompivel) + "/32"});
  ASSERT_EQ(Json.Status, 0);
  // In JSON the first entry's branch name parses back to Forjado exactly, since the control
  // characters there are JSON escapes, not backslash text.
  EXPECT_EQ(QJsonDocument::fromJson(Json.Saida.toUtf8())
                .array()
                .at(0)
                .toObject()
                .value("filial")
                .toObject()
                .value("nome")
                .toString(),
            Forjado);
}

// A server that accepts the connection and then says nothing (frozen) leaves the list
// partial: the others are listed, the silent address is named on standard error, and
// the status says so.
TEST_F(KapinstBuscar, AServerThatFallsSilentMakesThePartialResultKnown) {
  if (!TestServers::PodeControlar())
    GTEST_SKIP() << "freezing a test server needs the build machine's script";
  TServidorDoTeste Servidor(QStringLiteral("LOJA CONGELADA"));
  Servidor.Congelar();
  // A range from the answering EscritorioEFilialC address to the frozen one, run in both the text
  // and the JSON form.
  const QString Faixa = Address(EscritorioEFilialC) + QLatin1Char('-') + Address(Interrompivel);
  for (const QStringList &Formato : {QStringList(), QStringList{"--json"}}) {
    SCOPED_TRACE(Formato.join(' ').toStdString());
    const TSaida S =
        ExecutarCom(QStringList{"buscar", "--faixa", Faixa} + Formato, {{"KAP_DB_IO_TIMEOUT", "2"}});
    // Status 4 marks the partial list. The answering server's disc_escritorio is listed, the
    // frozen server's database is not, and standard error names only the frozen address.
    EXPECT_EQ(S.Status, 4) << S.Erro.toStdString();
    EXPECT_EQ(S.Erro,
              QStringLiteral("kapinst: %1: a identificação não terminou (sem resposta do servidor ou sem "
                             "recursos); os bancos desse endereço podem faltar na lista\n")
                  .arg(Address(Interrompivel)));
    EXPECT_TRUE(S.Saida.contains(QStringLiteral("disc_escritorio"))) << S.Saida.toStdString();
    EXPECT_FALSE(S.Saida.contains(TServidorDoTeste::Banco));
  }
}

// Other database credentials without the command line: the variable (removed once
// read) or the first line of standard input.
TEST_F(KapinstBuscar, TheDatabasePasswordComesFromTheEnvironmentOrTheInput) {
  // SenhaDiferente takes its own root password rather than the default one; Linha is the one line
  // expected from it.
  const QString Faixa = Address(SenhaDiferente) + "/32";
  const QString Senha = RootPassword(SenhaDiferente);
  const QString Linha = QStringLiteral("%1\tdisc_loja_senha\tLOJA\t1\tLOJA TESTE\t12345678000195\n")
                            .arg(Address(SenhaDiferente));
  const TSaida Ambiente = ExecutarCom({"buscar", "--faixa", Faixa}, {{"KAP_DATABASE_SENHA", Senha}});
  EXPECT_EQ(Ambiente.Status, 0) << Ambiente.Erro.toStdString();
  EXPECT_EQ(Ambiente.Saida, Linha);
  const TSaida Entrada =
      ExecutarCom({"buscar", "--senha-do-banco-na-entrada", "--faixa", Faixa}, {}, (Senha + "\n").toUtf8());
  EXPECT_EQ(Entrada.Status, 0) << Entrada.Erro.toStdString();
  EXPECT_EQ(Entrada.Saida, Linha);
  EXPECT_TRUE(Entrada.Erro.isEmpty()) << "no prompt when the input is no terminal";
  EXPECT_TRUE(Executar({"buscar", "--faixa", Faixa}).Saida.isEmpty())
      << "the default password is refused there";
}

TEST_F(KapinstBuscar, LogSwitchWritesTheDiagnosticLogBesideTheProgram) {
  QTemporaryDir Pasta;
  // A copy in a temporary folder, so that Log.txt is written beside the copy and read from there.
  const QString Copia = Pasta.filePath(QStringLiteral("kapinst"));
  ASSERT_TRUE(QFile::copy(Kapinst(), Copia));
  const QString Usuario = QStringLiteral("<DatabaseUsuario>root</DatabaseUsuario>");
  // <Log> switches the log on, while the user tag and the range are read as in the other tests.
  const TSaida S = Executar({"buscar", "<Log>", Usuario, "--faixa", DiscoveryServers::Faixa()}, Copia);
  ASSERT_EQ(S.Status, 0) << S.Erro.toStdString();
  QFile Log(Pasta.filePath(QStringLiteral("Log.txt")));
  ASSERT_TRUE(Log.open(QIODevice::ReadOnly));
  // The log is decoded with FromAnsi and split on CR LF line ends, with empty lines dropped.
  const QStringList Linhas = FromAnsi(Log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  // Exactly four connection attempts are logged for this range.
  EXPECT_EQ(Linhas.filter(QStringLiteral("EstablishConnection: ")).size(), 4);
  EXPECT_TRUE(
      Linhas.contains(QStringLiteral("EstablishConnection: %1 = True").arg(Address(DoisBancos), -15)));
  // The office database is logged with its address and its type in the accented text form.
  EXPECT_TRUE(Linhas.contains(
      QStringLiteral("GetDatabaseServidor: disc_escritorio|%1|ESCRITÓRIO").arg(Address(EscritorioEFilialC))));
}

} // namespace
