// The only way the installer asks or tells the user something. The front end installs
// the presenter: message boxes in the wizard, console answers in the command-line
// tools, scripted answers in tests.
#pragma once

#include <QString>
#include <memory>

class IMessagePresenter {
public:
  virtual ~IMessagePresenter() = default;
  virtual bool Confirm(const QString &Value, bool DefaultYes) = 0;
  virtual void Error(const QString &Value) = 0;
  virtual void Info(const QString &Value) = 0;
  virtual void Warning(const QString &Value) = 0;
};

class Messages {
public:
  Messages() = delete;

  static inline const QString CaptionConfirm = QStringLiteral("Confirmação");
  static inline const QString CaptionError = QStringLiteral("Erro");
  static inline const QString CaptionInfo = QStringLiteral("Informação");
  static inline const QString CaptionWarning = QStringLiteral("Atenção");

  static bool Confirm(const QString &Value, bool DefaultYes);
  static void Error(const QString &Value);
  static void Info(const QString &Value);
  static void Warning(const QString &Value);

  // Installs a presenter and returns the previous one.
  static std::shared_ptr<IMessagePresenter> SetPresenter(std::shared_ptr<IMessagePresenter> Presenter);
  static std::shared_ptr<IMessagePresenter> Presenter();
};

// Writes messages to standard error and answers every confirmation with its default.
// A command-line program gives its name, which then starts every line ("kapinst: Atenção: ...").
class TConsoleMessagePresenter final : public IMessagePresenter {
public:
  explicit TConsoleMessagePresenter(QString Programa = QString()) : FPrograma(std::move(Programa)) {}
  bool Confirm(const QString &Value, bool DefaultYes) override;
  void Error(const QString &Value) override;
  void Info(const QString &Value) override;
  void Warning(const QString &Value) override;

private:
  void Escrever(const QString &Caption, const QString &Value) const;
  QString FPrograma;
};
