// Step 4: the server chosen in step 1, the local fixed drive that receives the
// terminal, and the installation root "SistemaKAP" on it.
#pragma once

#include "Engine/LocalInstalacao.h"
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
  // LocalAnterior is where the wizard's last visit to this step left the root (none on
  // the first visit): its drive is selected again when it is still offered. Drives:
  // the fixed drives (TLocalInstalacao::Drives), read before the view is made.
  TViewEtapaInfoAdicional(QWidget *AOwner, const TServidor &Servidor, TModoInstalacao Modo,
                          const TLocalInstalacao &LocalAnterior, const QStringList &Drives);
  ~TViewEtapaInfoAdicional() override;

  bool GetProsseguir() override;
  // True while a drive is selected: Próximo stays enabled when the step is entered.
  bool GetCanContinue() override;

  // Where the terminal goes, as LabelLocal shows it.
  const TLocalInstalacao &Local() const { return FLocal; }
  // The installation root shown in LabelLocal; it ends with the separator.
  QString GetLocal() const { return FLocal.Raiz(); }
  TAtalhos Atalhos() const { return FAtalhos; }

  void ComboLocalChange();
  void Change();

  // The drive offered when the system reports none.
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
  bool DriveEscolhido() const;
  void AlinharLocal();
  bool Recusar(const QString &Mensagem);

  void MostrarLocal(const TLocalInstalacao &Local);

  TAtalhos FAtalhos;
  TModoInstalacao FModo;
  TServidor FServidor;
  TLocalInstalacao FLocalAnterior;
  TLocalInstalacao FLocal;
  QStringList FDrives;
};
