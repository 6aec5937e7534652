// The lost-connection dialog of the retail programs: counts down, retries the
// connection by itself every 15 seconds on a worker thread while it stays responsive,
// and lets the user retry at once or give up. Shown by the reconnection routine of the
// data-access layer (TDao) only inside the retail programs.
#pragma once

#include "Lib/UGlobalConnection.h"
#include "Lib/ULogLibClass.h"

#include <QColor>
#include <QDialog>

class QLabel;
class QTimer;
class QWidget;

class TFMensagemPerdaConexaoServidorLib : public QDialog {
  Q_OBJECT
public:
  static constexpr int SegundosEntreTentativas = 15;

  TFMensagemPerdaConexaoServidorLib(ILogLibPtr Log, TGlobalConnection &Connection, QWidget *Parent = nullptr);

  // Shows the dialog modally for Connection; true exactly when it closed with OK (the
  // connection opened again).
  static bool RealizarTratativaDeConexao(ILogLibPtr Log, TGlobalConnection &Connection);
  // Makes the data-access layer show this dialog and creates the data-access log; the
  // front end calls it once at start.
  static void Instalar();

  // Length of one countdown step (1000 ms; tests use a shorter clock).
  static void SetIntervaloContagem(int Milissegundos);
  static int IntervaloContagem();

  // The theme colour from "cor" of section "venda" in sistema_kap.ini (a colour number
  // 0x00BBGGRR; 0 or missing gives the default) and its hover colour (30 less per
  // channel, not below 0; the default has its own).
  static QColor CorTema(qint32 Cor);
  static QColor CorHover(qint32 Cor);

  int SegundosRestantes() const { return FSegundosRestantes; }
  bool TentativaEmAndamento() const { return FTentando; }
  QColor CorTemaAtual() const { return FCorTema; }
  QColor CorHoverAtual() const { return FCorHover; }

public slots:
  void Tique();            // one countdown step
  void TentarReconectar(); // an attempt now (also what "Tentar reconectar agora!" does)

protected:
  void showEvent(QShowEvent *Event) override;
  void keyPressEvent(QKeyEvent *Event) override;
  // Only the dialog's own outcomes (OK, Cancelar) close it; a close asked from outside,
  // such as the window manager's Alt+F4, is refused.
  void closeEvent(QCloseEvent *Event) override;
  bool eventFilter(QObject *Objeto, QEvent *Evento) override;

private:
  void CriarTitulo(QWidget *Fundo);
  void CriarMensagem(QWidget *Fundo);
  void CriarRodape(QWidget *Fundo);
  void CriarAguarde(QWidget *Fundo);
  void MostrarSegundos();
  void PosicionarSegundos(); // right after the line that announces the next attempt
  void ModoTentativa(bool Tentando);
  void PintarReconectar(const QColor &Cor);
  bool Conectar(); // on a worker, while events keep flowing

  ILogLibPtr FLog;
  TGlobalConnection &FConnection;
  int FSegundosRestantes = SegundosEntreTentativas;
  QColor FCorTema;
  QColor FCorHover;
  bool FTentando = false;

  QTimer *FTimer = nullptr;
  QWidget *FPanelMensagem = nullptr;
  QWidget *FImagem = nullptr;
  QLabel *FLabelTentativa = nullptr;
  QLabel *FLabelSegundos = nullptr;
  QLabel *FLabelReconectar = nullptr;
  QWidget *FPanelAguarde = nullptr;
};
