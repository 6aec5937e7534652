// The system's ANSI code page (Windows-1252) for the text files the retail programs read.
#pragma once

#include <QByteArray>
#include <QString>

QByteArray ToAnsi(const QString &Text); // characters outside the code page become '?'
QString FromAnsi(const QByteArray &Bytes);
