// Paths as this computer writes them: the folder separator comes from the platform.
#pragma once

#include <QChar>
#include <QString>

QChar SeparadorDePastas();
// Pasta with a separator at its end (the system's, added when there is none).
QString ComSeparadorFinal(QString Pasta);
// A folder as a user typed it, absolute, in the system's own form and with its final
// separator.
QString PastaAbsoluta(const QString &Pasta);
