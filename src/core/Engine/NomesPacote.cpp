/*
 * Decides which package paths may enter the terminal folder, judging names as Windows would.
 * Admitir checks every part for Windows validity, then the path for reserved names, then its
 * length under the terminal folder, and finally whether it collides with names already taken,
 * compared by Chave. Each part it admits is recorded in FOcupados, so the order of calls decides
 * who keeps a name, and Soltar gives a file's name back. Staging names add and remove one fixed
 * suffix.
 */
#include "Engine/NomesPacote.h"

#include "Engine/CaminhosLongos.h"

#include "ArquivoSeguro.h"
#include "Engine/NomesInstalacao.h"

#include <algorithm>

namespace {

const QString SufixoDePreparo = QStringLiteral(".tmp");

// What Windows opens as a device in any folder, with any extension ("NUL.txt"), also
// followed by blanks ("CON .txt"); Wine does the same. The superscript digits count as
// digits there.
bool Dispositivo(const QString &Parte) {
  // Only the text before the first dot counts, with trailing blanks removed: "con .txt" gives
  // "CON".
  QString Raiz = Parte.section(QLatin1Char('.'), 0, 0);
  while (Raiz.endsWith(QLatin1Char(' ')))
    Raiz.chop(1);
  Raiz = Raiz.toUpper();
  static const QStringList Fixos = {QStringLiteral("CON"),    QStringLiteral("PRN"),
                                    QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                    QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
  if (Fixos.contains(Raiz))
    return true;
  // COM or LPT must be followed by exactly one digit: "LPT1.log" is a device, while "COM10" (five
  // characters) is not.
  if (Raiz.size() != 4 || !(Raiz.startsWith(QLatin1String("COM")) || Raiz.startsWith(QLatin1String("LPT"))))
    return false;
  const QChar Digito = Raiz.at(3);
  return (Digito >= QLatin1Char('0') && Digito <= QLatin1Char('9')) || Digito == QChar(0xB9) ||
         Digito == QChar(0xB2) || Digito == QChar(0xB3);
}

} // namespace

QString TNomesPacote::NomeDePreparo(const QString &NomeArquivo) { return NomeArquivo + SufixoDePreparo; }

QString TNomesPacote::NomeArmazenado(const QString &Preparo) {
  // A name that is nothing but the suffix gives an empty result, so no empty stored name comes
  // out: "a.dll.tmp" gives "a.dll", ".tmp" gives nothing.
  if (!Preparo.endsWith(SufixoDePreparo) || Preparo.size() == SufixoDePreparo.size())
    return QString();
  return Preparo.chopped(SufixoDePreparo.size());
}

bool TNomesPacote::NomeSimples(const QString &NomeArquivo) {
  return !NomeArquivo.isEmpty() && NomeArquivo != QLatin1String(".") && NomeArquivo != QLatin1String("..") &&
         !NomeArquivo.contains(QLatin1Char('/')) && !NomeArquivo.contains(QLatin1Char('\\')) &&
         !NomeArquivo.contains(QChar(0));
}

bool TNomesPacote::ControleDaAtualizacao(const QString &NomeArquivo) {
  return NomeArquivo.endsWith(QLatin1String(".upd"), Qt::CaseInsensitive);
}

bool TNomesPacote::Reservado(const QStringList &Partes) {
  if (Partes.isEmpty())
    return false;
  // Only the first part is compared with the run's own files and staging folder, in Chave form, so
  // "VERSION.UPD" is reserved but "sub/version.upd" is not; a temporary-looking name anywhere in
  // the path reserves the whole path.
  const QString Primeira = Chave(Partes.first());
  const bool DaInstalacao = std::any_of(TNomesInstalacao::ArquivosDaInstalacao.begin(),
                                        TNomesInstalacao::ArquivosDaInstalacao.end(),
                                        [&](const QString &Nome) { return Chave(Nome) == Primeira; });
  if (DaInstalacao || Primeira == Chave(TNomesInstalacao::PastaTemporaria))
    return true;
  return std::any_of(Partes.begin(), Partes.end(),
                     [](const QString &Parte) { return Platform::EhNomeTemporario(Parte.toStdString()); });
}

QString TNomesPacote::ProblemaNoWindows(const QString &Parte) {
  static const QString Proibidos = QStringLiteral("<>:\"/\\|?*");
  // Half a surrogate pair: no program can type it, and Linux cannot write it (it would
  // become U+FFFD, one name for many).
  if (!Parte.isValidUtf16())
    return QStringLiteral("o nome tem caracteres que não são texto Unicode válido");
  for (const QChar C : Parte) {
    if (C.unicode() < 0x20)
      return QStringLiteral("o Windows não aceita caracteres de controle em nomes de arquivo");
    if (Proibidos.contains(C))
      return QStringLiteral("o Windows não aceita o caractere \"%1\" em nomes de arquivo").arg(C);
  }
  if (Parte.endsWith(QLatin1Char('.')) || Parte.endsWith(QLatin1Char(' ')))
    return QStringLiteral("o Windows não aceita nomes terminados em ponto ou espaço (ele os tiraria, e o "
                          "nome seria outro)");
  if (Dispositivo(Parte))
    return QStringLiteral("o Windows reserva o nome \"%1\" a um dispositivo, com qualquer extensão, e nenhum "
                          "programa abriria esse arquivo")
        .arg(Parte.section(QLatin1Char('.'), 0, 0).trimmed());
  return QString();
}

QString TNomesPacote::Chave(const QString &Parte) {
  // Composed first, then upper-cased one UTF-16 unit at a time; surrogate halves are left as they
  // are, so characters outside the basic plane keep their case.
  QString Chave = Parte.normalized(QString::NormalizationForm_C);
  for (QChar &C : Chave) {
    if (!C.isSurrogate())
      C = C.toUpper();
  }
  return Chave;
}

TNomesPacote::TAdmissao TNomesPacote::Admitir(const QStringList &Partes, bool Pasta, const QString &Origem) {
  using TTipo = TAdmissao::TTipo;
  TAdmissao Admissao;
  // Every part is checked for Windows before anything else, so a path refused here, or as reserved
  // or too long, takes no name.
  for (const QString &Parte : Partes) {
    if (const QString Motivo = ProblemaNoWindows(Parte); !Motivo.isEmpty()) {
      Admissao.Tipo = TTipo::InvalidoNoWindows;
      Admissao.Motivo = Motivo;
      return Admissao;
    }
  }
  if (Reservado(Partes)) {
    Admissao.Tipo = TTipo::Reservado;
    return Admissao;
  }
  // The length is only checked once LimitarCaminhosA has set a folder.
  if (!FPastaTerminal.isEmpty()) {
    Admissao.Comprimento = TCaminhosLongos::Comprimento(FPastaTerminal, Partes);
    if (!TCaminhosLongos::Cabe(Admissao.Comprimento)) {
      Admissao.Tipo = TTipo::Longo;
      return Admissao;
    }
  }
  QString Caminho;
  // The key path grows one part at a time. For example, with "Dados/a.txt" already admitted,
  // "DADOS/b.txt" meets the folder "DADOS", shares it, and comes out as ["Dados", "b.txt"].
  for (qsizetype I = 0; I < Partes.size(); ++I) {
    const bool Ultima = I == Partes.size() - 1;
    Caminho += (I > 0 ? QStringLiteral("/") : QString()) + Chave(Partes.at(I));
    if (const auto Ocupado = FOcupados.constFind(Caminho); Ocupado != FOcupados.constEnd()) {
      // A prefix taken by a file always conflicts; a prefix taken by a folder conflicts only when
      // this is the last part and it is a file. A folder brought again over an existing folder is
      // simply admitted.
      if (!Ocupado->Pasta || (Ultima && !Pasta)) {
        Admissao.Tipo = TTipo::Repetido;
        Admissao.Primeiro = *Ocupado;
        Admissao.Partes = Partes.mid(0, I + 1);
        return Admissao;
      }
      // The shared folder keeps the spelling it was first taken with.
      Admissao.Partes << Ocupado->Caminho.section(QLatin1Char('/'), -1);
      continue;
    }
    Admissao.Partes << Partes.at(I);
    // Every part but the last is recorded as a folder, and the last one is recorded as a folder
    // only when Pasta is set.
    FOcupados.insert(Caminho, {Admissao.Partes.join(QLatin1Char('/')), Origem, !Ultima || Pasta});
  }
  return Admissao;
}

void TNomesPacote::Soltar(const QStringList &Partes) {
  QStringList Chaves;
  for (const QString &Parte : Partes)
    Chaves << Chave(Parte);
  const QString Caminho = Chaves.join(QLatin1Char('/'));
  // Only a file's entry is removed; the folders taken on its way stay, since other files may share
  // them.
  if (const auto Ocupado = FOcupados.constFind(Caminho); Ocupado != FOcupados.constEnd() && !Ocupado->Pasta)
    FOcupados.erase(Ocupado);
}
