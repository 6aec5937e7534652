// kapinst buscar [--faixa FAIXA] [--json]: the automatic server search of the wizard,
// sorted like it, one server per line (or a JSON array).
#include "Comandos.h"
#include "Comum/Saida.h"

#include "Exceptions.h"
#include "Service/FaixaIP.h"
#include "Service/Network.h"
#include "Service/Server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

namespace {

struct TOpcoesBusca {
  std::optional<QString> Faixa;
  bool Json = false;
};

TOpcoesBusca LerOpcoes(const QStringList &Argumentos) {
  TOpcoesBusca Opcoes;
  for (qsizetype I = 0; I < Argumentos.size(); ++I) {
    const QString &A = Argumentos.at(I);
    if (A == QLatin1String("--json")) {
      Opcoes.Json = true;
    } else if (A == QLatin1String("--faixa")) {
      if (++I >= Argumentos.size())
        throw EUsoIncorreto{QStringLiteral("falta a faixa depois de --faixa")};
      Opcoes.Faixa = Argumentos.at(I);
    } else if (A.startsWith(QLatin1String("--faixa="))) {
      Opcoes.Faixa = A.mid(8);
    } else {
      throw EUsoIncorreto{QStringLiteral("argumento desconhecido: ") + A};
    }
  }
  return Opcoes;
}

QString TextoJson(const QString &Valor) {
  const QByteArray Lista = QJsonDocument(QJsonArray{Valor}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(Lista.mid(1, Lista.size() - 2)); // without the brackets
}

QString Tipo(const TServidor &S, bool Json) {
  if (S.Tipo == TTipoServidor::tsEscritorio)
    return Json ? QStringLiteral("escritorio") : QStringLiteral("ESCRITÓRIO");
  return Json ? QStringLiteral("loja") : QStringLiteral("LOJA");
}

void ImprimirLinhas(const TServidores &Servidores) {
  for (const TServidor &S : Servidores)
    Imprimir(QStringList{S.IP, S.Database, Tipo(S, false), QString::number(S.Filial.ID), S.Filial.Nome,
                         S.Filial.CNPJ}
                 .join(QLatin1Char('\t')));
}

// Keys in the documented order: ip, database, tipo, filial {id, nome, cnpj}.
void ImprimirJson(const TServidores &Servidores) {
  QStringList Objetos;
  for (const TServidor &S : Servidores)
    Objetos.append(QStringLiteral("  {\"ip\": %1, \"database\": %2, \"tipo\": %3, \"filial\": {\"id\": %4, "
                                  "\"nome\": %5, \"cnpj\": %6}}")
                       .arg(TextoJson(S.IP), TextoJson(S.Database), TextoJson(Tipo(S, true)))
                       .arg(S.Filial.ID)
                       .arg(TextoJson(S.Filial.Nome), TextoJson(S.Filial.CNPJ)));
  Imprimir(Objetos.isEmpty()
               ? QStringLiteral("[]")
               : QStringLiteral("[\n") + Objetos.join(QStringLiteral(",\n")) + QStringLiteral("\n]"));
}

ServerService::TProgressoBusca Progresso() {
  if (!ErroEhTerminal())
    return {};
  return [](std::uint64_t Sondados, std::uint64_t Total, qsizetype Encontrados) {
    ReescreverLinhaErro(QStringLiteral("Buscando: %1 de %2 endereços, %3 servidor(es) encontrado(s)")
                            .arg(Sondados)
                            .arg(Total)
                            .arg(Encontrados));
  };
}

} // namespace

int Buscar(const QStringList &Argumentos) {
  const TOpcoesBusca Opcoes = LerOpcoes(Argumentos);
  TIPRange Faixa;
  try {
    Faixa = Opcoes.Faixa ? NetworkService::ParseFaixaIP(*Opcoes.Faixa) : NetworkService::GetSearchRange();
  } catch (const EFaixaIPInvalida &E) {
    ImprimirErro(QStringLiteral("kapinst: ") + E.Message());
    return 2;
  }
  const ServerService::TProgressoBusca AoProgredir = Progresso();
  TServidores Servidores;
  try {
    Servidores = ServerService::GetAllNetwork(TCancelToken::Create(), Faixa, AoProgredir);
  } catch (const std::exception &E) {
    if (AoProgredir)
      ReescreverLinhaErro(QString());
    ImprimirErro(QStringLiteral("kapinst: a busca falhou: ") + ExceptionMessage(E));
    return 1;
  }
  if (AoProgredir)
    ReescreverLinhaErro(QString());
  ServerService::Sort(Servidores);
  if (Opcoes.Json)
    ImprimirJson(Servidores);
  else
    ImprimirLinhas(Servidores);
  return 0;
}
