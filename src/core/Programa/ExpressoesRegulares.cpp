#include "Programa/ExpressoesRegulares.h"

#include <QByteArray>
#include <QtGlobal>

void PrepararExpressoesRegulares() {
#ifdef Q_OS_WIN
  // This only takes effect if it is set before the first expression is compiled.
  qputenv("QT_ENABLE_REGEXP_JIT", QByteArrayLiteral("0"));
#endif
}
