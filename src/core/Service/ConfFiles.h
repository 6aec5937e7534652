// The configuration files of a terminal folder (connection.conf, sistema_kap.ini,
// conf_vemar.ini) and the terminal's registration on the server.
#pragma once

#include "ArquivoSeguro.h"
#include "Types/Instalador.h"
#include "Types/Servidores.h"
#include "Types/Usuario.h"

#include <QString>

class TIniFile;

class TConfFiles {
public:
  // Takes the computer name and the address of the first network adapter, empty on a
  // machine without one: the files and the terminal's row are written all the same
  // (the run lists the missing adapter, so that the support team sees it).
  TConfFiles();

  QString Dir() const { return FDir; }
  void SetDir(const QString &Value) { FDir = Value; }
  TServidor Servidor() const { return FServidor; }
  void SetServidor(const TServidor &Value) { FServidor = Value; }
  TUsuario Usuario() const { return FUsuario; }
  void SetUsuario(const TUsuario &Value) { FUsuario = Value; }
  TAtalhos Atalhos() const { return Fatalhos; }
  void SetAtalhos(const TAtalhos &Value) { Fatalhos = Value; }
  // Owner of the files written (by default the running user). They hold the database
  // password: each is created readable by that owner alone, with its owner set before
  // it takes its name, so no path ever shows it to anyone else, not even for a moment
  // nor after a run killed half-way.
  void SetDono(const Platform::TDonoArquivo &Value) {
    FDono = Value;
    FDono.Modo = 0600;
  }
  QString NomeComputador() const { return FNomeComputador; }
  QString MacAddress() const { return FMacAddress; }

  // Writes the three files into Dir, connection.conf first (its checksum goes into
  // sistema_kap.ini).
  void CreateConfFiles();
  // Registers the terminal in identificacao_terminais of the server's database.
  void InserirTerminal();

  QString GetHashComputador() const;
  QString GetConnectionConfFileName() const { return FDir + QStringLiteral("connection.conf"); }
  QString GetSistemaKapIniFileName() const { return FDir + QStringLiteral("sistema_kap.ini"); }
  QString GetConfVendaFileName() const { return FDir + QStringLiteral("conf_vemar.ini"); }

  QByteArray SaveConnectionConf(); // answers the bytes written
  void SaveSistemaKapIni();
  void SaveConfVemar();

  // One value of section "connection", in hexadecimal.
  static void Write(TIniFile &Ini, const QString &Key, const QString &Value);
  static void Write(TIniFile &Ini, const QString &Key, qint32 Value);
  // Each UTF-16 code unit as upper-case hexadecimal, at least two digits.
  static QString StringToHex(const QString &Texto);

private:
  QString UsuarioBanco() const;
  QString SenhaBanco() const;
  Platform::TPastaSegura AbrirDir() const;

  QString FDir;
  TServidor FServidor;
  TUsuario FUsuario;
  TAtalhos Fatalhos;
  QString FHashComputador;
  QString FNomeComputador;
  QString FMacAddress;
  Platform::TDonoArquivo FDono{{}, {}, 0600};
};
