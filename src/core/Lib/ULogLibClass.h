// The retail system's text-file logger: time-stamped lines appended to a file that is
// switched to a new numbered file (_001, _002, ...) when it has grown past its limit.
// Logging never raises to its callers.
#pragma once

#include <QString>
#include <memory>

class ILogLib {
public:
  virtual ~ILogLib() = default;
  virtual void AddLog(const QString &ALogString, qint32 AEspacoInicio) = 0;
  virtual void AddLogParametro(qint32 AIndiceParametro, const QString &AValorParametro,
                               qint32 AEspacoInicio) = 0;
  virtual void SetArquivo(const QString &Value) = 0;
  virtual QString GetArquivo() const = 0;
  virtual void SetNomeArquivo(const QString &Value) = 0;
  virtual QString GetNomeArquivo() const = 0;
  virtual void SetExtensaoArquivo(const QString &Value) = 0;
  virtual QString GetExtensaoArquivo() const = 0;
  virtual void SetDiretorio(const QString &Value) = 0;
  virtual QString GetDiretorio() const = 0;
  virtual void SetTamMaxArquivoBytes(qint32 Value) = 0;
  virtual qint32 GetTamMaxArquivoBytes() const = 0;
};

using ILogLibPtr = std::shared_ptr<ILogLib>;

class TLogLib final : public ILogLib {
public:
  // Folder "LogLib" beside the running program, name "LogLib", extension ".LogLib",
  // limit 100 MiB.
  TLogLib();
  static ILogLibPtr New() { return std::make_shared<TLogLib>(); }

  void AddLog(const QString &ALogString, qint32 AEspacoInicio = 0) override;
  void AddLogParametro(qint32 AIndiceParametro, const QString &AValorParametro,
                       qint32 AEspacoInicio = 0) override;
  void SetArquivo(const QString &Value) override; // full path: folder, name and extension
  QString GetArquivo() const override { return FArquivo; }
  void SetNomeArquivo(const QString &Value) override; // drops an extension; index back to 0
  QString GetNomeArquivo() const override { return FNomeArquivo; }
  void SetExtensaoArquivo(const QString &Value) override;
  QString GetExtensaoArquivo() const override { return FExtensaoArquivo; }
  void SetDiretorio(const QString &Value) override; // ends with the separator when not empty
  QString GetDiretorio() const override { return FDiretorio; }
  void SetTamMaxArquivoBytes(qint32 Value) override { FTamMaxArquivoBytes = Value; }
  qint32 GetTamMaxArquivoBytes() const override { return FTamMaxArquivoBytes; }

private:
  void AtualizarArquivo();
  void AvancarArquivoCheio();
  static QString DataHora();
  static void EscreverArquivo(const QString &Arquivo, const QString &Linha);

  QString FOldLogAdicionado;
  QString FArquivo;
  QString FNomeArquivo;
  QString FExtensaoArquivo;
  QString FDiretorio;
  qint32 FTamMaxArquivoBytes = 0;
  qint32 FIndiceArquivo = 0;
};
