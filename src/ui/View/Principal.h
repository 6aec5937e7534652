// The wizard window: one step view at a time in the middle panel, the step's title in
// the header, the navigation buttons in the footer. The data that passes from step to
// step and the way through the steps belong to its TAssistente; the window shows the
// view of the current step, turns the buttons into the model's moves and the view's
// signals into button states and moves.
#pragma once

#include "Model/Assistente.h"
#include "View/Etapa.h"

#include <QWidget>

class QLabel;
class QPushButton;
class TPainel;

class TViewPrincipal : public QWidget {
  Q_OBJECT
public:
  TViewPrincipal();
  ~TViewPrincipal() override;

  QPushButton *ButtonAnterior = nullptr;
  QPushButton *ButtonProximo = nullptr;
  QPushButton *ButtonFechar = nullptr;

  // The wizard's data and steps.
  TAssistente &Assistente() { return *FAssistente; }
  const TAssistente &Assistente() const { return *FAssistente; }

  // The button actions; a view's AvancoSolicitado is Próximo with no sender.
  void ButtonProximoClick(QObject *Sender);
  void ButtonAnteriorClick(QObject *Sender);
  void ButtonFecharClick(QObject *Sender);
  // A rewind: back to Etapa, then on from there without the shown view's data.
  void Retornar(TEtapaInstalacao Etapa);
  // At the conclusion: the failure list in place of the conclusion, and back.
  void MostrarErros();
  void RetornarViewFeedback();

  TViewEtapa *View() const { return FView; }
  QLabel *LabelTitulo() const { return FLabelTitulo; }
  QLabel *ImageLogo() const { return FImageLogo; }
  QWidget *PanelView() const { return FPanelView; }
  // True when the operating-system check refused this computer: the program ends.
  bool SistemaRecusado() const { return FSistemaRecusado; }

  // Text shown when the step after the current one is not part of this build.
  static QString MensagemEtapaIndisponivel();

protected:
  void closeEvent(QCloseEvent *Event) override;
  bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
  void CriarCabecalho();
  void CriarCorpo();
  void CriarRodape();
  void FormCreate();
  void FormDestroy();
  bool FormKeyDown(QKeyEvent &Tecla);
  bool SegundoCliqueNoRodape(QObject *Objeto, QEvent *Evento) const;
  bool Atualizar();
  void Exibir(TViewEtapa *View);
  void Conectar(TViewEtapa *View);
  void Desligar(TViewEtapa *View);
  void OrdenarTab(TViewEtapa *View);
  void FocarProximo();
  void LiberarView();
  void AjustarBotoes();
  void MostrarLogo();
  void AvancarEtapa(QObject *Sender);
  void VoltarEtapa(QObject *Sender);

  TAssistente *FAssistente = nullptr;
  TViewEtapa *FView = nullptr;
  bool FSistemaRecusado = false;
  bool FFechamentoConfirmado = false;

  QWidget *FPanelCabecalho = nullptr;
  QLabel *FLabelTitulo = nullptr;
  QWidget *FPanelView = nullptr;
  TPainel *FPanelRodape = nullptr;
  QWidget *FPanelRodapeBorda = nullptr;
  QLabel *FImageLogo = nullptr;
};
