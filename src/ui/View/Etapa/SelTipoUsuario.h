// Second step: shows the chosen server and asks who installs: a user of the retail
// system (0) or a member of the maker's team (1). Checks nothing, talks to no server.
#pragma once

#include "Types/Servidores.h"
#include "View/Etapa.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class TScrollBox;

class TViewEtapaSelTipoUsuario : public TViewEtapa {
  Q_OBJECT
public:
  // TipoUsuario: the choice the wizard holds from an earlier visit, selected again.
  TViewEtapaSelTipoUsuario(QWidget *AOwner, const TServidor &Servidor, qint32 TipoUsuario = 0);
  ~TViewEtapaSelTipoUsuario() override;

  void SetTipoUsuario(qint32 Value);
  qint32 TipoUsuario() const { return FTipoUsuario; }
  bool GetProsseguir() override { return true; }

  // The radio group's selected index (0 or 1), as the wizard reads it when moving on.
  int ItemIndex() const;

  QLabel *LabelServidor = nullptr;
  TScrollBox *ScrollServidor = nullptr;
  QGroupBox *rgTipoUsuario = nullptr;
  QButtonGroup *GrupoTipoUsuario = nullptr;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  TServidor FServidor;
  qint32 FTipoUsuario = 0;
};
