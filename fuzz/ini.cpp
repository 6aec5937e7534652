// Profile (INI) files as the retail programs leave them: any file reads without harm,
// and writing one key changes that key only: every other section and key reads the
// same afterwards.
#include "Apoio.h"

#include "Formatos/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <utility>

namespace {

QString PastaTemporaria() {
  // A memory file system when there is one: every input is written to disk.
  static QTemporaryDir Pasta(
      QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/kap-fuzz-ini-XXXXXX") : QString());
  return Pasta.path();
}

using TValores = std::map<std::pair<QString, QString>, QString>;

// Every value that ReadSections/ReadSection name, keyed by lower-case section and key.
TValores Ler(const TIniFile &Ini) {
  TValores Valores;
  for (const QString &Secao : Ini.ReadSections()) {
    for (const QString &Chave : Ini.ReadSection(Secao)) {
      FUZZ_CHECK(Ini.ValueExists(Secao, Chave));
      // A key that exists never reads as the default, whatever the default (a file may
      // well hold any one of them as a value).
      const QString Valor = Ini.ReadString(Secao, Chave, QStringLiteral("\x01"));
      FUZZ_CHECK(Valor == Ini.ReadString(Secao, Chave, QStringLiteral("\x02")));
      (void)Ini.ReadInteger(Secao, Chave, 0);
      Valores.emplace(std::make_pair(Secao.trimmed().toCaseFolded(), Chave.trimmed().toCaseFolded()), Valor);
    }
  }
  return Valores;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dados, std::size_t Tamanho) {
  const QString Nome = PastaTemporaria() + QStringLiteral("/entrada.ini");
  {
    QFile Arquivo(Nome);
    FUZZ_CHECK(Arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(Arquivo.write(reinterpret_cast<const char *>(Dados), qint64(Tamanho)) == qint64(Tamanho));
  }
  TIniFile Ini(Nome);
  TValores Antes = Ler(Ini);

  // Written as the installer writes connection.conf: one key of a known section.
  const QString Secao = QStringLiteral("Conexao");
  const QString Chave = QStringLiteral("Servidor");
  Ini.WriteString(Secao, Chave, QStringLiteral("10.0.0.1"));
  FUZZ_CHECK(Ini.ReadString(Secao, Chave, QString()) == QStringLiteral("10.0.0.1"));

  TValores Depois = Ler(Ini);
  Antes.erase({QStringLiteral("conexao"), QStringLiteral("servidor")});
  Depois.erase({QStringLiteral("conexao"), QStringLiteral("servidor")});
  FUZZ_CHECK(Antes == Depois);
  return 0;
}
