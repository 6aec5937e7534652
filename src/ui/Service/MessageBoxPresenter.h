// Messages shown as modal message boxes owned by the application's active window,
// with the fixed captions, icons and default buttons.
#pragma once

#include "Service/Messages.h"

#include <QMessageBox>

class TMessageBoxPresenter final : public IMessagePresenter {
public:
  bool Confirm(const QString &Value, bool DefaultYes) override;
  void Error(const QString &Value) override;
  void Info(const QString &Value) override;
  void Warning(const QString &Value) override;

private:
  static void Mostrar(QMessageBox::Icon Icone, const QString &Caption, const QString &Value);
};
