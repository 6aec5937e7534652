/*
 * Checks TSqlParametros::Converter. It rewrites named :markers as ? placeholders and lists their
 * names in order of appearance, repeats included. Markers inside quotes, backticks and comments
 * are left untouched.
 */
#include "BancoDeDados/SqlParametros.h"

#include <gtest/gtest.h>

namespace {

struct CasoSql {
  const char *Entrada;
  const char *Saida;
  // The expected names are compared against the result's names joined by commas, so "" means no
  // names.
  const char *Nomes; // comma separated
};
// Makes gtest print a failing case as its input SQL.
void PrintTo(const CasoSql &C, std::ostream *Os) { *Os << C.Entrada; }

class SqlParametrosTest : public testing::TestWithParam<CasoSql> {};

TEST_P(SqlParametrosTest, MarkersBecomePlaceholders) {
  const CasoSql &C = GetParam();
  const TSqlParametros R = TSqlParametros::Converter(QString::fromUtf8(C.Entrada));
  EXPECT_EQ(R.Sql.toStdString(), C.Saida);
  EXPECT_EQ(R.Nomes.join(QLatin1Char(',')).toStdString(), C.Nomes);
}

// Points to note: "::" and ":=" are not markers, and "--" followed straight by a marker does not
// open a comment. A quote that never closes shields the rest of the text. A lone colon stays as it
// is, and names may contain accented letters.
INSTANTIATE_TEST_SUITE_P(
    Casos, SqlParametrosTest,
    testing::Values(
        CasoSql{"SELECT 1", "SELECT 1", ""},
        CasoSql{"INSERT INTO t (a, b) VALUES (:a, :b_2)", "INSERT INTO t (a, b) VALUES (?, ?)", "a,b_2"},
        CasoSql{"SELECT :x, :x", "SELECT ?, ?", "x,x"},
        CasoSql{"SELECT ':a', \":b\", `:c` FROM t WHERE d = :d",
                "SELECT ':a', \":b\", `:c` FROM t WHERE d = ?", "d"},
        CasoSql{"SELECT 'it''s :no', 'a\\' :no' , :yes", "SELECT 'it''s :no', 'a\\' :no' , ?", "yes"},
        CasoSql{"SELECT \"a\\\" :no\", :yes", "SELECT \"a\\\" :no\", ?", "yes"},
        CasoSql{"SELECT 1 -- :no\n, :yes", "SELECT 1 -- :no\n, ?", "yes"},
        CasoSql{"SELECT 1 # :no\n, :yes", "SELECT 1 # :no\n, ?", "yes"},
        CasoSql{"SELECT /* :no */ :yes", "SELECT /* :no */ ?", "yes"},
        CasoSql{"SELECT 5--:a", "SELECT 5--?", "a"}, CasoSql{"SELECT a::b, :c", "SELECT a::b, ?", "c"},
        CasoSql{"SET @v := 1", "SET @v := 1", ""}, CasoSql{"SELECT :ação", "SELECT ?", "ação"},
        CasoSql{"SELECT 'unterminated :a", "SELECT 'unterminated :a", ""},
        CasoSql{"SELECT :", "SELECT :", ""}));

} // namespace
