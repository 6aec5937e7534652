/*
 * Keeps one process-wide TIdentificacaoServidor that reads identificacao_servidor over the
 * connection of TConnectionInfo. getIdentificacaoServidor creates the instance under a recursive
 * mutex and asks it to load on every call. carregarAtributos returns at once after a successful
 * read, so a failed read is tried again on the next call. Errors from the read reach callers as
 * one Exception whose text ends with the cause.
 */
#include "Lib/UIdentificacaoServidorClass.h"

#include "Exceptions.h"
#include "Lib/UConnectionInfoClass.h"
#include "Lib/UDao.h"

#include <memory>
#include <mutex>

namespace {
std::recursive_mutex InstanciaLock;
std::unique_ptr<TIdentificacaoServidor> Instancia;

const QString SqlIdentificacao = QStringLiteral("select \r\n"
                                                "  filial_id \r\n"
                                                "  ,cnpj_servidor \r\n"
                                                "  ,tipo_servidor \r\n"
                                                "  ,data_identificacao \r\n"
                                                "  ,hash_identificacao\r\n"
                                                "from \r\n"
                                                "  identificacao_servidor \r\n");
} // namespace

TIdentificacaoServidor &TIdentificacaoServidor::getIdentificacaoServidor() {
  std::lock_guard<std::recursive_mutex> Guarda(InstanciaLock);
  if (!Instancia)
    Instancia.reset(new TIdentificacaoServidor());
  // Runs inside the lock, so concurrent first callers run the query only once.
  Instancia->carregarAtributos();
  return *Instancia;
}

void TIdentificacaoServidor::Liberar() {
  std::lock_guard<std::recursive_mutex> Guarda(InstanciaLock);
  Instancia.reset();
}

void TIdentificacaoServidor::carregarAtributos() {
  if (FAtributosCarregados)
    return;
  try {
    LerLinha();
  } catch (const std::exception &E) {
    // Only errors derived from std::exception are rewrapped; the cause text follows "Motivo: ".
    throw Exception(QStringLiteral("Falha ao carregar dados de identificação do servidor.\r\nMotivo: ") +
                    ExceptionMessage(E));
  }
}

void TIdentificacaoServidor::LerLinha() {
  TGlobalConnection &Conexao = TConnectionInfo::getConnectionInfo().GetConexao();
  // RaiseException is true, so after TDao's retries a failure throws instead of giving nullptr.
  const TQueryPtr Query = TDao::GetDataSet(Conexao, SqlIdentificacao, true, false);
  // Only the current row is read; an empty table is an error rather than a set of zero values.
  if (!Query || Query->IsEmpty())
    throw Exception(QStringLiteral("Não foi possível encontrar a identificação do servidor."));
  FFilialFisicaId = Query->FieldByName(QStringLiteral("filial_id")).toInt();
  FCnpjServidor = Query->FieldByName(QStringLiteral("cnpj_servidor")).toString();
  FTipoServidor = Query->FieldByName(QStringLiteral("tipo_servidor")).toString();
  FDataIdentificacaoServidor = Query->FieldByName(QStringLiteral("data_identificacao")).toDateTime();
  FHashServidor = Query->FieldByName(QStringLiteral("hash_identificacao")).toString();
  // Set only after every field has been read; if a field read throws, the flag stays false and the
  // next access reads the row again.
  FAtributosCarregados = true;
}
