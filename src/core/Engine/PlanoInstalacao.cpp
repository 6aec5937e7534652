/*
 * Reads the package a plan would install from a server's "atualizador" database, all in one
 * connection. It asks for the newest released, undeleted package id, then that package's version,
 * then how many stored files it has and the sum of their pieces. Nothing is written.
 */
#include "Engine/PlanoInstalacao.h"

#include "Service/ConnectionParam.h"
#include "Service/Database.h"

namespace {
// A NULL, such as MAX over no matching rows or a missing version, reads as 0.
qint64 Inteiro(const QVariant &Valor) { return Valor.isNull() ? 0 : Valor.toLongLong(); }
} // namespace

std::optional<TPacotePlanejado> TPacotePlanejado::Ler(const TServidor &Servidor) {
  TConnectionPtr Conn = TDatabase::GetConnection(
      TConnectionParam::Get(Servidor.IP, QStringLiteral("atualizador"), Servidor.Usuario, Servidor.Senha));
  TPacotePlanejado Pacote;
  // The same package as the copy's: released and not deleted.
  Pacote.PacoteId = Inteiro(TDatabase::GetValue(
      *Conn, QStringLiteral("SELECT MAX(pacote_id) FROM pacote WHERE apagado = \"N\" and liberado = \"S\"")));
  // An id of 0 means no row matched the MAX, so there is no package to plan.
  if (Pacote.PacoteId <= 0)
    return std::nullopt;
  const QVariantList Id{Pacote.PacoteId};
  Pacote.Versao = Inteiro(TDatabase::GetValue(
      *Conn, QStringLiteral("SELECT versao FROM pacote WHERE pacote_id = :pacote_id"), Id));
  // One query gives both totals; COALESCE makes a package without files give 0 pieces instead of
  // NULL.
  const TQueryPtr Arquivos = TDatabase::Get(
      *Conn,
      QStringLiteral(
          "SELECT COUNT(*) AS arquivos, COALESCE(SUM(c.partes), 0) AS partes FROM executavel_cab c "
          "JOIN pacote_det d ON d.executavel_id = c.executavel_id WHERE d.pacote_id = :pacote_id"),
      Id);
  Pacote.Arquivos = Inteiro(Arquivos->FieldByName(QStringLiteral("arquivos")));
  Pacote.Partes = Inteiro(Arquivos->FieldByName(QStringLiteral("partes")));
  return Pacote;
}
