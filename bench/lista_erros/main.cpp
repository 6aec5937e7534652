// The failure list of the conclusion with very many entries, as a run that failed on every
// entry of a huge hostile archive leaves it: the time to open it (made, shown and
// painted), to measure the height of every row (which the view does a batch at a time
// once it shows), to scroll to its end and to close it, and the memory the open view takes,
// against the same steps of a plain QListView over a QStringListModel of the titles,
// measured in the same run.
//
//   bench_lista_erros [ENTRADAS]     (default 100000; bench/lista_erros/run runs it)
#include "../MemoriaDoProcesso.h"
#include "Engine/FalhasInstalacao.h"
#include "View/Componentes/ListaErros.h"
#include "View/ErrosInstalacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

TErrosInstalacao Falhas(int Entradas) {
  TErrosInstalacao Erros;
  Erros.reserve(Entradas);
  for (int I = 0; I < Entradas; ++I) {
    const QString Item = QStringLiteral("pasta%1/arquivo%2.dll").arg(I % 97).arg(I);
    Erros << (I % 3 == 0 ? TFalhasInstalacao::ItemRecusado(QStringLiteral("Programas.zip"),
                                                           QStringLiteral("../") + Item)
              : I % 3 == 1
                  ? TFalhasInstalacao::ExtrairArquivo(QStringLiteral("Programas.zip"),
                                                      Item + QStringLiteral(": não há espaço livre no disco"))
                  : TFalhasInstalacao::GravarArquivo(Item, QStringLiteral("permissão negada")));
  }
  return Erros;
}

struct TMedida {
  double Abrir = 0, Medir = 0, Rolar = 0, Fechar = 0, Memoria = 0;
};

// One view made by Criar: opened and painted, scrolled to its end, closed.
TMedida Medir(const std::function<QWidget *()> &Criar, const std::function<QListView *(QWidget *)> &Lista) {
  TMedida M;
  const double Antes = MemoriaMib("VmRSS");
  QElapsedTimer T;
  T.start();
  std::unique_ptr<QWidget> View(Criar());
  View->resize(660, 290);
  View->show();
  QApplication::processEvents();
  View->repaint();
  M.Abrir = double(T.nsecsElapsed()) / 1e6;
  // A list that measures its rows a batch at a time goes on after it shows: the time all
  // of them take is that of the same layout in one pass.
  auto *Vista = static_cast<QListView *>(Lista(View.get()));
  if (Vista->layoutMode() == QListView::Batched) {
    T.restart();
    Vista->setLayoutMode(QListView::SinglePass);
    Vista->doItemsLayout();
    M.Medir = double(T.nsecsElapsed()) / 1e6;
  }
  QScrollBar *Barra = Vista->verticalScrollBar();
  T.restart();
  Barra->setValue(Barra->maximum());
  View->repaint();
  M.Rolar = double(T.nsecsElapsed()) / 1e6;
  M.Memoria = MemoriaMib("VmRSS") - Antes;
  T.restart();
  View.reset();
  QApplication::processEvents();
  M.Fechar = double(T.nsecsElapsed()) / 1e6;
  return M;
}

} // namespace

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  const int Entradas = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
  const double AntesDaLista = MemoriaMib("VmRSS");
  const TErrosInstalacao Erros = Falhas(Entradas);
  const double Lista = MemoriaMib("VmRSS") - AntesDaLista;

  QStringList Titulos;
  for (const TerroInstalacao &E : Erros)
    Titulos << E.Titulo + QLatin1Char(' ') + E.Descricao;
  const TMedida Referencia = Medir(
      [&] {
        auto *V = new QListView;
        V->setUniformItemSizes(true);
        V->setModel(new QStringListModel(Titulos, V));
        return V;
      },
      [](QWidget *W) { return static_cast<QListView *>(W); });
  const TMedida Nossa = Medir([&] { return new TViewErrosInstalacao(nullptr, Erros); },
                              [](QWidget *W) { return static_cast<TViewErrosInstalacao *>(W)->ScrollErros; });

  std::printf("%d failure entries (the run's list itself: %.1f MiB)\n", Entradas, Lista);
  std::printf(
      "  QListView over a QStringListModel  open %7.1f ms, all rows measured %7.1f ms, to the end %6.1f ms, "
      "close %6.1f ms, %6.1f MiB\n",
      Referencia.Abrir, Referencia.Medir, Referencia.Rolar, Referencia.Fechar, Referencia.Memoria);
  std::printf(
      "  TViewErrosInstalacao               open %7.1f ms, all rows measured %7.1f ms, to the end %6.1f ms, "
      "close %6.1f ms, %6.1f MiB   (goal: open < 1000 ms, < 100 MiB)\n",
      Nossa.Abrir, Nossa.Medir, Nossa.Rolar, Nossa.Fechar, Nossa.Memoria);
  return Nossa.Abrir < 1000 && Nossa.Memoria < 100 ? 0 : 1;
}
