// The network adapters of the machine and the address that identifies the terminal.
#pragma once

#include <QString>
#include <QStringList>

class TMacAddressHelper {
public:
  TMacAddressHelper() = delete;

  // One line per adapter, in the system's order: the description cut to 100 characters
  // and padded with blanks to 100, then the address (the first six bytes of the
  // hardware address as upper-case hexadecimal) padded with blanks to 40.
  static QStringList GetMacAddressList();
  // The address field of the first line without blanks; empty without any adapter.
  static QString GetFirstMacAdress();

  static constexpr int TamanhoDescricao = 100;
  static constexpr int TamanhoEndereco = 40;
};
