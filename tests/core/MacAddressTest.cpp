// The adapter list lines and the address that identifies the terminal.
#include "Helper/MacAddress.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

Platform::TNetAdapter Adaptador(const std::string &Descricao, std::vector<std::uint8_t> Endereco) {
  Platform::TNetAdapter A;
  A.Description = Descricao;
  A.HardwareAddress = std::move(Endereco);
  return A;
}

TEST(MacAddressHelper, OneFixedWidthLinePerAdapterInTheSystemsOrder) {
  FakePlatformGuard Fake;
  const std::string Longa(120, 'x');
  // The adapters are given in this order, and the lines must keep it.
  Fake->Adapters = {Adaptador(Longa, {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f, 0x70}),
                    Adaptador("eth1", {0x02, 0xfc, 0x00, 0x00, 0x00, 0x01}), Adaptador("tun0", {0xab})};

  const QStringList Lista = TMacAddressHelper::GetMacAddressList();

  ASSERT_EQ(Lista.size(), 3);
  for (const QString &Linha : Lista)
    EXPECT_EQ(Linha.size(), 140);
  // An eight-byte address keeps only its first six bytes.
  EXPECT_EQ(Lista[0], QString(100, 'x') + QStringLiteral("001A2B3C4D5E") + QString(28, ' '));
  EXPECT_EQ(Lista[1],
            QStringLiteral("eth1") + QString(96, ' ') + QStringLiteral("02FC00000001") + QString(28, ' '));
  // A one-byte address is padded with zero bytes to six.
  EXPECT_EQ(Lista[2].mid(100).trimmed(), QStringLiteral("AB0000000000"));
  // A description of 100 characters or more still yields the 12-digit address.
  EXPECT_EQ(TMacAddressHelper::GetFirstMacAdress(), QStringLiteral("001A2B3C4D5E"));
}

TEST(MacAddressHelper, NoAdapterGivesAnEmptyListAndAddress) {
  FakePlatformGuard Fake;
  Fake->Adapters.clear();
  // With no adapters, both the list and the first address are empty.
  EXPECT_TRUE(TMacAddressHelper::GetMacAddressList().isEmpty());
  EXPECT_EQ(TMacAddressHelper::GetFirstMacAdress(), QString());
}

} // namespace
