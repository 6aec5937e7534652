/*
 * Checks three helpers of TConstantesKapClass. VarToIntDef turns a variant into an integer or
 * gives back the default. StringToTipoCrypt maps one-letter codes to TTipoCrypt. The help-link
 * getters must each return a distinct, well-formed web address.
 */
#include "Helper/Constantes.h"

#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Surrounding spaces, tabs and CR/LF are trimmed. An inner space, an empty string, a null variant
// and a value past qint32 ("99999999999") all give the default; negative text and a qint64 variant
// convert.
TEST(ConstantesTest, VarToIntDef) {
  const struct {
    QVariant Valor;
    qint32 Esperado;
  } Casos[] = {{QStringLiteral(" 587 "), 587},
               {QStringLiteral("25"), 25},
               {QStringLiteral(""), -1},
               {QStringLiteral("abc"), -1},
               {QStringLiteral("5 87"), -1},
               {QVariant(), -1},
               {qint64(465), 465},
               {QStringLiteral("-3"), -3},
               {QStringLiteral("99999999999"), -1},
               {QStringLiteral("\t2525\r\n"), 2525}};
  for (const auto &C : Casos)
    EXPECT_EQ(TConstantesKapClass::VarToIntDef(C.Valor, -1), C.Esperado) << C.Valor.toString().toStdString();
}

// Only exact uppercase "S" and "T" select one mode; lowercase, padded, longer or empty codes all
// fall back to tcAmbos.
TEST(ConstantesTest, StringToTipoCrypt) {
  EXPECT_EQ(TConstantesKapClass::StringToTipoCrypt(QStringLiteral("S")), TTipoCrypt::tcSomenteSSL);
  EXPECT_EQ(TConstantesKapClass::StringToTipoCrypt(QStringLiteral("T")), TTipoCrypt::tcSomenteTLS);
  for (const QString &Outro : {QStringLiteral("t"), QStringLiteral("s"), QString(), QStringLiteral("A"),
                               QStringLiteral(" T"), QStringLiteral("TLS")})
    EXPECT_EQ(TConstantesKapClass::StringToTipoCrypt(Outro), TTipoCrypt::tcAmbos) << Outro.toStdString();
}

TEST(ConstantesTest, HelpLinksAreWebAddresses) {
  const QStringList Links{
      TConstantesKapClass::GetUrlAjudaIpServidor(), TConstantesKapClass::GetUrlSuporteTecnico(),
      TConstantesKapClass::GetUrlGrFinger(),        TConstantesKapClass::GetUrlMidas(),
      TConstantesKapClass::GetUrlFonteOrator(),     TConstantesKapClass::GetUrlDicaTolv()};
  for (const QString &L : Links) {
    // StrictMode makes a malformed address invalid instead of letting the parser tolerate it.
    const QUrl U(L, QUrl::StrictMode);
    EXPECT_TRUE(U.isValid() && U.scheme().startsWith(QStringLiteral("http")) && !U.host().isEmpty())
        << L.toStdString();
  }
  // The set is as large as the list only if no two links are equal.
  EXPECT_EQ(QSet<QString>(Links.begin(), Links.end()).size(), Links.size());
}

} // namespace
