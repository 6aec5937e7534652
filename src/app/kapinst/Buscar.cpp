// kapinst buscar [--faixa FAIXA] [--json]: the automatic server search of the wizard,
// sorted like it, one server per line (or a JSON array).
#include "Comandos.h"
#include "Comum/Saida.h"

#include "Exceptions.h"
#include "Service/FaixaIP.h"
#include "Service/Network.h"
#include "Service/Server.h"
#include "Textos/Texto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

namespace {

QString TextoJson(const QString &Valor) {
  const QByteArray Lista = QJsonDocument(QJsonArray{Valor}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(Lista.mid(1, Lista.size() - 2)); // without the brackets
}

QString Tipo(const TServidor &S, bool Json) {
  if (S.Tipo == TTipoServidor::tsEscritorio)
    return Json ? QStringLiteral("escritorio") : QStringLiteral("ESCRITÓRIO");
  return Json ? QStringLiteral("loja") : QStringLiteral("LOJA");
}

// The names come from the servers: escaped, a tab or a line break in one cannot make
// another field or another server.
void ImprimirLinhas(const TServidores &Servidores) {
  for (const TServidor &S : Servidores) {
    QStringList Campos;
    for (const QString &Campo :
         {S.IP, S.Database, Tipo(S, false), QString::number(S.Filial.ID), S.Filial.Nome, S.Filial.CNPJ})
      Campos.append(EscaparControles(Campo));
    Imprimir(Campos.join(QLatin1Char('\t')));
  }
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

constexpr int StatusParcial = 4;

const TOpcao Opcoes[] = {
    {"faixa", "FAIXA",
     "a faixa de endereços: um endereço (192.168.0.10), um bloco (192.168.0.0/24) ou um intervalo "
     "(192.168.0.1-192.168.0.254); "
     "substitui <FaixaIP>, e sem nenhum dos dois a busca usa a rede local"},
    {"json", nullptr, "escreve um vetor JSON em vez de uma linha por servidor"},
    OpcaoSenhaDoBanco,
};

const TStatus Status[] = {
    {0, "a busca terminou (também quando não encontrou servidor)"},
    {1, "a busca falhou"},
    {StatusParcial,
     "resultado parcial: a lista foi escrita, mas a identificação de algum endereço não terminou "
     "(cada um na saída de erro)"},
};

int Buscar(const TArgumentos &Argumentos) {
  const std::optional<QString> FaixaDada = Argumentos.Valor("faixa");
  LerSenhaDoBanco(Argumentos);
  TIPRange Faixa;
  try {
    Faixa = FaixaDada ? NetworkService::ParseFaixaIP(*FaixaDada) : NetworkService::GetSearchRange();
  } catch (const EFaixaIPInvalida &E) {
    throw EUsoIncorreto{E.Message()};
  }
  const ServerService::TProgressoBusca AoProgredir = Progresso();
  TServidores Servidores;
  QStringList Incompletos;
  try {
    Servidores = ServerService::GetAllNetwork(TCancelToken::Create(), Faixa, AoProgredir, &Incompletos);
  } catch (const std::exception &E) {
    if (AoProgredir)
      ReescreverLinhaErro(QString());
    ImprimirDiagnostico(QStringLiteral("a busca falhou: ") + ExceptionMessage(E));
    return 1;
  }
  if (AoProgredir)
    ReescreverLinhaErro(QString());
  ServerService::Sort(Servidores);
  if (Argumentos.Tem("json"))
    ImprimirJson(Servidores);
  else
    ImprimirLinhas(Servidores);
  // An empty result is a finished search too, but a person must not be left guessing
  // whether it ran: standard output stays what a script reads, the words go to error.
  if (Servidores.isEmpty())
    ImprimirDiagnostico(QStringLiteral("nenhum servidor encontrado em %1").arg(Faixa.Describe()));
  // A server that went silent, or a lack of descriptors, leaves a list that looks
  // whole: say which addresses are missing and end with a status of its own.
  for (const QString &IP : Incompletos)
    ImprimirDiagnostico(QStringLiteral("%1: a identificação não terminou (sem resposta do servidor ou sem "
                                       "recursos); os bancos desse endereço podem faltar na lista")
                            .arg(IP));
  return Incompletos.isEmpty() ? 0 : StatusParcial;
}

} // namespace

const TComando &ComandoBuscar() {
  static const TComando Comando{
      "buscar",
      "procura os servidores da loja na rede, como a busca automática do assistente",
      Opcoes,
      {},
      Status,
      QStringLiteral(
          "Um servidor por linha, na ordem do assistente: endereço, banco, tipo (LOJA ou ESCRITÓRIO),\n"
          "código, nome e CNPJ da filial, separados por tabulação; tabulações, quebras de linha e\n"
          "outros caracteres de controle dos nomes aparecem escapados (\\t, \\n, \\x1b...).\n\n") +
          TextoSenhaDoBanco + QStringLiteral("\n\n") + TextoTags,
      Buscar};
  return Comando;
}
