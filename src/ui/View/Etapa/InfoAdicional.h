// Step 4: the server chosen in step 1, the local fixed drive that receives the
// terminal, and the installation root "SistemaKAP" on it.
#pragma once

#include "Types/Instalador.h"
#include "Types/Servidores.h"
#include "View/Etapa.h"

class QComboBox;
class QGroupBox;
class QLabel;
class TScrollBox;

class TViewEtapaInfoAdicional : public TViewEtapa {
  Q_OBJECT
public:
  TViewEtapaInfoAdicional(QWidget *AOwner, const TServidor &Servidor, TModoInstalacao Modo);
  ~TViewEtapaInfoAdicional() override;

  bool GetProsseguir() override;

  // The installation root shown in LabelLocal, blanks removed; it ends with the separator.
  QString GetLocal() const;
  TAtalhos Atalhos() const { return FAtalhos; }
  QString Local() const { return GetLocal(); }

  void ComboLocalChange();
  void Change();

  // The root's folder name, and the drive offered when the system reports none.
  static QString PastaSistema();
  static QString DrivePadrao();

  QLabel *LabelServidor = nullptr;
  TScrollBox *ScrollServidor = nullptr;
  QGroupBox *GroupLocal = nullptr;
  QLabel *LabelLocalTitulo = nullptr;
  QLabel *LabelLocal = nullptr;
  QComboBox *ComboLocal = nullptr;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  void FormCreate();
  void PreencherDrives();
  bool Recusar(const QString &Mensagem);

  TAtalhos FAtalhos;
  TModoInstalacao FModo;
  TServidor FServidor;
};
