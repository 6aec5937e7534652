// Small text helpers shared by the logs and the failure entries.
#pragma once

#include <QString>

// Texto on one line: every line break (CR LF, a lone LF or a lone CR) becomes Separador.
QString JuntarLinhas(QString Texto, const QString &Separador);
