// Servers and branches as the wizard passes them from step to step.
#pragma once

#include <QList>
#include <QString>
#include <functional>

enum class TTipoServidor { tsIndefinido = 0, tsEscritorio = 1, tsLoja = 2 };

struct TFilial {
  qint32 ID = 0;
  QString Nome;
  QString CNPJ;

  void Reset();
  bool operator==(const TFilial &) const = default;
};

struct TServidor {
  QString IP;
  QString Usuario;
  QString Senha;
  QString Database;
  TTipoServidor Tipo = TTipoServidor::tsIndefinido;
  TFilial Filial;

  void Reset();
  // Sort key: the address with each part as three digits, then the database name.
  QString ComparerString() const;
  bool operator==(const TServidor &) const = default;

private:
  QString IPFormat() const;
};

using TServidores = QList<TServidor>;

// Called by the server list when the user selects a server.
using TNotifyServidorSelecionado = std::function<void(int Index, const TServidor &Servidor)>;
