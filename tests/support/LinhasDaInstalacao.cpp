/*
 * Checks the rows one installation left in database Banco, recording each mismatch as a non-fatal
 * test failure, and returns the single row of the log table it reads, or null when either table
 * does not hold exactly one row.
 */
#include "support/LinhasDaInstalacao.h"

#include "Helper/MacAddress.h"
#include "Service/Network.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

namespace LinhasDaInstalacao {

TQueryPtr DeUmaInstalacao(const QString &Banco) {
  TConnectionPtr Conn = TestServers::Admin(TestServers::Geral, Banco);
  const TQueryPtr Terminal = TDatabase::Get(*Conn, "select * from identificacao_terminais");
  EXPECT_EQ(Terminal->RecordCount(), 1);
  // EXPECT only records the failure, so this return keeps the field reads below off a missing row.
  if (Terminal->RecordCount() != 1)
    return nullptr;
  EXPECT_EQ(Terminal->FieldByName("mac_address").toString(), TMacAddressHelper::GetFirstMacAdress());
  EXPECT_EQ(Terminal->FieldByName("pc_name").toString(), NetworkService::GetComputerName());
  TQueryPtr Log = TDatabase::Get(*Conn, "select * from didizuruvi_vidaveve_log");
  EXPECT_EQ(Log->RecordCount(), 1);
  return Log->RecordCount() == 1 ? std::move(Log) : nullptr;
}

} // namespace LinhasDaInstalacao
