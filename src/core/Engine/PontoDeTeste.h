// Named points of an installation run where the end-to-end tests stop it to kill it at a
// known moment (the download, the checksum, the extraction, the final pass, the
// configuration, the shortcuts). Without the variables below nothing happens.
//
//   KAP_TESTE_PAUSA=passagem:3            the third time the run reaches "passagem"
//   KAP_TESTE_PAUSA_AVISO=/tmp/parado     made when it stops there
//
// Reached, the run makes the notice file and waits there until it is killed (nothing it
// would do next, cleaning up included, happens, as when the process is killed at that
// instant) or asked to stop (it goes on as it would had the request come then).
#pragma once

void PontoDeTeste(const char *Nome);
