// The wizard window: one step view at a time in the middle panel, the step's title in
// the header, the navigation buttons in the footer. It owns the data that passes from
// step to step and walks the steps of TEtapaInstalacao.
#pragma once

#include "Types/Instalador.h"
#include "Types/Servidores.h"
#include "Types/Usuario.h"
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

  // What step views may use.
  QPushButton *ButtonAnterior = nullptr;
  QPushButton *ButtonProximo = nullptr;
  QPushButton *ButtonFechar = nullptr;

  TAtalhos FAtalhos;
  TEtapaInstalacao FEtapa = TEtapaInstalacao::eiInicial;
  QString FLocal;
  TModoInstalacao FModo = TModoInstalacao::miIndefinido;
  TServidor FServidor;
  TUsuario FUsuario;
  TErrosInstalacao FErros;

  // The button actions; step views call ButtonProximoClick(nullptr) to move on.
  void ButtonProximoClick(QObject *Sender);
  void ButtonAnteriorClick(QObject *Sender);
  void ButtonFecharClick(QObject *Sender);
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
  friend class TFabricaEtapas;

  struct TDadosEtapas;
  TDadosEtapas Dados() const;
  void Restaurar(const TDadosEtapas &Dados);

  void CriarCabecalho();
  void CriarCorpo();
  void CriarRodape();
  void FormCreate();
  void FormDestroy();
  bool FormKeyDown(QKeyEvent &Tecla);
  bool Atualizar();
  void Exibir(TViewEtapa *View);
  void LiberarView();
  void AjustarBotoes();
  void MostrarLogo();
  void NotifyOnTerminate(QObject *Sender);
  void AvancarEtapa(QObject *Sender);
  void VoltarEtapa(QObject *Sender);

  TViewEtapa *FView = nullptr;
  qint32 FTipoUsuario = 0;
  bool FSistemaRecusado = false;
  bool FFechamentoConfirmado = false;

  QWidget *FPanelCabecalho = nullptr;
  QLabel *FLabelTitulo = nullptr;
  QWidget *FPanelView = nullptr;
  TPainel *FPanelRodape = nullptr;
  QWidget *FPanelRodapeBorda = nullptr;
  QLabel *FImageLogo = nullptr;
};

// The one wizard window of the process; null while there is none.
extern TViewPrincipal *ViewPrincipal;
