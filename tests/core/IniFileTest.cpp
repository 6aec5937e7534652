/*
 * Tests the INI reader and writer. Each test gets a fresh temporary folder: Gravar puts raw bytes
 * in the file before a TIniFile opens it, and Ler reads the bytes back so writes are compared
 * exactly. Writes match sections and keys in any letter case, keep every other line, and emit CRLF
 * lines in a single-byte encoding. Reads trim, unquote, use only the first section of a name and
 * fall back to the given default.
 */
#include "Formatos/IniFile.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class IniFile : public ::testing::Test {
protected:
  QTemporaryDir Pasta;
  // Initialised after Pasta because members are built in declaration order, and it needs the
  // folder's path.
  QString Nome = Pasta.filePath(QStringLiteral("teste.ini"));

  void Gravar(const QByteArray &Bytes) {
    QFile F(Nome);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Bytes);
  }
  QByteArray Ler() {
    QFile F(Nome);
    // An unreadable or missing file gives an empty array, so a write that made nothing fails the
    // comparison instead of erroring.
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
  }
};

TEST_F(IniFile, WriteCreatesTheFile) {
  TIniFile Ini(Nome);
  Ini.WriteString(QStringLiteral("connection"), QStringLiteral("DatabaseIP"), QStringLiteral("3130"));
  Ini.WriteInteger(QStringLiteral("connection"), QStringLiteral("Porta"), -3306);
  // A new file gets the section header and then each key, every line ending in CRLF; negative
  // integers are written in signed decimal.
  EXPECT_EQ(Ler(), QByteArray("[connection]\r\nDatabaseIP=3130\r\nPorta=-3306\r\n"));
}

TEST_F(IniFile, WritesKeepEverythingElse) {
  Gravar("; gerado pelo sistema\r\n"
         "[Outra]\r\n"
         "x = 1\r\n"
         "\r\n"
         "[connection]\r\n"
         "DatabaseIP=antigo\r\n"
         "; comentario\r\n"
         "foo=bar\r\n"
         "\r\n"
         "[fim]\r\n"
         "z=9\r\n");
  TIniFile Ini(Nome);
  // A different letter case still hits the existing section and key; their spelling in the file is
  // kept and only the value changes.
  Ini.WriteString(QStringLiteral("CONNECTION"), QStringLiteral("databaseip"), QStringLiteral("novo"));
  // A new key goes after the section's last entry and before the blank line that separates
  // sections.
  Ini.WriteString(QStringLiteral("Connection"), QStringLiteral("Novo"), QStringLiteral("1"));
  // A missing section is appended at the end of the file, and "ã" is stored as the single byte
  // \xE3.
  Ini.WriteString(QStringLiteral("versao"), QStringLiteral("Pacote"), QStringLiteral("Balcão"));
  EXPECT_EQ(Ler(), QByteArray("; gerado pelo sistema\r\n"
                              "[Outra]\r\n"
                              "x = 1\r\n"
                              "\r\n"
                              "[connection]\r\n"
                              "DatabaseIP=novo\r\n"
                              "; comentario\r\n"
                              "foo=bar\r\n"
                              "Novo=1\r\n"
                              "\r\n"
                              "[fim]\r\n"
                              "z=9\r\n"
                              "[versao]\r\n"
                              "Pacote=Balc\xE3o\r\n"));
}

TEST_F(IniFile, NewKeyOfAnEmptySectionFollowsItsHeader) {
  Gravar("[a]\n[b]\nk=1"); // LF line ends and no final line break
  // Section [a] has no keys, so the new key follows its header directly; the whole file is
  // rewritten with CRLF ends and a final line break.
  TIniFile(Nome).WriteString(QStringLiteral("A"), QStringLiteral("n"), QStringLiteral("2"));
  EXPECT_EQ(Ler(), QByteArray("[a]\r\nn=2\r\n[b]\r\nk=1\r\n"));
}

TEST_F(IniFile, ReadsLikeTheProfileCalls) {
  Gravar("solto=fora\r\n"
         "[ Geral ]\r\n"
         "  Nome =  Loja Centro  \r\n"
         "Aspas=\"  com espacos \"\r\n"
         "Vazio=\r\n"
         ";Comentada=1\r\n"
         "Nome=segunda\r\n"
         "Cor=0x1F\r\n"
         "Hex=$10\r\n"
         "Ruim=12a\r\n"
         "Acento=S\xE3o Paulo\r\n"
         "[geral]\r\n"
         "Nome=outra secao\r\n"
         "Extra=1\r\n");
  const TIniFile Ini(Nome);
  const QString D = QStringLiteral("padrao");
  // Section and key names match in any case, and spaces around the key and the value are removed.
  EXPECT_EQ(Ini.ReadString("GERAL", "nome", D), QStringLiteral("Loja Centro"));
  // Surrounding quotes are removed while the spaces inside them stay.
  EXPECT_EQ(Ini.ReadString("geral", "Aspas", D), QStringLiteral("  com espacos "));
  EXPECT_EQ(Ini.ReadString("geral", "Vazio", D), QString());
  EXPECT_EQ(Ini.ReadString("geral", "Comentada", D), D);
  // The second "[geral]" is ignored, and a key that appears twice in the first one yields its
  // first value.
  EXPECT_EQ(Ini.ReadString("geral", "Extra", D), D); // only the first section of a name
  EXPECT_EQ(Ini.ReadString("geral", "solto", D), D);
  EXPECT_EQ(Ini.ReadString("nenhuma", "Nome", D), D);
  EXPECT_EQ(Ini.ReadString("geral", "Acento", D), QStringLiteral("São Paulo"));
  // "0x1F" and "$10" are read as hexadecimal (31 and 16); trailing junk or an empty value gives
  // the default.
  EXPECT_EQ(Ini.ReadInteger("geral", "Cor", 7), 31);
  EXPECT_EQ(Ini.ReadInteger("geral", "Hex", 7), 16);
  EXPECT_EQ(Ini.ReadInteger("geral", "Ruim", 7), 7);
  EXPECT_EQ(Ini.ReadInteger("geral", "Vazio", 7), 7);
  // An empty value still counts as present, though ReadInteger gave the default for it.
  EXPECT_TRUE(Ini.ValueExists("GERAL", "vazio"));
  EXPECT_FALSE(Ini.ValueExists("geral", "Comentada"));
  EXPECT_EQ(Ini.ReadSections(), QStringList({"Geral"}));
  // Keys of the first section in file order, without the commented line and without the repeated
  // Nome.
  EXPECT_EQ(Ini.ReadSection("geral"),
            QStringList({"Nome", "Aspas", "Vazio", "Cor", "Hex", "Ruim", "Acento"}));
}

TEST_F(IniFile, MissingFileGivesDefaults) {
  const TIniFile Ini(Pasta.filePath(QStringLiteral("nao-existe.ini")));
  EXPECT_EQ(Ini.ReadString("a", "b", "c"), QStringLiteral("c"));
  EXPECT_EQ(Ini.ReadInteger("a", "b", 3), 3);
  EXPECT_TRUE(Ini.ReadSections().isEmpty());
}

TEST_F(IniFile, UnwritableFileRaisesInOutError) {
  TIniFile SemPasta(Pasta.filePath(QStringLiteral("nao/existe.ini")));
  // Writing into a folder that does not exist, or to a path that is itself a folder, raises
  // EInOutError.
  EXPECT_THROW(SemPasta.WriteString("a", "b", "c"), EInOutError);
  ASSERT_TRUE(QDir(Pasta.path()).mkdir(QStringLiteral("pasta.ini")));
  TIniFile Pasta_(Pasta.filePath(QStringLiteral("pasta.ini")));
  EXPECT_THROW(Pasta_.WriteString("a", "b", "c"), EInOutError);
}

} // namespace
