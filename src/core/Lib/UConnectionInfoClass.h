// Connection settings of the retail programs, from "connection.conf" in the folder of
// the running program: section "connection", every value stored as two hexadecimal
// digits per character. One instance per process, loaded on first use; it owns its
// connection, opened on first use and kept until the instance is freed.
#pragma once

#include "Lib/UConnectionTypes.h"
#include "Lib/UGlobalConnection.h"
#include "Types/Instalador.h"
#include "Types/Servidores.h"

#include <QString>
#include <memory>

class TIniFile;

class TConnectionInfo {
public:
  // The single instance, created and loaded on first use.
  static TConnectionInfo &getConnectionInfo();
  // Frees the single instance and its connection (program end; tests start afresh).
  static void Liberar();
  static QString NomeArquivo(); // folder of the running program + "connection.conf"

  // The connection to GetDatabaseIP / Databasename / Usuario / Senha, opened on first
  // use through the shared data-access layer (with its recovery path).
  TGlobalConnection &GetConexao();
  // DatabaseIP, or this computer's own IPv4 address (NetworkService::GetIPAddress) when
  // it is "localhost" (any case).
  QString GetDatabaseIP() const;

  QString GetMacAdress() const { return FMacAdress; }
  QString GetUsuario() const { return FUsuario; }
  QString GetSenha() const { return FSenha; }
  QString GetDatabasename() const { return FDatabasename; }
  QString GetNomeComputador() const { return FNomeComputador; }
  qint32 GetCodFisica() const { return FCodFisica; }
  QString GetHashServidor() const { return FHashServidor; }
  QString GetCnpj() const { return FCnpj; }
  TTipoServidor GetTipoServidor() const { return FTipoServidor; }
  TTipoTerminal GetTipoTerminal() const { return FTipoTerminal; }
  TTipoBanco GetTipoBanco() const { return FTipoBanco; }
  QString GetHostnameLocal() const { return FHostnameLocal; }
  QString GetDiretorio() const { return FDiretorio; }

  // One stored value: empty when missing or not made of hex pairs.
  static QString LerValor(const TIniFile &Ini, const QString &Chave);

private:
  TConnectionInfo() = default;
  void Carregar();

  QString FMacAdress;
  QString FUsuario;
  QString FSenha;
  QString FDatabasename;
  QString FDatabaseIP;
  QString FNomeComputador;
  qint32 FCodFisica = 0;
  std::unique_ptr<TGlobalConnection> FConexao;
  QString FHashServidor;
  QString FCnpj;
  TTipoServidor FTipoServidor = TTipoServidor::tsIndefinido;
  TTipoTerminal FTipoTerminal = TTipoTerminal::ttBalcao;
  TTipoBanco FTipoBanco = TTipoBanco::tbIndefinido;
  QString FHostnameLocal;
  QString FDiretorio;
};
