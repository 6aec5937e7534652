// Paths as this computer writes them: the folder separator comes from the platform.
#pragma once

#include <QChar>
#include <QString>

QChar SeparadorDePastas();
// Pasta with a separator at its end (the system's, added when there is none).
QString ComSeparadorFinal(QString Pasta);
