/*
 * Turns each installation failure into a TerroInstalacao entry, with a title, a Portuguese
 * description and sometimes a link to a help article, which is what the person running the
 * installation reads. Every public TFalhasInstalacao method builds its entry through Entrada, so
 * all entries take the same shape. Shared helpers in the unnamed namespaces add the common parts:
 * the "Motivo:" prefix, the advice about permissions, and the sentences for a refused archive item
 * or package file. They also describe how an outside program ended. DLL failures are explained
 * from a TFalhaBiblioteca, and Wine and 32-bit failures are explained from a
 * Platform::TFimDoPrograma.
 */
#include "Engine/FalhasInstalacao.h"
#include "Textos/Texto.h"

#include "CaminhoNoWindows.h"
#include "Helper/Constantes.h"

#include <QLocale>

namespace {
// Fills the three fields shared by every entry. When Link is left empty, the entry has no article
// link, as for the extraction, copy and shortcut-name entries below.
TerroInstalacao Entrada(const QString &Titulo, const QString &Descricao, const QString &Link = QString()) {
  TerroInstalacao Erro;
  Erro.Titulo = Titulo;
  Erro.Descricao = Descricao;
  Erro.LinkArtigo = Link;
  return Erro;
}

// An entry of an archive that was refused, and why.
TerroInstalacao ItemDoArquivo(const QString &NomeArquivo, const QString &Item, const QString &Porque) {
  // The multi-argument arg fills %1, %2 and %3 in a single pass, so a "%1" inside an archive
  // item's name is not expanded again by a later argument.
  return Entrada(QStringLiteral("Erro ao extrair arquivo do sistema"),
                 QStringLiteral("O item \"%1\" do arquivo \"%2\" foi recusado porque %3.")
                     .arg(EscaparControles(Item), EscaparControles(NomeArquivo), Porque));
}

// A file of the package refused, and why.
TerroInstalacao ArquivoDoPacote(const QString &NomeArquivo, const QString &Porque) {
  // Same shape as ItemDoArquivo, but for a loose file of the package rather than an item inside an
  // archive. The reason Porque finishes the sentence.
  return Entrada(QStringLiteral("Erro ao copiar arquivo do sistema"),
                 QStringLiteral("O arquivo \"%1\" do pacote foi recusado porque %2.")
                     .arg(EscaparControles(NomeArquivo), Porque));
}

// Who kept the name that the refused one wanted, and how the two names differ (where only
// the accents' Unicode form does, they look the same on the screen).
QString MesmoNome(const TNomesPacote::TAdmissao &Admissao) {
  // Primeiro is the earlier occupant that kept the name. An empty Origem means it came from the
  // package itself and not from an archive.
  const TNomesPacote::TOcupante &Primeiro = Admissao.Primeiro;
  const QString Caminho = EscaparControles(Primeiro.Caminho);
  QString Quem;
  if (Primeiro.Origem.isEmpty())
    Quem = QStringLiteral("o arquivo \"%1\" do pacote, que foi mantido").arg(Caminho);
  else
    Quem = (Primeiro.Pasta ? QStringLiteral("a pasta \"%1\" do arquivo \"%2\", que foi mantida")
                           : QStringLiteral("o item \"%1\" do arquivo \"%2\", que foi mantido"))
               .arg(Caminho, EscaparControles(Primeiro.Origem));
  // Rebuilds the refused name from its parts with '/', the same separator that Primeiro.Caminho is
  // compared against.
  const QString Nome = Admissao.Partes.join(QLatin1Char('/'));
  const auto Nfc = [](const QString &Texto) { return Texto.normalized(QString::NormalizationForm_C); };
  QString Diferenca;
  // Equal strings add no remark. If the two names match only after NFC normalization, only the
  // accent encoding differs. Any other difference is reported as a case difference.
  if (Nome != Primeiro.Caminho)
    Diferenca = Nfc(Nome) == Nfc(Primeiro.Caminho)
                    ? QStringLiteral(" (os nomes só diferem na codificação dos acentos e aparecem iguais)")
                    : QStringLiteral(" (o Windows não distingue maiúsculas de minúsculas)");
  return QStringLiteral("tem o mesmo nome que ") + Quem + Diferenca;
}

// Adds the advice that every permission-related entry ends with, which points to the article link
// of that entry.
QString Permissoes(const QString &Inicio) {
  return Inicio +
         QStringLiteral(" Verifique se o usuário possui as permissões necessárias ou consulte o artigo no "
                        "link abaixo.");
}

// Platform returns folder, program and architecture names as std::string. fromStdString reads them
// as UTF-8.
QString Texto(const std::string &Utf8) { return QString::fromStdString(Utf8); }

// "45 s", "5 min", "1 min 30 s": a time limit as the entries say it.
QString Tempo(int Ms) {
  // Rounds milliseconds up to whole seconds, so any limit under a second still reads "1 s".
  // Examples: 45000 gives "45 s", 300000 gives "5 min", 90000 gives 90 s and so "1 min 30 s".
  const int Segundos = (Ms + 999) / 1000;
  if (Segundos < 60)
    return QStringLiteral("%1 s").arg(Segundos);
  if (Segundos % 60 == 0)
    return QStringLiteral("%1 min").arg(Segundos / 60);
  return QStringLiteral("%1 min %2 s").arg(Segundos / 60).arg(Segundos % 60);
}

// How a program ended without its answer, as the rest of a sentence about it.
QString FimSemResposta(const Platform::TFimDoPrograma &Fim) {
  using C = Platform::TFimDoPrograma::TComo;
  // Each way a program can end without an answer has its own phrase. Terminou leaves the switch
  // and reports the exit code instead.
  switch (Fim.Como) {
  case C::NaoIniciado:
    return QStringLiteral("não pôde ser iniciado");
  case C::SemUsuario:
    return QStringLiteral("não pôde ser executado com os direitos do usuário da área de trabalho");
  case C::SemResposta:
    return QStringLiteral("não respondeu em %1 e foi interrompido").arg(Tempo(Fim.LimiteMs));
  case C::Interrompido:
    return QStringLiteral("foi encerrado antes de responder");
  case C::Terminou:
    break;
  }
  // Also reached by any TComo value not listed above, which then reads as an exit code.
  return QStringLiteral("terminou com o código %1").arg(Fim.Valor);
}

// What regsvr32's answer means, for the person reading the conclusion.
QString ResultadoRegistro(const Platform::TFimDoPrograma &Fim) {
  using R = Platform::TResultadoRegistro;
  // A registrar that did not finish normally has no exit code to interpret, so only the way it
  // ended is told.
  if (Fim.Como != Platform::TFimDoPrograma::TComo::Terminou)
    return QStringLiteral("o registrador ") + FimSemResposta(Fim) + QLatin1Char('.');
  // Maps regsvr32's exit code to a known result. Codes that map to no listed result get the
  // generic sentence after the switch.
  switch (Platform::ResultadoDoRegsvr32(Fim.Valor)) {
  case R::ArgumentosInvalidos:
    return QStringLiteral("o registrador recusou os argumentos.");
  case R::OleFalhou:
    return QStringLiteral("o registrador não conseguiu iniciar o COM.");
  case R::NaoCarregou:
    return QStringLiteral("o registrador não conseguiu carregar a biblioteca (arquivo danificado ou de outra "
                          "arquitetura).");
  case R::SemPontoDeEntrada:
    return QStringLiteral("a biblioteca não tem a função de registro (DllRegisterServer).");
  case R::RegistroFalhou:
    return QStringLiteral("a função de registro da biblioteca (DllRegisterServer) falhou.");
  default:
    break;
  }
  return QStringLiteral("o registrador terminou com falha.");
}

// Builds the cause sentence of a DLL entry. The architecture name is looked up once, even for
// causes that do not show it.
QString Causa(const TFalhaBiblioteca &F) {
  using C = TFalhaBiblioteca::TCausa;
  const QString Arquitetura = Texto(Platform::NomeDaArquitetura(F.Destino.Arquitetura));
  switch (F.Causa) {
  case C::NaoEncontrada:
    return QStringLiteral(
               "O arquivo \"%1\" não foi encontrado, e nenhuma pasta de sistema tem uma cópia dele.")
        .arg(F.Arquivo);
  case C::NaoEBiblioteca:
    return QStringLiteral(
               "O arquivo \"%1\" não é uma biblioteca do Windows (não tem cabeçalho PE) e não pode "
               "ser registrado.")
        .arg(F.Arquivo);
  case C::SemPastaDeSistema:
    return QStringLiteral("O arquivo \"%1\" é uma biblioteca de %2, e este sistema não tem pasta de sistema "
                          "para bibliotecas dessa arquitetura.")
        .arg(F.Arquivo, Arquitetura);
  case C::CopiaFalhou:
    return QStringLiteral("Não foi possível copiar \"%1\" (biblioteca de %2) para a pasta de sistema \"%3\".")
        .arg(F.Arquivo, Arquitetura, Texto(F.Destino.Pasta));
  case C::Registro:
    return QStringLiteral("O registro de \"%1\" (biblioteca de %2) por \"%3\" falhou: ")
               .arg(F.Arquivo, Arquitetura, Texto(F.Destino.Regsvr32)) +
           ResultadoRegistro(F.Registrador);
  case C::Inesperada:
    break;
  }
  // Inesperada, like any cause not handled above, shows only the free-text Mensagem that the
  // failure carried.
  return TFalhasInstalacao::Motivo(F.Mensagem);
}

// The entry's own first sentence, as every installation has always said it, the real
// cause and where the library was to go, then the entry's own advice, which points to
// the article below.
QString DescricaoBiblioteca(const QString &Dll, const TFalhaBiblioteca &F) {
  using C = TFalhaBiblioteca::TCausa;
  // Keeps the entry's fixed opening sentence, with the DLL name, and follows it with the real
  // cause.
  QString Descricao = QStringLiteral("Ocorreu uma falha ao registrar a DLL %1. ").arg(Dll) + Causa(F);
  // The folder and registrar are added only when a destination is known. They are skipped for
  // CopiaFalhou and Registro, because those cause sentences already name the folder or regsvr32.
  if (!F.Destino.Pasta.empty() && F.Causa != C::CopiaFalhou && F.Causa != C::Registro)
    Descricao += QStringLiteral(" Pasta de sistema da biblioteca: \"%1\"; registrador: \"%2\".")
                     .arg(Texto(F.Destino.Pasta), Texto(F.Destino.Regsvr32));
  // The permissions advice always comes last, after the cause and the destination.
  return Permissoes(Descricao);
}
} // namespace

// Every free-text reason goes through JuntarLinhas with a space as the joiner, so the reason stays
// inside the sentence.
QString TFalhasInstalacao::Motivo(const QString &Mensagem) {
  return QStringLiteral("Motivo: ") + JuntarLinhas(Mensagem, QStringLiteral(" "));
}

TerroInstalacao TFalhasInstalacao::CriarDiretorio(const QString &Mensagem) {
  return Entrada(QStringLiteral("Erro ao criar diretório de instalação"), Motivo(Mensagem));
}

TerroInstalacao TFalhasInstalacao::CopiarArquivos(const QString &Mensagem) {
  return Entrada(QStringLiteral("Erro ao copiar os arquivos do sistema"), Motivo(Mensagem));
}

// An empty Mensagem leaves the description as a single sentence with no "Motivo:" part.
TerroInstalacao TFalhasInstalacao::RestaurarArquivo(const QString &NomeArquivo, const QString &Mensagem) {
  QString Descricao =
      QStringLiteral("Não foi possível restaurar o arquivo \"%1\".").arg(EscaparControles(NomeArquivo));
  if (!Mensagem.isEmpty())
    Descricao += QLatin1Char(' ') + Motivo(Mensagem);
  return Entrada(QStringLiteral("Erro ao restaurar arquivo do sistema"), Descricao);
}

// Unlike RestaurarArquivo, the reason is always added here, even when Mensagem is empty.
TerroInstalacao TFalhasInstalacao::ExtrairArquivo(const QString &NomeArquivo, const QString &Mensagem) {
  return Entrada(
      QStringLiteral("Erro ao extrair arquivo do sistema"),
      QStringLiteral("Não foi possível extrair o arquivo \"%1\". ").arg(EscaparControles(NomeArquivo)) +
          Motivo(Mensagem));
}

// For items refused because their path would leave the terminal folder (the Recusados of an
// extraction).
TerroInstalacao TFalhasInstalacao::ItemRecusado(const QString &NomeArquivo, const QString &Item) {
  return ItemDoArquivo(NomeArquivo, Item, QStringLiteral("ficaria fora da pasta do terminal"));
}

// For items whose names the installation reserves for files or folders that it writes into the
// terminal folder itself.
TerroInstalacao TFalhasInstalacao::ItemReservado(const QString &NomeArquivo, const QString &Item) {
  return ItemDoArquivo(
      NomeArquivo, Item,
      QStringLiteral("tem o nome de um arquivo ou pasta que a própria instalação grava na pasta "
                     "do terminal"));
}

// The package-file counterpart of ItemReservado.
TerroInstalacao TFalhasInstalacao::ArquivoReservado(const QString &NomeArquivo) {
  return ArquivoDoPacote(NomeArquivo,
                         QStringLiteral("tem o nome de um arquivo que a própria instalação grava "
                                        "na pasta do terminal"));
}

// Motivo is already a finished clause from the caller, such as a name that Windows cannot hold.
TerroInstalacao TFalhasInstalacao::ItemInvalido(const QString &NomeArquivo, const QString &Item,
                                                const QString &Motivo) {
  return ItemDoArquivo(NomeArquivo, Item, Motivo);
}

// For an item whose name was taken by an earlier occupant. Admissao carries that occupant and the
// parts of the refused name.
TerroInstalacao TFalhasInstalacao::ItemRepetido(const QString &NomeArquivo, const QString &Item,
                                                const TNomesPacote::TAdmissao &Admissao) {
  return ItemDoArquivo(NomeArquivo, Item, MesmoNome(Admissao));
}

TerroInstalacao TFalhasInstalacao::ArquivoInvalido(const QString &NomeArquivo, const QString &Motivo) {
  return ArquivoDoPacote(NomeArquivo, Motivo);
}

TerroInstalacao TFalhasInstalacao::ArquivoRepetido(const QString &NomeArquivo,
                                                   const TNomesPacote::TAdmissao &Admissao) {
  return ArquivoDoPacote(NomeArquivo, MesmoNome(Admissao));
}

// Files ending in ".upd" are left out of the terminal folder. This entry explains that, rather
// than reporting an error.
TerroInstalacao TFalhasInstalacao::ArquivoDeControle(const QString &NomeArquivo) {
  return Entrada(QStringLiteral("Erro ao copiar arquivo do sistema"),
                 QStringLiteral("O arquivo \"%1\" do pacote não foi instalado porque os arquivos terminados "
                                "em \".upd\" são de controle da atualização e não vão para a pasta do "
                                "terminal.")
                     .arg(EscaparControles(NomeArquivo)));
}

// Said when placing the files failed and the folder was left as it was before the installation. It
// links to technical support.
TerroInstalacao TFalhasInstalacao::ColocarArquivos(const QString &Dir, const QString &Mensagem) {
  return Entrada(
      QStringLiteral("Erro ao instalar os arquivos do sistema"),
      QStringLiteral("Não foi possível colocar os arquivos do pacote em \"%1\"; a pasta ficou como "
                     "estava antes da instalação. ")
              .arg(EscaparControles(Dir)) +
          Motivo(Mensagem),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

// Arquivos is shown only when the interrupted run was completed now. When it was undone instead,
// the count is not used.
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

// Visto picks between two sentences: one where the temporary folder could be inspected, and one
// where it could not even be opened.
TerroInstalacao TFalhasInstalacao::PassagemDeOutroUsuario(const QString &Dir, const QString &Temp,
                                                          bool Visto) {
  // The second text puts %2 before %1, but arg still fills %1 with Dir and %2 with Temp, whatever
  // their order in the text.
  const QString Inicio =
      Visto ? QStringLiteral(
                  "A instalação anterior foi interrompida enquanto colocava os arquivos do pacote em "
                  "\"%1\", e a pasta temporária \"%2\", que guarda o que ela ainda tinha a fazer, é "
                  "de outro usuário ou pode ser alterada por outros usuários.")
            : QStringLiteral("A pasta temporária \"%2\" de uma instalação anterior em \"%1\" é de outro "
                             "usuário e esta instalação não pode abri-la: ela pode guardar o que essa "
                             "instalação, interrompida, ainda tinha a fazer.");
  // The same closing sentence follows either opening, stating that nothing was done to the
  // terminal.
  return Entrada(
      QStringLiteral("Instalação anterior interrompida"),
      Inicio.arg(EscaparControles(Dir), EscaparControles(Temp)) +
          QStringLiteral(
              " Por segurança, esta instalação não a usou nem a apagou, e não fez nada no terminal. "
              "Para concluir a anterior, instale novamente como o usuário dono dessa pasta (ou como "
              "administrador em nome dele, com sudo a partir da sessão dele) ou consulte o artigo no "
              "link abaixo."),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

namespace {
// Bytes in MiB with one decimal, rounded up (what is needed) or down (what there is), so
// that the two are never shown the wrong way round.
QString Mib(qint64 Bytes, bool ParaCima) {
  // One tenth of a MiB in whole bytes. The integer division takes 1048576 / 10 down to 104857.
  constexpr qint64 Decimo = (qint64(1) << 20) / 10;
  // Example for 1000000 bytes: rounded up, (1000000 + 104856) / 104857 = 10 tenths, "1,0 MiB";
  // rounded down, 1000000 / 104857 = 9 tenths, "0,9 MiB". So the space needed never shows smaller
  // than the space there is.
  const qint64 Decimos = ParaCima ? (Bytes + Decimo - 1) / Decimo : Bytes / Decimo;
  // The pt-BR locale writes the decimal with a comma, whatever the system's locale.
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(Decimos) / 10.0, 'f', 1) +
         QStringLiteral(" MiB");
}

// A shared closing sentence for both disk-space entries. It is built once, at static
// initialization.
const QString LibereEspaco = QStringLiteral(
    " Nada do pacote foi instalado: a pasta ficou como estava, com a versão que tinha. Libere espaço "
    "no disco e instale novamente ou consulte o artigo no link abaixo.");
} // namespace

TerroInstalacao TFalhasInstalacao::EspacoInsuficiente(const QString &Dir, qint64 Necessario, qint64 Livre) {
  // The arguments fill %1, %2 and %3 in that order, so the space needed becomes %1, the free space
  // %2 and the folder %3, even though the text shows %3 first.
  return Entrada(QStringLiteral("Espaço insuficiente no disco"),
                 QStringLiteral("O pacote precisa de pelo menos %1 livres no disco de \"%3\", que tem só "
                                "%2 (e os arquivos compactados do pacote ocupam mais depois de extraídos); "
                                "nada foi baixado.")
                         .arg(Mib(Necessario, true), Mib(Livre, false), EscaparControles(Dir)) +
                     LibereEspaco,
                 TConstantesKapClass::GetUrlSuporteTecnico());
}

// Reported when the package did not fit after all. Armazenado is what its files take up, rounded
// up like a requirement.
TerroInstalacao TFalhasInstalacao::PacoteNaoCoube(const QString &Dir, qint64 Armazenado, qint64 Livre) {
  return Entrada(QStringLiteral("Espaço insuficiente no disco"),
                 QStringLiteral("O pacote não coube no disco de \"%3\": ele precisa de mais do que os %2 "
                                "livres que havia (seus arquivos ocupam %1 e os compactados, mais ainda "
                                "depois de extraídos).")
                         .arg(Mib(Armazenado, true), Mib(Livre, false), EscaparControles(Dir)) +
                     LibereEspaco,
                 TConstantesKapClass::GetUrlSuporteTecnico());
}

namespace {
// Shared by ItemLongo and CaminhoLongo. The chained arg calls are safe here because both arguments
// are numbers.
QString ComprimentoDemais(qint64 Comprimento) {
  return QStringLiteral(
             "o seu caminho na pasta do terminal teria %1 caracteres, e os programas do sistema não "
             "abrem caminhos de mais de %2")
      .arg(Comprimento)
      .arg(Platform::MaiorCaminhoNoWindows);
}
} // namespace

TerroInstalacao TFalhasInstalacao::ItemLongo(const QString &NomeArquivo, const QString &Item,
                                             qint64 Comprimento) {
  return ItemDoArquivo(NomeArquivo, Item, ComprimentoDemais(Comprimento));
}

// Pasta chooses the wording for a whole refused folder, contents included, or for a single file.
// Both end with the same length clause and a full stop.
TerroInstalacao TFalhasInstalacao::CaminhoLongo(const QString &Item, qint64 Comprimento, bool Pasta) {
  return Entrada(
      QStringLiteral("Erro ao copiar arquivo do sistema"),
      (Pasta ? QStringLiteral("A pasta \"%1\" do pacote, com tudo o que ela contém, foi recusada porque ")
             : QStringLiteral("O arquivo \"%1\" do pacote foi recusado porque "))
              .arg(EscaparControles(Item)) +
          ComprimentoDemais(Comprimento) + QLatin1Char('.'));
}

// Like RestaurarArquivo, an empty Mensagem leaves out the "Motivo:" part.
TerroInstalacao TFalhasInstalacao::CopiarArquivo(const QString &NomeArquivo, const QString &Mensagem) {
  QString Descricao =
      QStringLiteral("Não foi possível copiar o arquivo \"%1\".").arg(EscaparControles(NomeArquivo));
  if (!Mensagem.isEmpty())
    Descricao += QLatin1Char(' ') + Motivo(Mensagem);
  return Entrada(QStringLiteral("Erro ao copiar arquivo do sistema"), Descricao);
}

// Unlike CopiarArquivo, this one always has a reason and a support link.
TerroInstalacao TFalhasInstalacao::GravarArquivo(const QString &NomeArquivo, const QString &Mensagem) {
  return Entrada(
      QStringLiteral("Erro ao gravar arquivo do sistema"),
      QStringLiteral("Não foi possível gravar o arquivo \"%1\". ").arg(EscaparControles(NomeArquivo)) +
          Motivo(Mensagem),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

// Has no parameters. It only says that no released package was found on the server.
TerroInstalacao TFalhasInstalacao::SemPacote() {
  return Entrada(
      QStringLiteral("Erro ao copiar os arquivos do sistema"),
      QStringLiteral("Nenhum pacote de atualização liberado foi encontrado no servidor. Verifique a "
                     "publicação do pacote ou consulte o artigo no link abaixo."),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

// Explains why version.upd was left unchanged after some files failed. It points to the failures
// listed before it.
TerroInstalacao TFalhasInstalacao::VersaoMantida(const QString &Dir) {
  return Entrada(
      QStringLiteral("Erro ao atualizar a versão do terminal"),
      QStringLiteral("Nem todos os arquivos do pacote foram instalados em \"%1\", por isso a versão "
                     "registrada no terminal (version.upd) não foi alterada. Corrija as falhas "
                     "acima e instale novamente ou consulte o artigo no link abaixo.")
          .arg(Dir),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

// Reported when another installation holds the same folder.
TerroInstalacao TFalhasInstalacao::PastaOcupada(const QString &Dir) {
  return Entrada(QStringLiteral("Erro ao criar diretório de instalação"),
                 QStringLiteral("Outra instalação está em andamento na pasta \"%1\". Aguarde o fim dela e "
                                "instale novamente ou consulte o artigo no link abaixo.")
                     .arg(Dir),
                 TConstantesKapClass::GetUrlSuporteTecnico());
}

// PacoteColocado tells whether the files had already been placed, so the entry says what was left
// undone.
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

// Used for configuration failures, with the free-text reason only.
TerroInstalacao TFalhasInstalacao::ConfigurarTerminal(const QString &Mensagem) {
  return Entrada(QStringLiteral("Erro ao configurar o terminal"), Motivo(Mensagem));
}

// Each DLL entry pairs the shared description with that library's own article link.
TerroInstalacao TFalhasInstalacao::GrFinger(const TFalhaBiblioteca &Falha) {
  return Entrada(QStringLiteral("Erro ao registrar a DLL grFinger.dll"),
                 DescricaoBiblioteca(QStringLiteral("grFinger.dll"), Falha),
                 TConstantesKapClass::GetUrlGrFinger());
}

TerroInstalacao TFalhasInstalacao::Midas(const TFalhaBiblioteca &Falha) {
  return Entrada(QStringLiteral("Erro ao registrar a DLL midas.dll"),
                 DescricaoBiblioteca(QStringLiteral("midas.dll"), Falha), TConstantesKapClass::GetUrlMidas());
}

namespace {
// What the system lacks for the terminal's programs, or why Wine could not be asked:
// no library was registered, the run goes on, and what to do. Nothing here may claim
// what has not happened yet (the shortcuts come after the libraries).
TerroInstalacao SemSistema(const QString &Titulo, const QString &Falta, const QString &ComoCompletar) {
  // Every Wine or 32-bit entry has this shape: what is missing, then the same consequence (no DLL
  // was registered and the run goes on), then ComoCompletar, then the pointer to the article.
  return Entrada(Titulo,
                 Falta +
                     QStringLiteral("; por isso as DLLs do terminal não foram registradas, e o restante da "
                                    "instalação segue sem elas. ") +
                     ComoCompletar + QStringLiteral(" ou consulte o artigo no link abaixo."),
                 TConstantesKapClass::GetUrlSuporteTecnico());
}

// Debian's commands that add Wine's 32-bit part (and Pacotes) to a 64-bit system.
QString ComandosDebian(const QString &Pacotes) {
  // The returned text ends with a comma, because SemSistema continues it with "ou consulte o
  // artigo".
  return QStringLiteral("execute como administrador \"dpkg --add-architecture i386\", \"apt-get update\" e "
                        "\"apt-get install %1\" e instale o terminal novamente,")
      .arg(Pacotes);
}

// Stopped at its limit, a program of the user's Wine was ended with every other one of
// their prefix (they would all wait on it): said, since their open programs went too.
QString DoWineSemResposta(const QString &Programa, const QString &Papel,
                          const Platform::TFimDoPrograma &Fim) {
  // Papel is a relative clause saying what the program does. It sits between the program's name
  // and how it ended.
  QString Texto = QStringLiteral("O programa \"%1\", %2, ").arg(Programa, Papel) + FimSemResposta(Fim);
  // Only a program stopped at its time limit (Esgotado) adds that the user's other Wine programs
  // were ended with it.
  if (Fim.Esgotado())
    Texto += QStringLiteral(", com os demais programas do Wine deste usuário");
  return Texto;
}

// What to do next: a Wine that hung may hang on a program of the user's still open.
QString FecharEInstalar(const Platform::TFimDoPrograma &Fim) {
  // Asks the user to close their Windows programs only after a timeout, since otherwise none of
  // them were ended.
  return Fim.Esgotado()
             ? QStringLiteral("Feche os programas do Windows deste usuário e instale o terminal novamente,")
             : QStringLiteral("Instale o terminal novamente,");
}
} // namespace

TerroInstalacao TFalhasInstalacao::SemExecucao32Bits(Platform::TExecucao32Bits Execucao,
                                                     const Platform::TFimDoPrograma &Sonda) {
  // Each case gives the title, what is missing, and the advice. The Debian commands install wine32
  // alone when Wine exists, or wine and wine32 together when it does not.
  switch (Execucao) {
  case Platform::TExecucao32Bits::SemWine:
    return SemSistema(
        QStringLiteral("O Wine não está instalado neste computador"),
        QStringLiteral("Os programas do terminal são programas do Windows, que neste computador o "
                       "Wine executa"),
        QStringLiteral("Para instalar o Wine, ") + ComandosDebian(QStringLiteral("wine wine32")));
  case Platform::TExecucao32Bits::WindowsSem32Bits:
    return SemSistema(
        QStringLiteral("Este Windows não executa programas de 32 bits"),
        QStringLiteral("Os programas e as DLLs do terminal são de 32 bits, e o subsistema de 32 "
                       "bits deste Windows (WoW64) não está disponível"),
        QStringLiteral("Instale o terminal em um Windows que execute programas de 32 bits,"));
  case Platform::TExecucao32Bits::SondaSemResposta:
    // Sonda is used only here. A timeout and any other ending without an answer get different
    // titles.
    return SemSistema(
        Sonda.Esgotado() ? QStringLiteral("O Wine deste computador não respondeu")
                         : QStringLiteral("Não foi possível verificar o Wine deste computador"),
        DoWineSemResposta(
            QString::fromStdString(Sonda.Programa),
            QStringLiteral("que verifica se o Wine deste computador executa programas de 32 bits"), Sonda),
        FecharEInstalar(Sonda));
  // WineSem32Bits and Executa both leave the switch and get the "Wine does not run 32-bit
  // programs" entry that follows.
  case Platform::TExecucao32Bits::WineSem32Bits:
  case Platform::TExecucao32Bits::Executa:
    break;
  }
  return SemSistema(
      QStringLiteral("O Wine deste computador não executa programas de 32 bits"),
      QStringLiteral("Os programas e as DLLs do terminal são de 32 bits, e o Wine deste computador "
                     "não executa programas de 32 bits, de que o terminal precisa"),
      QStringLiteral("Para completar o Wine, ") + ComandosDebian(QStringLiteral("wine32")));
}

// Unlike the probe in SemExecucao32Bits, the title here always says Wine did not respond, whatever
// the way Fim ended.
TerroInstalacao TFalhasInstalacao::PrepararWine(const Platform::TFimDoPrograma &Fim) {
  return SemSistema(QStringLiteral("O Wine deste usuário não respondeu"),
                    DoWineSemResposta(QString::fromStdString(Fim.Programa),
                                      QStringLiteral("que prepara a pasta do Wine deste usuário"), Fim),
                    FecharEInstalar(Fim));
}

// The shortcut itself was created. This entry only says why it has a generic icon, using
// FimSemResposta for how the icon extractor ended.
TerroInstalacao TFalhasInstalacao::IconeDoAtalho(const QString &NomeAtalho,
                                                 const Platform::TFimDoPrograma &Fim) {
  return Entrada(
      QStringLiteral("Atalho criado sem o ícone do programa"),
      QStringLiteral("O atalho \"%1\" foi criado com um ícone genérico: o programa \"%2\", que extrai "
                     "o ícone do programa, ")
              .arg(NomeAtalho, QString::fromStdString(Fim.Programa)) +
          FimSemResposta(Fim) + QLatin1Char('.'));
}

// Same shape as IconeDoAtalho, but for the program that marks the shortcut as trusted.
TerroInstalacao TFalhasInstalacao::ConfiancaDoAtalho(const QString &NomeAtalho,
                                                     const Platform::TFimDoPrograma &Fim) {
  return Entrada(
      QStringLiteral("Atalho não marcado como confiável"),
      QStringLiteral("O atalho \"%1\" foi criado, mas a área de trabalho pode pedir uma confirmação "
                     "antes de abri-lo: o programa \"%2\", que o marca como confiável, ")
              .arg(NomeAtalho, QString::fromStdString(Fim.Programa)) +
          FimSemResposta(Fim) + QLatin1Char('.'));
}

// Not fatal: the terminal was still registered, only without a MAC address.
TerroInstalacao TFalhasInstalacao::SemAdaptadorDeRede() {
  return Entrada(
      QStringLiteral("Nenhum adaptador de rede encontrado"),
      QStringLiteral("Nenhum adaptador de rede foi encontrado neste computador: o terminal foi "
                     "configurado e registrado no servidor sem endereço MAC. Instale ou ative um "
                     "adaptador de rede e instale o terminal novamente, ou consulte o artigo no link "
                     "abaixo."),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

// Wraps the fixed sentence with the permissions advice and the font's own article link.
TerroInstalacao TFalhasInstalacao::FonteOrator() {
  return Entrada(QStringLiteral("Erro ao instalar a fonte ORATOR.TTF"),
                 Permissoes(QStringLiteral("Ocorreu uma falha ao instalar a fonte ORATOR10.TTF.")),
                 TConstantesKapClass::GetUrlFonteOrator());
}

// The shortcut to the maker's video channel ("Tolv Prela Kap - YouTube"), named as the
// user sees it on the desktop.
TerroInstalacao TFalhasInstalacao::DicaTolv() {
  return Entrada(QStringLiteral("Erro ao criar o atalho para o canal de vídeos Tolv Prela Kap"),
                 Permissoes(QStringLiteral("Ocorreu uma falha ao criar o atalho \"Tolv Prela Kap - YouTube\" "
                                           "na área de trabalho.")),
                 TConstantesKapClass::GetUrlDicaTolv());
}

// Failure to save the installation log, with the free-text reason only.
TerroInstalacao TFalhasInstalacao::SalvarLog(const QString &Mensagem) {
  return Entrada(QStringLiteral("Erro ao gravar o log da instalação"), Motivo(Mensagem));
}

TerroInstalacao TFalhasInstalacao::CriarAtalho(const QString &NomeAtalho) {
  return Entrada(
      QStringLiteral("Erro ao criar atalho"),
      QStringLiteral("Não foi possível criar o atalho \"%1\" na área de trabalho.").arg(NomeAtalho));
}

// Said once for all shortcuts when the desktop user cannot write to Pasta.
TerroInstalacao TFalhasInstalacao::AreaDeTrabalho(const QString &Pasta) {
  return Entrada(
      QStringLiteral("Erro ao criar atalho"),
      QStringLiteral("Os atalhos não foram criados: o usuário da área de trabalho não pode gravar na "
                     "pasta \"%1\". Informe uma pasta dele ou consulte o artigo no link abaixo.")
          .arg(EscaparControles(Pasta)),
      TConstantesKapClass::GetUrlSuporteTecnico());
}

// The catch-all entry. Only the free-text reason describes what happened.
TerroInstalacao TFalhasInstalacao::Inesperada(const QString &Mensagem) {
  return Entrada(QStringLiteral("Erro na instalação"), Motivo(Mensagem));
}
