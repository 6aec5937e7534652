// The cross-built Qt drawing widgets, text and (when Qt SVG is built) an SVG on the
// offscreen platform under Wine: the window is grabbed into the PNG file named on the
// command line.
#include <QApplication>
#include <QByteArray>
#include <QLabel>
#include <QPushButton>
#ifdef CHECK_SVG
#include <QSvgWidget>
#endif
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv) {
  QApplication App(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: check_qt OUT.png\n");
    return 2;
  }
  QWidget Janela;
  auto *Layout = new QVBoxLayout(&Janela);
  Layout->addWidget(new QLabel(QStringLiteral("Instala\u00e7\u00e3o no Windows (Qt %1, %2)")
                                   .arg(QString::fromLatin1(qVersion()), QGuiApplication::platformName())));
#ifdef CHECK_SVG
  auto *Svg = new QSvgWidget;
  Svg->load(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                       "<circle cx='32' cy='32' r='28' fill='#2a7ae2'/></svg>"));
  Svg->setFixedSize(64, 64);
  Layout->addWidget(Svg);
#endif
  Layout->addWidget(new QPushButton(QStringLiteral("Pr\u00f3ximo")));
  Janela.resize(360, 160);
  Janela.show();
  const QPixmap Imagem = Janela.grab();
  if (Imagem.isNull() || !Imagem.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "FAIL: could not grab or save the window\n");
    return 1;
  }
  std::printf("Qt %s on %s: %dx%d grabbed\n", qVersion(), qPrintable(QGuiApplication::platformName()),
              Imagem.width(), Imagem.height());
  return 0;
}
