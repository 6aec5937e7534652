// Steps, modes, terminal kinds and installation failures of the wizard.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>

enum class TModoInstalacao { miIndefinido = 0, miAutomatico = 1, miAvancado = 2 };

enum class TEtapaInstalacao {
  eiInicial = 0,
  eiEtapa1_Servidores = 1,
  eiEtapa2_SelUsuario = 2,
  eiEtapa3_Autenticacao = 3,
  eiEtapa4_InformacoesAdicionais = 4,
  eiEtapa5_Configuracao = 5,
  eiEtapa6_Feedback = 6
};

enum class TTipoTerminal { ttBalcao = 0, ttCaixa = 1, ttRetaguarda = 2 };

// A set of terminal kinds.
class TAtalhos {
public:
  TAtalhos() = default;
  // Listing a kind twice only sets its bit again.
  TAtalhos(std::initializer_list<TTipoTerminal> Tipos) {
    for (TTipoTerminal T : Tipos)
      Include(T);
  }
  static TAtalhos Todos() {
    return {TTipoTerminal::ttBalcao, TTipoTerminal::ttCaixa, TTipoTerminal::ttRetaguarda};
  }
  bool Contains(TTipoTerminal T) const { return (FBits & Bit(T)) != 0; }
  void Include(TTipoTerminal T) { FBits |= Bit(T); }
  // The mask is cast back to 8 bits because ~ works on the int-promoted value.
  void Exclude(TTipoTerminal T) { FBits &= std::uint8_t(~Bit(T)); }
  bool IsEmpty() const { return FBits == 0; }
  // Equality compares bits only, so the order of inclusion does not matter.
  bool operator==(const TAtalhos &) const = default;

private:
  static std::uint8_t Bit(TTipoTerminal T) { return std::uint8_t(1u << int(T)); }
  std::uint8_t FBits = 0;
};

// One failure of the installation run, as shown to the user.
struct TerroInstalacao {
  QString Titulo;
  QString Descricao;
  QString LinkArtigo;

  // After Reset the error compares equal to a default-made one.
  void Reset() {
    Titulo.clear();
    Descricao.clear();
    LinkArtigo.clear();
  }
  bool operator==(const TerroInstalacao &) const = default;
};

using TErrosInstalacao = QList<TerroInstalacao>;
