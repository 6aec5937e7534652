// The warning shown on a Windows version too old for the installer.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TLabelClicavel;

class TViewSistemaOperacionalObsoleto : public QDialog {
  Q_OBJECT
public:
  explicit TViewSistemaOperacionalObsoleto(QWidget *AOwner = nullptr);

  // Shows the warning modally; true only when it ended with OK (it never does).
  static bool Show(QWidget *AOwner, const QString &AMensagem);

  void DefinirMensagem(const QString &AMensagem);
  void LabelLinkClick();

  QLabel *imgInfo = nullptr;
  QLabel *lblMsg = nullptr;
  TLabelClicavel *LabelLink = nullptr;
  QPushButton *btnOK = nullptr;
};
