// Connector/C and libarchive, cross-built for Windows, doing real work under Wine:
// a zip with a non-ASCII file name written and read back through the wide-character
// calls, and (when a server address is given) a query over TCP.
#include <archive.h>
#include <archive_entry.h>
#include <mysql.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Prints the failing step and the library's message, or "?" when that message is null, and returns
// 1 so that wmain can add failures up.
int Falha(const char *Onde, const char *Motivo) {
  std::fprintf(stderr, "FAIL %s: %s\n", Onde, Motivo ? Motivo : "?");
  return 1;
}

// Round-trips one entry through an in-memory zip: it is written with the wide-character path call
// and read back with the wide-character getter, and then its name and bytes are compared with what
// went in.
int TestaZip() {
  // archive_write_open_memory stores the archive's final length in Usado, which later limits the
  // read to the bytes actually written.
  std::vector<char> Buffer(64 * 1024);
  size_t Usado = 0;
  // The non-ASCII letters make the name check fail if the path goes through a narrow code page
  // instead of keeping its wide characters.
  const std::wstring Nome = L"pasta/a\u00e7\u00e3o.txt";
  const std::string Conteudo = "conte\xc3\xba"
                               "do";

  archive *Escrita = archive_write_new();
  archive_write_set_format_zip(Escrita);
  if (archive_write_open_memory(Escrita, Buffer.data(), Buffer.size(), &Usado) != ARCHIVE_OK)
    return Falha("zip open", archive_error_string(Escrita));
  archive_entry *Entrada = archive_entry_new();
  archive_entry_copy_pathname_w(Entrada, Nome.c_str());
  archive_entry_set_filetype(Entrada, AE_IFREG);
  archive_entry_set_perm(Entrada, 0644);
  archive_entry_set_size(Entrada, static_cast<la_int64_t>(Conteudo.size()));
  archive_write_header(Escrita, Entrada);
  archive_write_data(Escrita, Conteudo.data(), Conteudo.size());
  archive_entry_free(Entrada);
  // Closing is what writes the zip's trailing directory into Buffer, so it must come before the
  // reader opens the buffer.
  archive_write_close(Escrita);
  archive_write_free(Escrita);

  archive *Leitura = archive_read_new();
  archive_read_support_format_zip(Leitura);
  if (archive_read_open_memory(Leitura, Buffer.data(), Usado) != ARCHIVE_OK)
    return Falha("zip read", archive_error_string(Leitura));
  archive_entry *Lida = nullptr;
  if (archive_read_next_header(Leitura, &Lida) != ARCHIVE_OK)
    return Falha("zip header", archive_error_string(Leitura));
  const wchar_t *NomeLido = archive_entry_pathname_w(Lida);
  // The wide string is compared with the returned pointer's text; a null name counts as a failure
  // too.
  if (!NomeLido || Nome != NomeLido)
    return Falha("zip name", "the wide-character name did not survive");
  // The 64-byte buffer holds the whole content in one read, so the count returned must equal the
  // content's size exactly.
  char Dados[64] = {};
  const la_ssize_t Lidos = archive_read_data(Leitura, Dados, sizeof Dados);
  if (Lidos != static_cast<la_ssize_t>(Conteudo.size()) || Conteudo != std::string(Dados, Lidos))
    return Falha("zip data", "content differs");
  archive_read_free(Leitura);
  std::printf("libarchive %s: zip of %zu bytes, name and content read back\n", archive_version_details(),
              Usado);
  return 0;
}

int TestaBanco(const char *Host, const char *Senha) {
  MYSQL *Conexao = mysql_init(nullptr);
  unsigned int Tempo = 10;
  // The timeout is in seconds and bounds how long an unreachable server can hold up the check.
  mysql_optionsv(Conexao, MYSQL_OPT_CONNECT_TIMEOUT, &Tempo);
  if (!mysql_real_connect(Conexao, Host, "root", Senha, nullptr, 3306, nullptr, 0))
    return Falha("connect", mysql_error(Conexao));
  if (mysql_query(Conexao, "SELECT VERSION()") != 0)
    return Falha("query", mysql_error(Conexao));
  MYSQL_RES *Resultado = mysql_store_result(Conexao);
  // A null result set and an empty row are both reported as "no row".
  MYSQL_ROW Linha = Resultado ? mysql_fetch_row(Resultado) : nullptr;
  if (!Linha || !Linha[0])
    return Falha("query", "no row");
  std::printf("server at %s answers: %s\n", Host, Linha[0]);
  mysql_free_result(Resultado);
  mysql_close(Conexao);
  return 0;
}

} // namespace

// The zip test always runs; the database test runs only when a host and a password are given as
// the first two arguments.
int wmain(int argc, wchar_t **argv) {
  std::printf("Connector/C %s\n", mysql_get_client_info());
  int Falhas = TestaZip();
  if (argc >= 3) {
    // Address and password are plain ASCII here; converted without a locale.
    auto Estreito = [](const wchar_t *W) {
      std::string S;
      // Each wide character is cut to its low byte.
      for (; *W; ++W)
        S.push_back(static_cast<char>(*W));
      return S;
    };
    Falhas += TestaBanco(Estreito(argv[1]).c_str(), Estreito(argv[2]).c_str());
  }
  // Falhas is 0, 1 or 2, and the exit status only tells whether it is zero.
  std::printf(Falhas == 0 ? "OK\n" : "FAILED\n");
  return Falhas == 0 ? 0 : 1;
}
