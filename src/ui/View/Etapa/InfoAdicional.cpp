#include "View/Etapa/InfoAdicional.h"

#include "Exceptions.h"
#include "Helper/Espera.h"
#include "Helper/Servidores.h"
#include "Platform.h"
#include "Service/Messages.h"
#include "View/Componentes/ScrollBox.h"
#include "View/Cores.h"
#include "View/Frame/Servidores.h"
#include "View/Frame/ServidoresFactory.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TViewEtapaInfoAdicional::TViewEtapaInfoAdicional(QWidget *AOwner, const TServidor &Servidor,
                                                 TModoInstalacao Modo, const TLocalInstalacao &LocalAnterior,
                                                 const QStringList &Drives)
    : TViewEtapa(AOwner), FModo(Modo), FServidor(Servidor), FLocalAnterior(LocalAnterior), FDrives(Drives) {
  setWindowTitle(QStringLiteral("Passo 4 de 6 - Informações adicionais"));
  SetBorda(Cores::BordaEtapa);
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(20, 20, 20, 20);
  Layout->setSpacing(0);

  LabelServidor = new QLabel(QStringLiteral("Servidor selecionado:"), this);
  Layout->addWidget(LabelServidor);
  ScrollServidor = new TScrollBox(this);
  ScrollServidor->setFixedHeight(91);
  Layout->addSpacing(2);
  Layout->addWidget(ScrollServidor);
  Layout->addSpacing(2 + 11);

  GroupLocal = new QGroupBox(QStringLiteral(" Local onde o terminal será instalado "), this);
  GroupLocal->setFixedHeight(70);
  Layout->addWidget(GroupLocal);
  Layout->addStretch();
  ComboLocal = new QComboBox(GroupLocal);
  ComboLocal->setObjectName(QStringLiteral("ComboLocal"));
  ComboLocal->setEditable(false);
  ComboLocal->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  ComboLocal->setMinimumWidth(75);
  ComboLocal->move(14, 19);
  LabelLocalTitulo = new QLabel(QStringLiteral("A aplicação será configurada em:"), GroupLocal);
  LabelLocalTitulo->move(13, 46);
  LabelLocal = new QLabel(GroupLocal);
  LabelLocal->setObjectName(QStringLiteral("LabelLocal"));
  LabelLocal->setMinimumWidth(400);
  LabelLocal->move(197, 46);
  // Until a drive is selected the label shows the system's drive.
  MostrarLocal(TLocalInstalacao(DrivePadrao()));
  setTabOrder(GroupLocal, ComboLocal);

  // Only the user's choices count as a change; selecting from the code does not.
  connect(ComboLocal, &QComboBox::activated, this, [this] { ComboLocalChange(); });
  FormCreate();
}

TViewEtapaInfoAdicional::~TViewEtapaInfoAdicional() { TFrameServidores::RemoveAllControls(*ScrollServidor); }

// The system's drive: C:\ on Windows, the root folder elsewhere.
QString TViewEtapaInfoAdicional::DrivePadrao() {
  return QString::fromStdString(Platform::Get().SystemDrive());
}

void TViewEtapaInfoAdicional::FormCreate() {
  FAtalhos = TAtalhos();
  TFrameServidores::AddFrame(*ScrollServidor, TViewFrameServidoresFactory::CreateNew(this, FServidor, true));
  PreencherDrives();
}

// The drive selected here (the first one, or the one of the last visit) is a choice
// like one the user makes: the label shows its root, which is the root the wizard goes
// on with, and Próximo is enabled for it.
void TViewEtapaInfoAdicional::PreencherDrives() {
  ComboLocal->clear();
  ComboLocal->addItems(FDrives);
  if (ComboLocal->count() == 0) {
    ComboLocal->addItem(DrivePadrao());
    ComboLocal->setCurrentIndex(-1);
    return;
  }
  if (FLocalAnterior.Vazio())
    ComboLocal->setCurrentIndex(0);
  else
    ComboLocal->setCurrentIndex(ComboLocal->findText(FLocalAnterior.Drive(), Qt::MatchFixedString));
  if (DriveEscolhido())
    MostrarLocal(TLocalInstalacao(ComboLocal->currentText()));
}

bool TViewEtapaInfoAdicional::DriveEscolhido() const {
  return ComboLocal->currentIndex() >= 0 && !ComboLocal->currentText().trimmed().isEmpty();
}

bool TViewEtapaInfoAdicional::GetCanContinue() { return DriveEscolhido(); }

void TViewEtapaInfoAdicional::showEvent(QShowEvent *Event) {
  TViewEtapa::showEvent(Event);
  AlinharLocal();
  Change();
}

// The root follows its caption, however wide the caption's font draws it.
void TViewEtapaInfoAdicional::AlinharLocal() {
  LabelLocalTitulo->adjustSize();
  constexpr int Espaco = 4;
  LabelLocal->move(std::max(197, LabelLocalTitulo->geometry().right() + 1 + Espaco), 46);
  LabelLocal->resize(std::max(LabelLocal->minimumWidth(), GroupLocal->width() - LabelLocal->x() - 8),
                     LabelLocal->sizeHint().height());
}

void TViewEtapaInfoAdicional::Change() {
  emit ProximoHabilitado(DriveEscolhido());
  FAtalhos = TAtalhos::Todos();
}

void TViewEtapaInfoAdicional::ComboLocalChange() {
  Change();
  MostrarLocal(TLocalInstalacao(ComboLocal->currentText()));
}

void TViewEtapaInfoAdicional::MostrarLocal(const TLocalInstalacao &Local) {
  FLocal = Local;
  LabelLocal->setText(FLocal.Raiz());
}

bool TViewEtapaInfoAdicional::Recusar(const QString &Mensagem) {
  if (!Mensagem.isEmpty())
    Messages::Info(Mensagem);
  ComboLocal->setFocus();
  return false;
}

bool TViewEtapaInfoAdicional::GetProsseguir() {
  if (ComboLocal->currentText().trimmed().isEmpty())
    return Recusar(QStringLiteral("Informe o local da instalação."));
  const QString Local = GetLocal();
  if (TEspera::Executar([Local] { return TLocalInstalacao::RaizExiste(Local); }))
    return true;
  if (!Messages::Confirm(QStringLiteral("O diretório informado não existe, deseja criá-lo?"), true))
    return Recusar(QString());
  QString Motivo;
  try {
    TEspera::Executar([Local] { TLocalInstalacao::CriarRaiz(Local, false); }); // its parent is the drive
    return true;
  } catch (const std::exception &E) {
    Motivo = ExceptionMessage(E);
  }
  // What went wrong, as the system said it: permissions are only one of the reasons.
  return Recusar(QStringLiteral("Não foi possível criar o caminho especificado.\r\n\r\nMotivo: ") + Motivo);
}
