// The command-line tags (<FaixaIP>, <DesktopUsuario>, <DatabaseUsuario>,
// <DatabaseSenha>, <Log>, <NoNetworkIPRange>): any command line gives an answer for
// every tag, and a tag's value is text that was on the line.
#include "Apoio.h"

#include "Helper/Configuracao.h"
#include "Service/FaixaIP.h"
#include "support/FakePlatform.h"

namespace {

FakePlatform &Plataforma() {
  static FakePlatform *Fake = [] {
    auto Novo = std::make_unique<FakePlatform>();
    FakePlatform *Endereco = Novo.get();
    Platform::Install(std::move(Novo)).release(); // the real one is never built
    return Endereco;
  }();
  return *Fake;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dados, std::size_t Tamanho) {
  const QString Argumentos = Fuzz::Texto(Dados, Tamanho);
  Plataforma().SetArguments(Argumentos.toStdString());
  const QString Linha = TConfiguracao::GetParamStringLine();

  for (const QString &Valor : {TConfiguracao::DesktopUsuario(), TConfiguracao::FaixaIP()})
    FUZZ_CHECK(Valor.isEmpty() || Linha.contains(Valor, Qt::CaseInsensitive));
  const QString Usuario = TConfiguracao::DatabaseUsuario();
  FUZZ_CHECK(!Usuario.isNull());
  (void)TConfiguracao::DatabaseSenha();
  FUZZ_CHECK(TConfiguracao::Logger() == Linha.contains(QStringLiteral("<Log>"), Qt::CaseInsensitive));
  (void)TConfiguracao::NoNetworkIPRange();
  FUZZ_CHECK(TConfiguracao::AllParameters().size() <= Linha.size());

  TIPRange Faixa;
  QString Erro;
  (void)TFaixaIP::TryParse(TConfiguracao::FaixaIP(), Faixa, Erro);

  // Nothing of this input stays allocated: libFuzzer looks for leaks whenever an input
  // ends with more allocations than it began with, which is slow.
  Plataforma().RawLine = std::string();
  TConfiguracao::ResetCache();
  return 0;
}
