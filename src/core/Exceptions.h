// The error classes of the installer. Every error carries a message and the name of
// its class, which the diagnostic log writes.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
public:
  explicit Exception(QString Message) : FMessage(std::move(Message)), FUtf8(FMessage.toUtf8()) {}
  const QString &Message() const { return FMessage; }
  virtual QString ClassName() const { return QStringLiteral("Exception"); }
  const char *what() const noexcept override { return FUtf8.constData(); }

private:
  QString FMessage;
  QByteArray FUtf8;
};

// Database error of the data-access layer: the server's or the client library's number.
class EDAError : public Exception {
public:
  EDAError(int ErrorCode, QString Message) : Exception(std::move(Message)), FErrorCode(ErrorCode) {}
  int ErrorCode() const { return FErrorCode; }
  QString ClassName() const override { return QStringLiteral("EDAError"); }

private:
  int FErrorCode;
};

// Raised by a cancelled token.
class EOperationCanceled : public Exception {
public:
  EOperationCanceled() : Exception(QStringLiteral("Operation Canceled")) {}
  QString ClassName() const override { return QStringLiteral("EOperationCanceled"); }
};

// A text that is not a number where one is expected (the cipher's hex pairs, for one).
class EConvertError : public Exception {
public:
  using Exception::Exception;
  QString ClassName() const override { return QStringLiteral("EConvertError"); }
};

// A file could not be opened, read or written.
class EInOutError : public Exception {
public:
  using Exception::Exception;
  QString ClassName() const override { return QStringLiteral("EInOutError"); }
};

// A download that cannot go on: the connection to the server was lost, timed out or
// brought nothing for too long. Another file would only wait the same way.
class EConexaoPerdida : public EInOutError {
public:
  using EInOutError::EInOutError;
  QString ClassName() const override { return QStringLiteral("EConexaoPerdida"); }
};

// Abandons a user action without any message.
class EAbort : public Exception {
public:
  EAbort() : Exception(QStringLiteral("Operation aborted")) {}
  QString ClassName() const override { return QStringLiteral("EAbort"); }
};

// Class name and message of any error, for logs and message boxes.
inline QString ExceptionClassName(const std::exception &E) {
  if (auto *K = dynamic_cast<const Exception *>(&E))
    return K->ClassName();
  return QStringLiteral("Exception");
}
inline QString ExceptionMessage(const std::exception &E) {
  if (auto *K = dynamic_cast<const Exception *>(&E))
    return K->Message();
  return QString::fromUtf8(E.what());
}
