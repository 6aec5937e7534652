// The installation log record written to the server's log table.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

// One getter and one setter per log column; callers hold records through IInstallLogPtr, a shared
// pointer, so copies of the pointer share one record.
class IInstallLog {
public:
  virtual ~IInstallLog() = default;
  virtual qint32 GetFilialId() const = 0;
  virtual qint32 GetLogId() const = 0;
  virtual qint32 GetUsuarioId() const = 0;
  virtual QString GetUsuarioNome() const = 0;
  virtual bool GetUsuarioTolv() const = 0;
  virtual QString GetComputador() const = 0;
  virtual QDateTime GetDataHora() const = 0;
  virtual QString GetTipoInstalacao() const = 0;
  virtual QString GetFlags() const = 0;
  virtual void SetFilialId(qint32 Value) = 0;
  virtual void SetLogId(qint32 Value) = 0;
  virtual void SetUsuarioId(qint32 Value) = 0;
  virtual void SetUsuarioNome(const QString &Value) = 0;
  virtual void SetUsuarioTolv(bool Value) = 0;
  virtual void SetComputador(const QString &Value) = 0;
  virtual void SetDataHora(const QDateTime &Value) = 0;
  virtual void SetTipoInstalacao(const QString &Value) = 0;
  virtual void SetFlags(const QString &Value) = 0;
};

using IInstallLogPtr = std::shared_ptr<IInstallLog>;

class TInstallLog final : public IInstallLog {
public:
  // New gives a default record: ids 0, texts empty, FUsuarioTolv false and FDataHora a null
  // QDateTime.
  static IInstallLogPtr New() { return std::make_shared<TInstallLog>(); }

  qint32 GetFilialId() const override { return FFilialId; }
  qint32 GetLogId() const override { return FLogId; }
  qint32 GetUsuarioId() const override { return FUsuarioId; }
  QString GetUsuarioNome() const override { return FUsuarioNome; }
  bool GetUsuarioTolv() const override { return FUsuarioTolv; }
  QString GetComputador() const override { return FComputador; }
  QDateTime GetDataHora() const override { return FDataHora; }
  QString GetTipoInstalacao() const override { return FTipoInstalacao; }
  QString GetFlags() const override { return FFlags; }
  // Setters store their value with no check or conversion; any limit of the log table is up to
  // whoever binds the values.
  void SetFilialId(qint32 Value) override { FFilialId = Value; }
  void SetLogId(qint32 Value) override { FLogId = Value; }
  void SetUsuarioId(qint32 Value) override { FUsuarioId = Value; }
  void SetUsuarioNome(const QString &Value) override { FUsuarioNome = Value; }
  void SetUsuarioTolv(bool Value) override { FUsuarioTolv = Value; }
  void SetComputador(const QString &Value) override { FComputador = Value; }
  void SetDataHora(const QDateTime &Value) override { FDataHora = Value; }
  void SetTipoInstalacao(const QString &Value) override { FTipoInstalacao = Value; }
  void SetFlags(const QString &Value) override { FFlags = Value; }

private:
  // These ids are 32-bit here, while the log table declares log_id as BIGINT(20) and the other ids
  // as INT(11).
  qint32 FFilialId = 0;
  qint32 FLogId = 0;
  qint32 FUsuarioId = 0;
  QString FUsuarioNome;
  // Kept as a bool; the table's usuario_tolv column is CHAR(1) with default "N", so binding needs
  // a conversion.
  bool FUsuarioTolv = false;
  QString FComputador;
  // Stays null until SetDataHora is called; the table's data_hora column accepts NULL.
  QDateTime FDataHora;
  // Any length is held here, while the table gives tipo_instalacao CHAR(1) and flags_instalacao
  // VARCHAR(10).
  QString FTipoInstalacao;
  QString FFlags;
};
