#include "Engine/FalhasInstalacao.h"
#include "Helper/Texto.h"

#include "Helper/Constantes.h"

namespace {
TerroInstalacao Entrada(const QString &Titulo, const QString &Descricao, const QString &Link = QString()) {
  TerroInstalacao Erro;
  Erro.Titulo = Titulo;
  Erro.Descricao = Descricao;
  Erro.LinkArtigo = Link;
  return Erro;
}

// An entry of an archive that was refused, and why.
TerroInstalacao ItemDoArquivo(const QString &NomeArquivo, const QString &Item, const QString &Porque) {
  return Entrada(QStringLiteral("Erro ao extrair arquivo do sistema"),
                 QStringLiteral("O item \"%1\" do arquivo \"%2\" foi recusado porque %3.")
                     .arg(EscaparControles(Item), EscaparControles(NomeArquivo), Porque));
}

QString Permissoes(const QString &Inicio) {
  return Inicio +
         QStringLiteral(" Verifique se o usuário possui as permissões necessárias ou consulte o artigo no "
                        "link abaixo.");
}
} // namespace

QString TFalhasInstalacao::Motivo(const QString &Mensagem) {
  return QStringLiteral("Motivo: ") + JuntarLinhas(Mensagem, QStringLiteral(" "));
}

TerroInstalacao TFalhasInstalacao::CriarDiretorio(const QString &Mensagem) {
  return Entrada(QStringLiteral("Erro ao criar diretório de instalação"), Motivo(Mensagem));
}

TerroInstalacao TFalhasInstalacao::CopiarArquivos(const QString &Mensagem) {
  return Entrada(QStringLiteral("Erro ao copiar os arquivos do sistema"), Motivo(Mensagem));
}

TerroInstalacao TFalhasInstalacao::RestaurarArquivo(const QString &NomeArquivo, const QString &Mensagem) {
  QString Descricao =
      QStringLiteral("Não foi possível restaurar o arquivo \"%1\".").arg(EscaparControles(NomeArquivo));
  if (!Mensagem.isEmpty())
    Descricao += QLatin1Char(' ') + Motivo(Mensagem);
  return Entrada(QStringLiteral("Erro ao restaurar arquivo do sistema"), Descricao);
}

TerroInstalacao TFalhasInstalacao::ExtrairArquivo(const QString &NomeArquivo, const QString &Mensagem) {
  return Entrada(
      QStringLiteral("Erro ao extrair arquivo do sistema"),
      QStringLiteral("Não foi possível extrair o arquivo \"%1\". ").arg(EscaparControles(NomeArquivo)) +
          Motivo(Mensagem));
}

TerroInstalacao TFalhasInstalacao::ItemRecusado(const QString &NomeArquivo, const QString &Item) {
  return ItemDoArquivo(NomeArquivo, Item, QStringLiteral("ficaria fora da pasta do terminal"));
}

TerroInstalacao TFalhasInstalacao::ItemReservado(const QString &NomeArquivo, const QString &Item) {
  return ItemDoArquivo(
      NomeArquivo, Item,
      QStringLiteral("tem o nome de um arquivo ou pasta que a própria instalação grava na pasta "
                     "do terminal"));
}

TerroInstalacao TFalhasInstalacao::ArquivoReservado(const QString &NomeArquivo) {
  return Entrada(
      QStringLiteral("Erro ao copiar arquivo do sistema"),
      QStringLiteral("O arquivo \"%1\" do pacote foi recusado porque tem o nome de um arquivo que a "
                     "própria instalação grava na pasta do terminal.")
          .arg(EscaparControles(NomeArquivo)));
}

TerroInstalacao TFalhasInstalacao::ColocarArquivos(const QString &Dir, const QString &Mensagem) {
  return Entrada(
      QStringLiteral("Erro ao instalar os arquivos do sistema"),
      QStringLiteral("Não foi possível colocar os arquivos do pacote em \"%1\"; a pasta ficou como "
                     "estava antes da instalação. ")
              .arg(EscaparControles(Dir)) +
          Motivo(Mensagem),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

TerroInstalacao TFalhasInstalacao::PassagemRetomada(const QString &Dir, bool Concluida, qint64 Arquivos) {
  const QString Inicio =
      QStringLiteral("A instalação anterior foi interrompida enquanto colocava os arquivos "
                     "do pacote em \"%1\". ")
          .arg(EscaparControles(Dir));
  return Entrada(QStringLiteral("Instalação anterior interrompida"),
                 Inicio + (Concluida
                               ? QStringLiteral("Ela foi concluída agora: %1 arquivo(s) que faltavam foram "
                                                "colocados, e a pasta tem a versão que ela preparou.")
                                     .arg(Arquivos)
                               : QStringLiteral("Ela não pôde ser concluída e foi desfeita: a pasta voltou "
                                                "a ter a versão que tinha antes dela.")));
}

TerroInstalacao TFalhasInstalacao::PassagemNaoRetomada(const QString &Dir, const QString &Mensagem) {
  return Entrada(
      QStringLiteral("Instalação anterior interrompida"),
      QStringLiteral("A instalação anterior foi interrompida enquanto colocava os arquivos do pacote "
                     "em \"%1\", e não foi possível concluí-la nem desfazê-la; a pasta temporária "
                     "foi mantida para a próxima tentativa. ")
              .arg(EscaparControles(Dir)) +
          Motivo(Mensagem),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

TerroInstalacao TFalhasInstalacao::CopiarArquivo(const QString &NomeArquivo, const QString &Mensagem) {
  QString Descricao =
      QStringLiteral("Não foi possível copiar o arquivo \"%1\".").arg(EscaparControles(NomeArquivo));
  if (!Mensagem.isEmpty())
    Descricao += QLatin1Char(' ') + Motivo(Mensagem);
  return Entrada(QStringLiteral("Erro ao copiar arquivo do sistema"), Descricao);
}

TerroInstalacao TFalhasInstalacao::GravarArquivo(const QString &NomeArquivo, const QString &Mensagem) {
  return Entrada(
      QStringLiteral("Erro ao gravar arquivo do sistema"),
      QStringLiteral("Não foi possível gravar o arquivo \"%1\". ").arg(EscaparControles(NomeArquivo)) +
          Motivo(Mensagem),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

TerroInstalacao TFalhasInstalacao::SemPacote() {
  return Entrada(
      QStringLiteral("Erro ao copiar os arquivos do sistema"),
      QStringLiteral("Nenhum pacote de atualização liberado foi encontrado no servidor. Verifique a "
                     "publicação do pacote ou consulte o artigo no link abaixo."),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

TerroInstalacao TFalhasInstalacao::VersaoMantida(const QString &Dir) {
  return Entrada(
      QStringLiteral("Erro ao atualizar a versão do terminal"),
      QStringLiteral("Nem todos os arquivos do pacote foram instalados em \"%1\", por isso a versão "
                     "registrada no terminal (version.upd) não foi alterada. Corrija as falhas "
                     "acima e instale novamente ou consulte o artigo no link abaixo.")
          .arg(Dir),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

TerroInstalacao TFalhasInstalacao::PastaOcupada(const QString &Dir) {
  return Entrada(QStringLiteral("Erro ao criar diretório de instalação"),
                 QStringLiteral("Outra instalação está em andamento na pasta \"%1\". Aguarde o fim dela e "
                                "instale novamente ou consulte o artigo no link abaixo.")
                     .arg(Dir),
                 TConstantesKapClass::GetUrlSuporteTecnico());
}

TerroInstalacao TFalhasInstalacao::Interrompida(bool PacoteColocado) {
  if (PacoteColocado)
    return Entrada(
        QStringLiteral("Instalação interrompida"),
        QStringLiteral("A instalação foi interrompida depois de colocar os arquivos do pacote na pasta "
                       "do terminal, antes do fim: o que faltava (configuração, registros ou atalhos) "
                       "não foi feito. Os arquivos temporários foram removidos; instale novamente "
                       "para concluir."));
  return Entrada(QStringLiteral("Instalação interrompida"),
                 QStringLiteral("A instalação foi interrompida antes do fim. Os arquivos temporários foram "
                                "removidos e a versão registrada no terminal não foi alterada; instale "
                                "novamente para concluir."));
}

TerroInstalacao TFalhasInstalacao::ConfigurarTerminal(const QString &Mensagem) {
  return Entrada(QStringLiteral("Erro ao configurar o terminal"), Motivo(Mensagem));
}

TerroInstalacao TFalhasInstalacao::GrFinger() {
  return Entrada(QStringLiteral("Erro ao registrar a DLL grFinger.dll"),
                 Permissoes(QStringLiteral("Ocorreu uma falha ao registrar a DLL grFinger.dll.")),
                 TConstantesKapClass::GetUrlGrFinger());
}

TerroInstalacao TFalhasInstalacao::Midas() {
  return Entrada(QStringLiteral("Erro ao registrar a DLL midas.dll"),
                 Permissoes(QStringLiteral("Ocorreu uma falha ao registrar a DLL midas.dll.")),
                 TConstantesKapClass::GetUrlMidas());
}

TerroInstalacao TFalhasInstalacao::FonteOrator() {
  return Entrada(QStringLiteral("Erro ao instalar a fonte ORATOR.TTF"),
                 Permissoes(QStringLiteral("Ocorreu uma falha ao instalar a fonte ORATOR10.TTF.")),
                 TConstantesKapClass::GetUrlFonteOrator());
}

TerroInstalacao TFalhasInstalacao::DicaTolv() {
  return Entrada(QStringLiteral("Erro ao criar o atalho para o #DICATOLV"),
                 Permissoes(QStringLiteral("Ocorreu uma falha ao criar atalho para o #DICATOLV no Desktop.")),
                 TConstantesKapClass::GetUrlDicaTolv());
}

TerroInstalacao TFalhasInstalacao::SalvarLog(const QString &Mensagem) {
  return Entrada(QStringLiteral("Erro ao gravar o log da instalação"), Motivo(Mensagem));
}

TerroInstalacao TFalhasInstalacao::CriarAtalho(const QString &NomeAtalho) {
  return Entrada(
      QStringLiteral("Erro ao criar atalho"),
      QStringLiteral("Não foi possível criar o atalho \"%1\" na área de trabalho.").arg(NomeAtalho));
}

TerroInstalacao TFalhasInstalacao::Inesperada(const QString &Mensagem) {
  return Entrada(QStringLiteral("Erro na instalação"), Motivo(Mensagem));
}
