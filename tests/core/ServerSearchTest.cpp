// The automatic search over entries that name no address: nothing to sweep, each
// counted as probed and not found.
#include "Service/Server.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerSearch, EntriesThatNameNoAddressAreCountedWithoutAnAttempt) {
  FakePlatformGuard Fake;
  std::uint64_t Sondados = 0;
  std::uint64_t Total = 0;
  const TServidores Achados = ServerService::GetAllNetwork(
      TCancelToken::Create(), TIPRange::Prefixed(QStringLiteral("sem-endereco-")),
      [&](std::uint64_t S, std::uint64_t T, qsizetype) {
        Sondados = S;
        Total = T;
      });
  EXPECT_TRUE(Achados.isEmpty());
  EXPECT_EQ(Total, 256u);
  EXPECT_EQ(Sondados, 256u);
}

} // namespace
