// What every command-line program answers the same way, from the one shared parser:
// --help per command, --version, both forms of an option, "--", and wrong usage in one
// line that points to the command's help, with status 2. None of these cases reaches a
// server: the arguments are refused (or the help shown) before anything runs.
#include "support/Programas.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

using Programas::TSaida;

// Wraps Programas::Executar with the path that Programas::Caminho gives for a bare program name,
// so every case table below names only "kapinst" or "kapsuporte". The inner call is qualified, so
// it reaches Programas::Executar and not this wrapper.
TSaida Executar(const QString &Programa, const QStringList &Argumentos) {
  return Programas::Executar(Programas::Caminho(Programa), Argumentos);
}

// One help case: the program and arguments to run, the exact first line expected, and pieces that
// must appear anywhere in the output. An empty Contem checks the first line alone.
struct TCasoAjuda {
  const char *Programa;
  QStringList Argumentos;
  QString Inicio;     // the first line of the help
  QStringList Contem; // what else the help of that command says
};

// Each case must end with status 0 and an empty Erro, and its output must open with Inicio. So
// help is a normal answer on the output, not a usage error.
TEST(LinhaDeComando, HelpDescribesTheCommandAndItsExitStatuses) {
  // Pieces such as "  0 " and "  2 " check that each exit status appears as an indented entry
  // under "Status de saída:". The instalar case looks for "(--usuario CODIGO | --senha-do-dia)"
  // alone on a continuation line, indented under the synopsis. The case with "--desconhecida" and
  // a missing --banco still expects the instalar help and status 0.
  const TCasoAjuda Casos[] = {
      {"kapinst",
       {"--help"},
       "Uso: kapinst COMANDO [OPÇÕES]",
       {"buscar [--faixa FAIXA] [--json]", "instalar --servidor"}},
      {"kapinst", {"-h"}, "Uso: kapinst COMANDO [OPÇÕES]", {"<FaixaIP>"}},
      {"kapinst",
       {"buscar", "--help"},
       "Uso: kapinst buscar [--faixa FAIXA] [--json] [--senha-do-banco-na-entrada]",
       {"--faixa FAIXA", "--json", "Status de saída:", "  0 ", "  1 ", "  2 ", "<FaixaIP>"}},
      {"kapinst",
       {"instalar", "--help"},
       "Uso: kapinst instalar --servidor HOST[:PORTA] --banco BANCO --local RAIZ",
       {"\n                      (--usuario CODIGO | --senha-do-dia)\n", "KAP_SENHA",
        "Status de saída:", "  0 ", "  1 ", "  2 ", "  3 "}},
      // --help wins over everything else, wherever it is among the options.
      {"kapinst",
       {"instalar", "--servidor", "x", "--desconhecida", "-h"},
       "Uso: kapinst instalar --servidor HOST[:PORTA] --banco BANCO --local RAIZ",
       {}},
      {"kapsuporte",
       {"--help"},
       "Uso: kapsuporte COMANDO [OPÇÕES]",
       {"cifrar [--chave CHAVE] [--] TEXTO", "senha-do-dia"}},
      {"kapsuporte",
       {"cifrar", "--help"},
       "Uso: kapsuporte cifrar [--chave CHAVE] [--] TEXTO",
       {"TEXTO", "--chave CHAVE", "Status de saída:", "  0 ", "  2 "}},
      {"kapsuporte", {"decifrar", "-h"}, "Uso: kapsuporte decifrar [--chave CHAVE] [--] HEX", {"  2 "}},
      {"kapsuporte",
       {"senha-do-dia", "--help"},
       "Uso: kapsuporte senha-do-dia --cnpj CNPJ [--data AAAA-MM-DD]",
       {"Status de saída:", "  0 ", "  2 "}},
  };
  // The same three checks run for every case; only the substrings differ.
  for (const TCasoAjuda &C : Casos) {
    // Labels every failure with the full command line, because several cases share a program and
    // differ only in their arguments.
    SCOPED_TRACE((QString::fromLatin1(C.Programa) + QLatin1Char(' ') + C.Argumentos.join(' ')).toStdString());
    const TSaida S = Executar(QString::fromLatin1(C.Programa), C.Argumentos);
    EXPECT_EQ(S.Status, 0);
    EXPECT_TRUE(S.Erro.isEmpty()) << S.Erro.toStdString();
    // section(QLatin1Char('\n'), 0, 0) takes the text before the first line break, so Inicio must
    // equal the whole first line and not just a prefix of it. Output with no break at all is
    // compared whole.
    EXPECT_EQ(S.Saida.section(QLatin1Char('\n'), 0, 0), C.Inicio) << S.Saida.toStdString();
    // Plain substring checks. On failure the missing piece is printed together with the whole
    // output.
    for (const QString &Trecho : C.Contem)
      EXPECT_TRUE(S.Saida.contains(Trecho)) << Trecho.toStdString() << "\n" << S.Saida.toStdString();
  }
}

// Every help fits a terminal of 80 columns: the synopsis continues under itself, the
// descriptions under their column, the paragraphs re-flowed; nothing is lost on the way.
TEST(LinhaDeComando, EveryHelpFitsEightyColumns) {
  // Every help, top-level and per command, of both programs is measured.
  const std::pair<const char *, QStringList> Casos[] = {
      {"kapinst", {"--help"}},
      {"kapinst", {"buscar", "--help"}},
      {"kapinst", {"instalar", "--help"}},
      {"kapsuporte", {"--help"}},
      {"kapsuporte", {"cifrar", "--help"}},
      {"kapsuporte", {"decifrar", "--help"}},
      {"kapsuporte", {"senha-do-dia", "--help"}},
  };
  // The structured binding gives Programa as the raw C string, which is turned into a QString for
  // the run and the trace.
  for (const auto &[Programa, Argumentos] : Casos) {
    SCOPED_TRACE((QString::fromLatin1(Programa) + QLatin1Char(' ') + Argumentos.join(' ')).toStdString());
    const TSaida S = Executar(QString::fromLatin1(Programa), Argumentos);
    ASSERT_EQ(S.Status, 0);
    // The split leaves an empty element after the final break, and that element passes.
    // Linha.size() counts UTF-16 units, so each "Ç" or "Õ" in "OPÇÕES" counts as one column.
    for (const QString &Linha : S.Saida.split(QLatin1Char('\n')))
      EXPECT_LE(Linha.size(), 80) << Linha.toStdString();
  }
  // Joined again, the wrapped texts read as they were written.
  const QString Instalar = Executar(QStringLiteral("kapinst"), {"instalar", "--help"}).Saida.simplified();
  // Instalar was passed through simplified(), which folds every run of whitespace, including the
  // breaks and indentation added by wrapping, into one space. Each piece must therefore appear
  // exactly as written unwrapped, and a word dropped or split during wrapping makes it fail.
  for (const char *Trecho :
       {"Uso: kapinst instalar --servidor HOST[:PORTA] --banco BANCO --local RAIZ (--usuario CODIGO | "
        "--senha-do-dia) [--area-de-trabalho PASTA] [--senha-do-banco-na-entrada]",
        "--local RAIZ a pasta sob a qual fica a pasta do terminal (SistemaKAP_ret ou SistemaKAP_esc)",
        "A senha do usuário (ou a senha do dia) vem da variável KAP_SENHA ou da primeira linha da entrada "
        "padrão"})
    EXPECT_TRUE(Instalar.contains(QString::fromUtf8(Trecho))) << Trecho << "\n" << Instalar.toStdString();
}

// --version must answer at the top level and after a command alike.
TEST(LinhaDeComando, VersionOnEveryProgramAndCommand) {
  const std::pair<const char *, QStringList> Casos[] = {
      {"kapinst", {"--version"}},
      {"kapinst", {"buscar", "--version"}},
      {"kapinst", {"instalar", "--version"}},
      {"kapsuporte", {"--version"}},
      {"kapsuporte", {"cifrar", "--version"}},
      {"kapsuporte", {"senha-do-dia", "--version"}},
  };
  // Each run must end with status 0 and an empty Erro.
  for (const auto &[Programa, Argumentos] : Casos) {
    SCOPED_TRACE((QString::fromLatin1(Programa) + QLatin1Char(' ') + Argumentos.join(' ')).toStdString());
    const TSaida S = Executar(QString::fromLatin1(Programa), Argumentos);
    EXPECT_EQ(S.Status, 0);
    // The output must start with the program's name followed by a space, whatever command was
    // given.
    EXPECT_TRUE(S.Saida.startsWith(QString::fromLatin1(Programa) + QLatin1Char(' ')))
        << S.Saida.toStdString();
    // Exactly one line break: the version fits on a single line.
    EXPECT_EQ(S.Saida.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(S.Erro.isEmpty());
  }
}

// One wrong-usage case. An empty Motivo checks only the "programa: " prefix of the first line, for
// cases whose exact reason is not fixed here.
struct TCasoUso {
  const char *Programa;
  QStringList Argumentos;
  QString Motivo; // the first line, after "programa: "
  QString Ajuda;  // what the second line points to
};

// Every case must fail with status 2, print nothing on Saida, and write exactly two lines to Erro:
// the reason, then a pointer to the help of the program or of the command that was given.
TEST(LinhaDeComando, WrongUsageIsOneLineAndAPointerToTheHelp) {
  // All required instalar options are present but neither --usuario nor --senha-do-dia, so cases
  // can add one, both, or neither. The path is only parsed.
  const QStringList Instalar = {"instalar", "--servidor", "x", "--banco", "b", "--local", "/nao/usado"};
  // A complete instalar line with --senha-do-dia, so that only the address given can be refused.
  const auto Servidor = [](const char *Endereco) {
    return QStringList{"instalar", "--servidor", Endereco,     "--banco",
                       "b",        "--local",    "/nao/usado", "--senha-do-dia"};
  };
  // The message ends in ": " and each case appends the address it gave, for example PortaRuim +
  // "h:99999".
  const QString PortaRuim =
      QStringLiteral("o endereço de --servidor não é válido (a porta deve ser um número de 1 a 65535): ");
  // A key may use codes 1 to 255, while a text may use only 1 to 254. So "ÿ" (255) is refused as a
  // text below, though a key may contain it.
  const QString ChaveRuim = QStringLiteral(
      "a chave tem caracteres que a cifra não aceita; use só caracteres do Latin-1 (códigos 1 a 255)");
  const QString TextoRuim = QStringLiteral("o texto tem caracteres que a cifra não preserva; use só letras, "
                                           "dígitos e sinais do Latin-1 (códigos 1 a 254)");
  // Builds the refusal that quotes the given cipher text. "ABCDE" has an odd digit count, "12" is
  // a single pair, and "00ZZ" has digits that are not hexadecimal.
  const auto Decifrar = [](const char *Hex) {
    return QStringLiteral("não foi possível decifrar \"%1\": o texto cifrado é feito de pares de dígitos "
                          "hexadecimais (0-9, A-F), ao menos dois")
        .arg(QLatin1String(Hex));
  };
  // The two cases with an empty Motivo, an unknown tag followed by a bad range and a range inside
  // tags, check only that they fail as usage errors with the buscar help pointer.
  const TCasoUso Casos[] = {
      {"kapinst", {}, "falta o comando", "kapinst"},
      {"kapinst", {"procurar"}, "comando desconhecido: procurar", "kapinst"},
      {"kapinst", {"--x"}, "opção desconhecida: --x", "kapinst"},
      {"kapinst", {"instalar", "--x"}, "opção desconhecida: --x", "kapinst instalar"},
      {"kapinst", {"instalar", "--x=1"}, "opção desconhecida: --x", "kapinst instalar"},
      {"kapinst", {"buscar", "-j"}, "opção desconhecida: -j", "kapinst buscar"},
      {"kapinst", {"buscar", "--faixa"}, "falta o valor de --faixa", "kapinst buscar"},
      {"kapinst", {"buscar", "--faixa="}, "o valor de --faixa não pode ser vazio", "kapinst buscar"},
      {"kapinst", {"buscar", "--json=sim"}, "a opção --json não aceita valor", "kapinst buscar"},
      {"kapinst",
       {"buscar", "--json", "--json"},
       "a opção --json foi dada mais de uma vez",
       "kapinst buscar"},
      {"kapinst", {"buscar", "extra"}, "argumento inesperado: extra", "kapinst buscar"},
      // A tag the programs do not know, or one never closed, is an argument like any
      // other: it swallows nothing that follows it.
      {"kapinst", {"buscar", "<Foo>", "--json"}, "argumento inesperado: <Foo>", "kapinst buscar"},
      {"kapinst", {"buscar", "<FaixaIP>", "--json"}, "argumento inesperado: <FaixaIP>", "kapinst buscar"},
      {"kapinst", {"buscar", "<Foo>", "--faixa", "ruim"}, "argumento inesperado: <Foo>", "kapinst buscar"},
      {"kapinst", {"buscar", "<Log>", "--faixa", "127.0.0.1/33"}, "", "kapinst buscar"},
      {"kapinst", {"buscar", "<FaixaIP>127.0.0.300/24</FaixaIP>"}, "", "kapinst buscar"},
      {"kapinst", {"instalar", "--servidor", "x"}, "falta a opção --banco", "kapinst instalar"},
      {"kapinst", Instalar, "falta uma das opções --usuario ou --senha-do-dia", "kapinst instalar"},
      {"kapinst", Instalar + QStringList{"--usuario", "7", "--senha-do-dia"},
       "use --usuario ou --senha-do-dia, não as duas", "kapinst instalar"},
      {"kapinst", Instalar + QStringList{"--usuario=7", "--senha", "s"}, "opção desconhecida: --senha",
       "kapinst instalar"},
      {"kapinst",
       {"instalar", "--servidor", " ", "--banco", "b", "--local", "l", "--senha-do-dia"},
       "o valor de --servidor não pode ser vazio",
       "kapinst instalar"},
      // An address that cannot be one is refused before any name is looked up (each of
      // these once cost a lookup of "habc" or the like, or reached port 3306).
      {"kapinst", Servidor("h:abc"), PortaRuim + "h:abc", "kapinst instalar"},
      {"kapinst", Servidor("h:"), PortaRuim + "h:", "kapinst instalar"},
      {"kapinst", Servidor("h:-1"), PortaRuim + "h:-1", "kapinst instalar"},
      {"kapinst", Servidor("h:+80"), PortaRuim + "h:+80", "kapinst instalar"},
      {"kapinst", Servidor("h:1:2"), PortaRuim + "h:1:2", "kapinst instalar"},
      {"kapinst", Servidor("h:99999"), PortaRuim + "h:99999", "kapinst instalar"},
      {"kapinst", Servidor(":3306"),
       "o endereço de --servidor não é válido (falta o nome ou IP do servidor): :3306", "kapinst instalar"},
      {"kapsuporte", {}, "falta o comando", "kapsuporte"},
      {"kapsuporte", {"desconhecido"}, "comando desconhecido: desconhecido", "kapsuporte"},
      {"kapsuporte", {"cifrar"}, "falta TEXTO", "kapsuporte cifrar"},
      {"kapsuporte", {"cifrar", "a", "b"}, "argumento inesperado: b", "kapsuporte cifrar"},
      {"kapsuporte", {"cifrar", "--chave"}, "falta o valor de --chave", "kapsuporte cifrar"},
      {"kapsuporte",
       {"cifrar", "--chave", "", "a"},
       "o valor de --chave não pode ser vazio",
       "kapsuporte cifrar"},
      {"kapsuporte", {"decifrar", "--outra", "00"}, "opção desconhecida: --outra", "kapsuporte decifrar"},
      // What the cipher cannot give back is not printed: a key with a character above
      // 255, a text it changes, cipher text that is not whole hexadecimal pairs.
      {"kapsuporte", {"cifrar", "--chave", QString::fromUtf8("☃"), "senha"}, ChaveRuim, "kapsuporte cifrar"},
      {"kapsuporte",
       {"decifrar", "--chave", QString::fromUtf8("☃"), "0041"},
       ChaveRuim,
       "kapsuporte decifrar"},
      {"kapsuporte", {"cifrar", QString::fromUtf8("preço €")}, TextoRuim, "kapsuporte cifrar"},
      {"kapsuporte", {"cifrar", QString::fromUtf8("ÿ")}, TextoRuim, "kapsuporte cifrar"},
      {"kapsuporte",
       {"cifrar", ""},
       "o texto a cifrar está vazio (a cifra não o devolve)",
       "kapsuporte cifrar"},
      {"kapsuporte", {"decifrar", "ABCDE"}, Decifrar("ABCDE"), "kapsuporte decifrar"},
      {"kapsuporte", {"decifrar", "12"}, Decifrar("12"), "kapsuporte decifrar"},
      {"kapsuporte", {"decifrar", "00ZZ"}, Decifrar("00ZZ"), "kapsuporte decifrar"},
      {"kapsuporte", {"senha-do-dia"}, "falta a opção --cnpj", "kapsuporte senha-do-dia"},
      {"kapsuporte",
       {"senha-do-dia", "--data", "2024-03-15"},
       "falta a opção --cnpj",
       "kapsuporte senha-do-dia"},
      {"kapsuporte", {"senha-do-dia", "--cnpj", "   "}, "CNPJ em branco", "kapsuporte senha-do-dia"},
      // A tax number in any layout, but with a digit 0-9 (other digits give nothing).
      {"kapsuporte",
       {"senha-do-dia", "--cnpj", "abc"},
       "CNPJ sem dígitos (0-9): abc",
       "kapsuporte senha-do-dia"},
      {"kapsuporte",
       {"senha-do-dia", "--cnpj", QString::fromUtf8("١٢٣٤٥٦٧٨٠٠٠١٩٥")},
       QString::fromUtf8("CNPJ sem dígitos (0-9): ١٢٣٤٥٦٧٨٠٠٠١٩٥"),
       "kapsuporte senha-do-dia"},
      {"kapsuporte",
       {"senha-do-dia", "--cnpj", "12345678000195", "--data", "15/03/2024"},
       "data inválida (use AAAA-MM-DD): 15/03/2024",
       "kapsuporte senha-do-dia"},
      {"kapsuporte",
       {"senha-do-dia", "--cnpj", "12345678000195", "--data=2024-02-30"},
       "data inválida (use AAAA-MM-DD): 2024-02-30",
       "kapsuporte senha-do-dia"},
      {"kapsuporte", {"senha-do-dia", "--cnpj"}, "falta o valor de --cnpj", "kapsuporte senha-do-dia"},
      {"kapsuporte",
       {"senha-do-dia", "--cnpj", "12345678000195", "--data"},
       "falta o valor de --data",
       "kapsuporte senha-do-dia"},
      {"kapsuporte",
       {"senha-do-dia", "--cnpj", "12345678000195", "--data", "2024-3-15"},
       "data inválida (use AAAA-MM-DD): 2024-3-15",
       "kapsuporte senha-do-dia"},
      {"kapsuporte",
       {"senha-do-dia", "--cnpj", "12345678000195", "extra"},
       "argumento inesperado: extra",
       "kapsuporte senha-do-dia"},
  };
  // Each case runs as its own process; SCOPED_TRACE names it in any failure.
  for (const TCasoUso &C : Casos) {
    const QString Programa = QString::fromLatin1(C.Programa);
    SCOPED_TRACE((Programa + QLatin1Char(' ') + C.Argumentos.join(' ')).toStdString());
    const TSaida S = Executar(Programa, C.Argumentos);
    // Status 2 marks wrong usage; nothing may reach Saida, so the refusal is never mixed with
    // normal output.
    EXPECT_EQ(S.Status, 2);
    EXPECT_TRUE(S.Saida.isEmpty()) << S.Saida.toStdString();
    const QStringList Linhas = S.Erro.split(QLatin1Char('\n'));
    ASSERT_EQ(Linhas.size(), 3) << S.Erro.toStdString(); // two lines and the final break
    // Without a Motivo only the "programa: " prefix is required.
    if (C.Motivo.isEmpty())
      EXPECT_TRUE(Linhas[0].startsWith(Programa + QStringLiteral(": "))) << Linhas[0].toStdString();
    else
      EXPECT_EQ(Linhas[0], Programa + QStringLiteral(": ") + C.Motivo);
    // C.Ajuda fills the pointer, for example "Use 'kapinst instalar --help'." for an instalar case
    // and "Use 'kapinst --help'." when no command was recognised.
    EXPECT_EQ(Linhas[1], QStringLiteral("Use '%1 --help'.").arg(C.Ajuda));
    // An empty third element means Erro ends with exactly one break after the second line.
    EXPECT_TRUE(Linhas[2].isEmpty());
  }
}

// "--opção valor" and "--opção=valor" read the same, and "--" ends the options.
TEST(LinhaDeComando, BothFormsOfAnOptionAndTheEndOfOptions) {
  // 2024-02-29 is a leap day, so both forms must also accept a date that exists only in leap
  // years.
  const TSaida Separada =
      Executar("kapsuporte", {"senha-do-dia", "--cnpj", "12345678000195", "--data", "2024-02-29"});
  const TSaida Junta = Executar("kapsuporte", {"senha-do-dia", "--cnpj=12345678000195", "--data=2024-02-29"});
  ASSERT_EQ(Separada.Status, 0) << Separada.Erro.toStdString();
  ASSERT_EQ(Junta.Status, 0) << Junta.Erro.toStdString();
  // The cipher starts at a random byte; both decipher to the same password.
  EXPECT_EQ(Separada.Saida.size(), Junta.Saida.size());

  // The key is given in both forms, then "--" and "-ZZZ". A refusal from decifrar that quotes
  // "-ZZZ" shows that it reached the cipher as the HEX argument, since 'Z' is not hexadecimal,
  // rather than being reported as an unknown option.
  for (const QStringList &Argumentos : {QStringList{"decifrar", "--chave", "TRVQEL", "--", "-ZZZ"},
                                        QStringList{"decifrar", "--chave=TRVQEL", "--", "-ZZZ"}}) {
    const TSaida S = Executar("kapsuporte", Argumentos);
    EXPECT_EQ(S.Status, 2) << "'-ZZZ' is read as the text, not as an option";
    // Only the start of the message is compared; the rest is the cipher-text refusal checked in
    // the wrong-usage table.
    EXPECT_TRUE(S.Erro.startsWith(QStringLiteral("kapsuporte: não foi possível decifrar \"-ZZZ\"")))
        << S.Erro.toStdString();
  }
}

} // namespace
