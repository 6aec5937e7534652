#include "Helper/Fontes.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace {
// Regular only. Wine's tahomabd.ttf calls itself bold (weight 700) but holds the
// regular outlines, and bold bitmaps only at 12 pixels: loaded, it is chosen for
// every bold text and titles come out thin. Without it the bold Tahoma is drawn by
// emboldening the regular face, as Wine itself does.
const QStringList ArquivosTahoma = {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf")};
const QStringList ArquivosArial = {
    QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
    QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf")};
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

void Substituir(const QString &Familia, const QStringList &Por) {
  if (!QFontDatabase::families().contains(Familia, Qt::CaseInsensitive))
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

void Carregar() {
  static const bool Carregadas = [] {
    CarregarArquivos(ArquivosTahoma, QStringLiteral("Tahoma"));
    CarregarArquivos(ArquivosArial, QStringLiteral("Liberation Sans"));
    Substituir(QStringLiteral("Tahoma"), Alternativas);
    Substituir(QStringLiteral("Arial"), Alternativas);
    return true;
  }();
  (void)Carregadas;
}

QFont Tahoma(int PixelSize, bool Negrito) { return Face(QStringLiteral("Tahoma"), PixelSize, Negrito); }
QFont Arial(int PixelSize, bool Negrito) { return Face(QStringLiteral("Arial"), PixelSize, Negrito); }

} // namespace Fontes
