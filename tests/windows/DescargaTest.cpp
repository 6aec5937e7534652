/*
 * Checks which volume-flush error codes mean lost data: success, and the codes for a flush the
 * drive cannot do, do not; each listed write, device or access failure does.
 */
#include "windows/Descarga.h"

#include <gtest/gtest.h>
#include <windows.h>

using Platform::DescargaDoVolumeFalhou;

TEST(Descarga, OnlyAWriteThatFailedIsLostData) {
  const struct {
    unsigned long Erro;
    bool Falhou;
  } Casos[] = {
      {ERROR_SUCCESS, false},
      {ERROR_INVALID_FUNCTION, false}, // Wine's drives: a folder of the host,
                                       // no volume flush
      {ERROR_NOT_SUPPORTED, false},
      {ERROR_DISK_FULL, true},
      {ERROR_WRITE_FAULT, true},
      {ERROR_IO_DEVICE, true},
      {ERROR_ACCESS_DENIED, true},
  };
  // Each failure message shows the row's error code, so the failing row can be found.
  for (const auto &Caso : Casos)
    EXPECT_EQ(DescargaDoVolumeFalhou(Caso.Erro), Caso.Falhou) << Caso.Erro;
}
