// Class-level access to the command-line tags: <DesktopUsuario>, <DatabaseUsuario>,
// <DatabaseSenha>, <FaixaIP>, and the switches <Log> and <NoNetworkIPRange>.
#pragma once

#include <QString>
#include <QStringList>

class TConfiguracao {
public:
  TConfiguracao() = delete;

  // The raw command line, read from the platform once (under a lock) and kept.
  static QString GetParamStringLine();
  // Text between the first <Name> and the next </Name> (any letter case, line breaks
  // included); DefaultValue when there is no such pair.
  static QString GetResultStringParam(const QString &ParamName, const QString &DefaultValue);
  // The raw line without the quoted program path, trimmed.
  static QString AllParameters();
  // The arguments that are not tag text. Argumentos joined by single spaces, as the raw
  // line holds them, are searched for every known tag the way the readers below find
  // them (each closed pair, and each switch); an argument that lies wholly inside what
  // was found is tag text. An unknown tag, or an opening tag with no closing one, reads
  // as nothing here, so it stays an argument like any other.
  static QStringList ArgumentosForaDasTags(const QStringList &Argumentos);

  static QString DesktopUsuario();
  static QString DatabaseUsuario();
  // The password given by DefinirDatabaseSenha; else the tag's, deciphered; else the
  // plain default (also when the tag cannot be deciphered).
  static QString DatabaseSenha();
  // A password (plain) that takes the place of the tag, for the programs that read it
  // from a place other users cannot see (an environment variable, standard input)
  // rather than from the command line.
  static void DefinirDatabaseSenha(const QString &Senha);
  // False when the <DatabaseSenha> tag is there but its text cannot be deciphered (then
  // DatabaseSenha gives the plain default, as the wizard always did, and a program that
  // can say so refuses it instead); true when it deciphers, is absent, or a password was
  // given by DefinirDatabaseSenha.
  static bool DatabaseSenhaDecifravel();
  static QString FaixaIP(); // the address range to search, empty when not given
  static bool Logger();
  static bool NoNetworkIPRange();

  // Forgets the cached raw line (so the next read asks the platform again) and the
  // password given by DefinirDatabaseSenha (tests).
  static void ResetCache();
};
