// Diagnostic log of the server search: "Log.txt" beside the executable, written only
// with the <Log> switch. One process-wide lock keeps entries whole.
#pragma once

#include <QString>
#include <exception>

class LoggerService {
public:
  LoggerService() = delete;
  static void Add(const QString &Line);
  // Method, CR LF, "ERROR=" class name "|MESSAGE=" message (CR LF as " - ").
  static void AddError(const QString &Method, const std::exception &E);
  static QString FileName(); // folder of the executable + "Log.txt"
};
