// One wizard per desktop session: the first one holds a lock file in the session's
// runtime folder while it runs; a second one finds it held, is told so and ends. A
// wizard that died leaves a lock whose process is gone, which the next one takes over.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

class TInstanciaUnica {
public:
  static inline const QString MensagemJaEmExecucao =
      QStringLiteral("O assistente de instalação já está aberto nesta sessão.\r\n\r\n"
                     "Conclua ou feche o assistente aberto antes de iniciar outro.");

  // Pasta: the session's runtime folder; the lock is Nome + ".lock" in it.
  TInstanciaUnica(const QString &Pasta, const QString &Nome);
  ~TInstanciaUnica();
  TInstanciaUnica(const TInstanciaUnica &) = delete;
  TInstanciaUnica &operator=(const TInstanciaUnica &) = delete;

  // True when this is the only one (the lock is now held until destruction); false
  // when another holds it. A lock that cannot be made at all (no folder) does not
  // stop the wizard: true.
  bool Adquirir();

private:
  std::unique_ptr<QLockFile> FTrava;
};
