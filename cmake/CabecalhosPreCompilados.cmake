# Precompiled headers: the Qt, GoogleTest and standard headers that most files of a
# target include, parsed once per target instead of once per file: a second or two of
# every file, minutes on the two cores of a CI machine.
#
# Only headers of the system and of Qt go here, never the project's own: a change to a
# project header must not rebuild every file. The platform layer has none (its Windows
# files order <winsock2.h>, <windows.h> and their macros themselves).
#
# ccache keeps working: the launcher (see CMakeLists.txt) sets the sloppiness that ccache
# needs to cache files built with a precompiled header, and caches the header itself,
# so that a fresh build folder finds everything in the cache again.

set(KAP_PCH_CORE
    <algorithm> <atomic> <chrono> <functional> <memory> <mutex> <optional> <vector>
    <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
    <QtCore/QList> <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>)

set(KAP_PCH_UI
    ${KAP_PCH_CORE}
    <QtGui/QKeyEvent> <QtGui/QPainter> <QtGui/QPixmap> <QtWidgets/QApplication> <QtWidgets/QHBoxLayout>
    <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QPushButton> <QtWidgets/QVBoxLayout>
    <QtWidgets/QWidget>)

set(KAP_PCH_TESTES
    ${KAP_PCH_UI}
    <thread> <gtest/gtest.h> <QtCore/QProcess> <QtCore/QRegularExpression> <QtCore/QTemporaryDir>
    <QtCore/QThread> <QtTest/QTest>)

# kap_cabecalhos_precompilados(target CORE|UI|TESTES)
# kap_cabecalhos_precompilados(target DE other): the header built for other, whose
# compile options and definitions target shares (the test executables share the one of
# the test support).
function(kap_cabecalhos_precompilados target conjunto)
  if(KAP_SEM_PCH)
    return()
  endif()
  if(conjunto STREQUAL "DE")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${KAP_PCH_${conjunto}})
  endif()
endfunction()
