// Last step: whether the terminal was installed, what was installed, for whom and on
// which server; with failures, the way to see them or to try again.
#pragma once

#include "Types/Instalador.h"
#include "Types/Servidores.h"
#include "Types/Usuario.h"
#include "View/Etapa.h"

class QLabel;
class QPushButton;
class TLabelClicavel;
class TPainel;
class TScrollBox;

class TViewEtapaConclusao : public TViewEtapa {
  Q_OBJECT
public:
  // TipoUsuario: how the installing person was identified (1: the maker's team, by the
  // password of the day, with no user record).
  TViewEtapaConclusao(QWidget *AOwner, const TServidor &Servidor, const TUsuario &Usuario,
                      const TErrosInstalacao &Erros, const TAtalhos &Atalhos, qint32 TipoUsuario = 0);
  ~TViewEtapaConclusao() override;

  static QString TextoTipoTerminal(const TAtalhos &Atalhos);
  static QString TextoUsuarioResponsavel(const TUsuario &Usuario, qint32 TipoUsuario);

  void LabelDetalhesClick();
  void ButtonInstalarNovamenteClick();
  void LabelAbraChamadoClick();

  QWidget *PanelFalha = nullptr;
  QWidget *PanelSucesso = nullptr;
  QWidget *PanelSucessoCaixa = nullptr;   // the till's lines and the support link
  QLabel *LabelSucessoTerminal = nullptr; // "Terminal instalado com sucesso!"
  TLabelClicavel *LabelDetalhes = nullptr;
  TLabelClicavel *LabelAbraChamado = nullptr;
  QPushButton *ButtonInstalarNovamente = nullptr;
  TPainel *PanelInformacao = nullptr;
  QLabel *LabelTipoTerminal = nullptr;
  QLabel *LabelUsuarioResponsavel = nullptr;
  TScrollBox *ScrollServidor = nullptr;

private:
  void CriarPanelFalha(QWidget *Corpo);
  void CriarPanelSucesso(QWidget *Corpo);
  void CriarPanelInformacao(QWidget *Corpo);

  TServidor FServidor;
  TUsuario FUsuario;
  TErrosInstalacao FErros;
  TAtalhos FAtalhos;
  qint32 FTipoUsuario = 0;
};
