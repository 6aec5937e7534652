/*
 * Turns one column value into a QVariant chosen by the field type. The value arrives as the
 * library delivers it: text, or raw bytes for binary data and BIT. Null data gives an invalid
 * QVariant. Text types become a QString, or a QByteArray when the charset is binary. Integers,
 * floats, dates and datetimes are parsed from their text. DECIMAL, TIME and every other type stay
 * as the server's text.
 */
#include "BancoDeDados/MariaDb.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace MariaDb {
namespace {

// Text-type columns with this charset number are returned as their bytes and are never decoded as
// UTF-8.
constexpr unsigned int CharsetBinario = 63;

// Integers are qint64; a BIGINT UNSIGNED above that range keeps its exact digits.
QVariant Inteiro(const QByteArray &Texto) {
  bool Ok = false;
  const qint64 Numero = Texto.toLongLong(&Ok);
  // A value like "18446744073709551615" overflows qint64, so Ok is false and the exact digits come
  // back as a QString.
  if (Ok)
    return Numero;
  return QString::fromLatin1(Texto);
}

// BIT(n) arrives as its bytes, most significant first.
QVariant Bits(const char *Dados, unsigned long Tamanho) {
  quint64 Numero = 0;
  for (unsigned long I = 0; I < Tamanho; ++I)
    Numero = (Numero << 8) | quint8(Dados[I]);
  return qint64(Numero);
}

QTime Hora(const QByteArray &Texto) {
  // "HH:MM:SS" with an optional ".ffffff"
  const QList<QByteArray> Partes = Texto.split('.');
  QTime T = QTime::fromString(QString::fromLatin1(Partes.value(0)), QStringLiteral("HH:mm:ss"));
  if (T.isValid() && Partes.size() > 1) {
    // Keeps milliseconds only: ".5" becomes 500 ms, and ".123456" becomes 123 ms.
    const QByteArray Fracao = Partes[1].left(3).leftJustified(3, '0');
    T = T.addMSecs(Fracao.toInt());
  }
  return T;
}

QVariant Data(const QByteArray &Texto) {
  return QDate::fromString(QString::fromLatin1(Texto.left(10)), QStringLiteral("yyyy-MM-dd"));
}

QVariant DataHora(const QByteArray &Texto) {
  const QDate D = QDate::fromString(QString::fromLatin1(Texto.left(10)), QStringLiteral("yyyy-MM-dd"));
  // Position 11 skips the space after the date. Text of 10 or 11 characters gets midnight as its
  // time.
  const QTime T = Texto.size() > 11 ? Hora(Texto.mid(11)) : QTime(0, 0);
  if (!D.isValid() || !T.isValid())
    return QDateTime(); // zero dates such as 0000-00-00 00:00:00
  return QDateTime(D, T);
}

bool IsTexto(enum_field_types Tipo) {
  switch (Tipo) {
  case MYSQL_TYPE_VARCHAR:
  case MYSQL_TYPE_VAR_STRING:
  case MYSQL_TYPE_STRING:
  case MYSQL_TYPE_TINY_BLOB:
  case MYSQL_TYPE_MEDIUM_BLOB:
  case MYSQL_TYPE_LONG_BLOB:
  case MYSQL_TYPE_BLOB:
  case MYSQL_TYPE_GEOMETRY:
  case MYSQL_TYPE_ENUM:
  case MYSQL_TYPE_SET:
  case MYSQL_TYPE_JSON:
    return true;
  default:
    return false;
  }
}

} // namespace

QVariant Valor(const MYSQL_FIELD &Campo, const char *Dados, unsigned long Tamanho) {
  if (!Dados)
    return QVariant();
  if (IsTexto(Campo.type)) {
    if (Campo.charsetnr == CharsetBinario)
      return QByteArray(Dados, qsizetype(Tamanho));
    return QString::fromUtf8(Dados, qsizetype(Tamanho));
  }
  // No copy is made, so Texto is only valid while Dados is, which holds only within this call.
  const QByteArray Texto = QByteArray::fromRawData(Dados, qsizetype(Tamanho));
  switch (Campo.type) {
  case MYSQL_TYPE_TINY:
  case MYSQL_TYPE_SHORT:
  case MYSQL_TYPE_INT24:
  case MYSQL_TYPE_LONG:
  case MYSQL_TYPE_LONGLONG:
  case MYSQL_TYPE_YEAR:
    return Inteiro(Texto);
  case MYSQL_TYPE_BIT:
    return Bits(Dados, Tamanho);
  case MYSQL_TYPE_FLOAT:
  case MYSQL_TYPE_DOUBLE:
    return Texto.toDouble();
  case MYSQL_TYPE_DATE:
  case MYSQL_TYPE_NEWDATE:
    return Data(Texto);
  case MYSQL_TYPE_DATETIME:
  case MYSQL_TYPE_TIMESTAMP:
  case MYSQL_TYPE_DATETIME2:
  case MYSQL_TYPE_TIMESTAMP2:
    return DataHora(Texto);
  default: // DECIMAL, TIME and the rest: the server's text
    return QString::fromUtf8(Dados, qsizetype(Tamanho));
  }
}

} // namespace MariaDb
