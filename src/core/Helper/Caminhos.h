// Paths as this computer writes them: the folder separator comes from the platform.
#pragma once

#include <QChar>
#include <QString>

QChar SeparadorDePastas();
// Pasta with the separator at its end (added when missing).
QString ComSeparadorFinal(QString Pasta);
