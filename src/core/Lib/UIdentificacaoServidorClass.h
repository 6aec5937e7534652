// The server identification row (table identificacao_servidor) of the database that
// connection.conf points at. One instance per process; the row is read once, on first
// use, and not refreshed.
#pragma once

#include <QDateTime>
#include <QString>

class TIdentificacaoServidor {
public:
  // The single instance with its row loaded. Raises Exception "Falha ao carregar dados
  // de identificação do servidor." CR LF "Motivo: " and the cause when it cannot be read.
  static TIdentificacaoServidor &getIdentificacaoServidor();
  static void Liberar(); // frees the single instance (program end; tests start afresh)

  qint32 getFilialFisicaId() const { return FFilialFisicaId; }
  QString getCnpjServidor() const { return FCnpjServidor; }
  QString getTipoServidor() const { return FTipoServidor; }
  QDateTime getDataIdentificacaoServidor() const { return FDataIdentificacaoServidor; }
  QString getHashServidor() const { return FHashServidor; }

private:
  TIdentificacaoServidor() = default;
  void carregarAtributos();
  void LerLinha();

  qint32 FFilialFisicaId = 0;
  QString FCnpjServidor;
  QDateTime FDataIdentificacaoServidor;
  QString FTipoServidor;
  QString FHashServidor;
  bool FAtributosCarregados = false;
};
