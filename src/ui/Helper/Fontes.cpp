#include "Helper/Fontes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>

namespace {
#ifdef Q_OS_WIN
// Beside the program, never a path of the current drive: what the elevated wizard
// loads must come from its own folder. Arial is the system's own on Windows; under
// Wine the system's fonts include Liberation Sans.
QStringList ArquivosTahoma() {
  return {QCoreApplication::applicationDirPath() + QStringLiteral("/fonts/tahoma.ttf")};
}
QStringList ArquivosArial() { return {}; }
#else
// Regular only. Wine's tahomabd.ttf calls itself bold (weight 700) but holds the
// regular outlines, and bold bitmaps only at 12 pixels: loaded, it is chosen for
// every bold text and titles come out thin. Without it the bold Tahoma is drawn by
// emboldening the regular face, as Wine itself does.
QStringList ArquivosTahoma() { return {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")}; }
QStringList ArquivosArial() {
  return {QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf")};
}
#endif
// Sans-serif faces close to Tahoma and Arial, the first a system has drawing either
// where it has neither and the wizard's file is missing. Liberation Sans is Arial's
// metric twin, and Wine has it where the system does.
const QStringList AlternativasSans = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                      QStringLiteral("Noto Sans")};

bool MesmaFamilia(const QString &Resolvida, const QString &Familia) {
  return !Resolvida.isEmpty() && Resolvida.compare(Familia, Qt::CaseInsensitive) == 0;
}

void CarregarArquivos(const QStringList &Arquivos) {
  for (const QString &Arquivo : Arquivos)
    if (QFile::exists(Arquivo))
      QFontDatabase::addApplicationFont(Arquivo);
}

bool AlgumExiste(const QStringList &Arquivos) {
  return std::any_of(Arquivos.begin(), Arquivos.end(), [](const QString &A) { return QFile::exists(A); });
}

// The family of the face Qt draws the family given with (empty when it draws none),
// asked apart from the wizard's own fonts: faces of other families are not merged in,
// which also keeps this request out of the cache entries of the fonts the wizard draws
// with after the substitutions.
QString FamiliaResolvida(const QString &Familia) {
  QFont Fonte(Familia);
  Fonte.setPixelSize(12);
  Fonte.setStyleStrategy(QFont::NoFontMerging);
  return QFontInfo(Fonte).family();
}

// Draws Familia from a face that exists: the system's, the wizard's file of it, else an
// alternative.
void Garantir(const QString &Familia, const QStringList &Arquivos, const QStringList &Alternativas) {
  using Fontes::TOrigemFace;
  Fontes::TEscolhaFace Escolha =
      Fontes::EscolherFace(Familia, AlgumExiste(Arquivos), Alternativas, FamiliaResolvida);
  if (Escolha.Origem == TOrigemFace::Arquivo) {
    CarregarArquivos(Arquivos);
    Escolha = Fontes::EscolherFace(Familia, false, Alternativas, FamiliaResolvida);
  }
  if (Escolha.Origem == TOrigemFace::Substituta)
    QFont::insertSubstitution(Familia, Escolha.Familia);
}

QFont Face(const QString &Familia, int PixelSize, bool Negrito) {
  Fontes::Carregar();
  QFont F(Familia);
  F.setPixelSize(PixelSize);
  F.setBold(Negrito);
  F.setStyleHint(QFont::SansSerif);
  return F;
}
} // namespace

namespace Fontes {

void PrepararPlataforma() {
#ifdef Q_OS_WIN
  QByteArray Plataforma = qgetenv("QT_QPA_PLATFORM");
  if (Plataforma.isEmpty())
    Plataforma = "windows";
  if (Plataforma.startsWith("windows") && !Plataforma.contains("fontengine="))
    Plataforma += (Plataforma.contains(':') ? "," : ":") + QByteArray("fontengine=freetype");
  qputenv("QT_QPA_PLATFORM", Plataforma);
#endif
}

void Carregar() {
  static const bool Carregadas = [] {
    CarregarArquivos(ArquivosArial());
    Garantir(QStringLiteral("Tahoma"), ArquivosTahoma(), AlternativasSans);
    Garantir(QStringLiteral("Arial"), {}, AlternativasSans + QStringList{QStringLiteral("Tahoma")});
#ifdef Q_OS_WIN
    // The face of every text not given one (the buttons of message boxes, the items of a
    // group with a style sheet): "MS Shell Dlg", which Windows draws in Tahoma. Linux
    // names a fontconfig alias there, which is never a face of its own.
    Garantir(QGuiApplication::font().family(), {}, QStringList{QStringLiteral("Tahoma")} + AlternativasSans);
#endif
    return true;
  }();
  (void)Carregadas;
}

TEscolhaFace EscolherFace(const QString &Familia, bool TemArquivo, const QStringList &Alternativas,
                          const TResolverFace &Resolver) {
  if (MesmaFamilia(Resolver(Familia), Familia))
    return {TOrigemFace::Propria, Familia};
  if (TemArquivo)
    return {TOrigemFace::Arquivo, Familia};
  for (const QString &Alternativa : Alternativas)
    if (MesmaFamilia(Resolver(Alternativa), Alternativa))
      return {TOrigemFace::Substituta, Alternativa};
  return {};
}

QFont Tahoma(int PixelSize, bool Negrito) { return Face(QStringLiteral("Tahoma"), PixelSize, Negrito); }
QFont Arial(int PixelSize, bool Negrito) { return Face(QStringLiteral("Arial"), PixelSize, Negrito); }

} // namespace Fontes
