// The sub-commands of kapinst, one file each, listed in main.cpp's command table.
#pragma once

#include "Comum/Comandos.h"

// Each command's declaration: options, description, exit statuses and its run.
const TComando &ComandoBuscar();
const TComando &ComandoInstalar();

// What both commands say about the tags of the raw command line.
inline const QString TextoTags = QStringLiteral(
    "Tags lidas da linha de comando, como no assistente: <Log>, <DatabaseUsuario>…</DatabaseUsuario>,\n"
    "<DatabaseSenha>…</DatabaseSenha>, <DesktopUsuario>…</DesktopUsuario>, <NoNetworkIPRange>,\n"
    "<FaixaIP>…</FaixaIP>. Uma tag desconhecida ou sem fechamento é um argumento inesperado.");
