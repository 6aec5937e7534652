// The password of the day: a ten-character code that depends only on a branch's tax
// number (CNPJ) and a calendar date. The support team types its enciphered form
// (Crypt "E" with the daily-password key); the wizard checks it with IsSenhaDoDia.
// The position table and the filler digit live only in the .cpp file, shared by the
// check and by the generator of the support tool.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class TLoginConfigSistemaHelper {
public:
  TLoginConfigSistemaHelper() = delete;

  // True when ADigitado (surrounding blanks ignored) deciphers to the password of the
  // day of ACNPJ on the date of ADataServidor. Never raises: blank or undecipherable
  // input gives false.
  static bool IsSenhaDoDia(const QString &ACNPJ, const QDateTime &ADataServidor, const QString &ADigitado);
  // The plain password of the day; empty when CNPJ is blank. A tax number with too few
  // digits gives a shorter text.
  static QString GetSenhaDoDia(const QString &CNPJ, const QDateTime &DataAtual);
  // Characters 1 to 6 followed by 8 to 10: the part of a plain password that counts.
  static QString GetSenhaFinal(const QString &Value);
  static QString SoNumero(const QString &txt);
  static QString GetValorRandomico(); // the filler digit, seventh character
  static QString Crypt(const QString &Action, const QString &Src, const QString &Key);

  // What the support person types on that date: the enciphered password of the day
  // (a fresh random start byte each call). Empty when CNPJ is blank.
  static QString GerarSenhaDigitada(const QString &CNPJ, const QDate &Data);
};
