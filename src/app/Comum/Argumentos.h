// The arguments of one command as the shared parser read them (see Comandos.h).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class TArgumentos {
public:
  // Whether the option (named without dashes) was given.
  bool Tem(const char *Opcao) const;
  // The value given to the option; none when it was not given.
  std::optional<QString> Valor(const char *Opcao) const;
  // The positional arguments, one for each that the command declares.
  const QStringList &Posicionais() const { return FPosicionais; }

  void Definir(const QString &Opcao, const QString &Valor) { FOpcoes.insert(Opcao, Valor); }
  bool Definida(const QString &Opcao) const { return FOpcoes.contains(Opcao); }
  void AdicionarPosicional(const QString &Valor) { FPosicionais.append(Valor); }

private:
  QHash<QString, QString> FOpcoes; // a switch holds the empty text
  QStringList FPosicionais;
};
