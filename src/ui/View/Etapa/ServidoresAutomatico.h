// First step in the automatic mode: searches the network for the store's servers on a
// worker while the slideshow runs, then lists what it found and lets the user pick one.
#pragma once

#include "Threading/Cancellation.h"
#include "Types/Servidores.h"
#include "View/Etapa.h"

#include <QPointer>
#include <atomic>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class TScrollBox;
class TViewPropagandas;

class TViewEtapaServidoresAutomatico : public TViewEtapa {
  Q_OBJECT
public:
  explicit TViewEtapaServidoresAutomatico(QWidget *AOwner = nullptr);
  ~TViewEtapaServidoresAutomatico() override;

  // The server picked on the selection page; reset whenever the search page is shown.
  const TServidor &Servidor() const { return FServidorSelecionado; }
  const TServidores &Servidores() const { return FServidores; }
  // Set by the worker for as long as a search body runs.
  bool Pesquisando() const { return FPesquisando->load(); }
  const ITaskPtr &Tarefa() const { return FTask; } // the running search, if any
  bool PaginaPesquisaAtiva() const;
  TViewPropagandas *Propagandas() const;

  TNotifyEvent GetPassoAnterior() override;
  bool GetProcessaAoIniciar() override { return true; }
  bool GetProsseguir() override;
  TNotifyEvent GetEncerrar() override;
  void Interromper() override;

  // Fires half a second after the search page is shown and starts one search.
  void TimerPesquisarTimer();
  void SetServidorSelecionado(int Index, const TServidor &Servidor);
  // Cancels the current token and blocks until every started search has ended.
  void WaitForCancelPesquisa();
  // Cancels without waiting and drops the token and the current task.
  void Cancelar();
  void MoverAnterior();
  void ButtonInformarManualmenteClick();

  static QString TextoQuantidade(int N);
  // LabelAguarde shows TextoCancelando during a wait, then TextoAguarde again.
  static inline const QString TextoAguarde =
      QStringLiteral("Aguarde, buscando os servidores disponíveis na rede...");
  static inline const QString TextoCancelando = QStringLiteral("Aguarde, cancelando busca...");

  QStackedWidget *Pages = nullptr;
  QWidget *PagePesquisa = nullptr;
  QWidget *PageSelecao = nullptr;
  QLabel *LabelAguarde = nullptr;
  QProgressBar *Progress = nullptr;
  QWidget *PanelPropaganda = nullptr;
  QLabel *LabelQuantidade = nullptr;
  TScrollBox *ScrollServidores = nullptr;
  QPushButton *ButtonInformarManualmente = nullptr;
  QTimer *TimerPesquisar = nullptr;

protected:
  bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
  void CriarPagePesquisa();
  void CriarPageSelecao();
  void AtivarPagina(QWidget *Pagina);
  void PagePesquisaShow();
  void MostrarPropagandas();
  void PagePesquisaExit();
  void PageSelecaoShow();
  // Static and given only a QPointer, so the worker holds no plain pointer to the view.
  static void Pesquisar(const QPointer<TViewEtapaServidoresAutomatico> &View, const ICancelTokenPtr &Token);
  void MostrarServidores(const TServidores &Servidores);

  // Shared with each search's body, so the flag outlives the view.
  std::shared_ptr<std::atomic<bool>> FPesquisando = std::make_shared<std::atomic<bool>>(false);
  TServidores FServidores;
  TServidor FServidorSelecionado;
  ITaskPtr FTask;
  std::vector<ITaskPtr> FAnteriores; // searches cancelled by a new one, perhaps still ending
  // Replaced by each search; the running search checks its own copy.
  ICancelTokenPtr FCancelToken;
};
