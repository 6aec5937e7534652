#include "Helper/Fontes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>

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
const QStringList Alternativas = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                  QStringLiteral("Noto Sans"), QStringLiteral("Sans Serif")};

bool CarregarArquivos(const QStringList &Arquivos, const QString &Familia) {
  bool Carregou = false;
  for (const QString &Arquivo : Arquivos) {
    if (!QFile::exists(Arquivo))
      continue;
    const int Id = QFontDatabase::addApplicationFont(Arquivo);
    if (Id >= 0 && QFontDatabase::applicationFontFamilies(Id).contains(Familia, Qt::CaseInsensitive))
      Carregou = true;
  }
  return Carregou;
}

bool TemFamilia(const QString &Familia) {
  return QFontDatabase::families().contains(Familia, Qt::CaseInsensitive);
}

void Substituir(const QString &Familia, const QStringList &Por) {
  if (!TemFamilia(Familia))
    QFont::insertSubstitutions(Familia, Por);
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
#ifdef Q_OS_WIN
    // Windows' own Tahoma is the face the wizard was drawn for; Wine has none.
    if (!TemFamilia(QStringLiteral("Tahoma")))
#endif
      CarregarArquivos(ArquivosTahoma(), QStringLiteral("Tahoma"));
    CarregarArquivos(ArquivosArial(), QStringLiteral("Liberation Sans"));
    Substituir(QStringLiteral("Tahoma"), Alternativas);
    Substituir(QStringLiteral("Arial"), Alternativas);
    return true;
  }();
  (void)Carregadas;
}

QFont Tahoma(int PixelSize, bool Negrito) { return Face(QStringLiteral("Tahoma"), PixelSize, Negrito); }
QFont Arial(int PixelSize, bool Negrito) { return Face(QStringLiteral("Arial"), PixelSize, Negrito); }

} // namespace Fontes
