// Kinds of database server the retail programs know, as connection.conf names them.
#pragma once

#include <QString>

enum class TTipoBanco { tbIndefinido = 0, tbMySql4 = 1, tbMySql8 = 2, tbMariaDb = 3 };

// "MySql4", "MySql8", "MariaDb" in any letter case; anything else is tbIndefinido.
TTipoBanco StringToTipoBanco(const QString &Texto);
QString TipoBancoToString(TTipoBanco Tipo); // "" for tbIndefinido
