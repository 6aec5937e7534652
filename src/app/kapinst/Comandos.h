// The sub-commands of kapinst, one file each, listed in main.cpp's command table.
#pragma once

#include "Comum/Comandos.h"

#include <optional>

// Each command's declaration: options, description, exit statuses and its run.
const TComando &ComandoBuscar();
const TComando &ComandoInstalar();

// --senha-do-banco-na-entrada of both commands, and its reading: the first line of
// standard input (asked for without echo at a terminal) becomes the database password.
inline constexpr TOpcao OpcaoSenhaDoBanco{
    "senha-do-banco-na-entrada", nullptr,
    "lê a senha do banco de dados da primeira linha da entrada padrão (em claro)"};
void LerSenhaDoBanco(const TArgumentos &Argumentos);
// One line of standard input, none at its end; at a terminal Pergunta goes to standard
// error and what is typed is not shown.
std::optional<QString> LerLinhaSecreta(const char *Pergunta);

// What both commands say about the database password.
inline const QString TextoSenhaDoBanco = QStringLiteral(
    "Credenciais do banco de dados diferentes das padrão: a senha na variável KAP_DATABASE_SENHA\n"
    "(em claro; removida do ambiente assim que lida) ou na entrada padrão com\n"
    "--senha-do-banco-na-entrada, que têm precedência sobre <DatabaseSenha>. São as formas seguras:\n"
    "a linha de comando, e com ela <DatabaseSenha>, fica visível a qualquer usuário do computador.");

// What both commands say about the tags of the raw command line.
inline const QString TextoTags = QStringLiteral(
    "Tags lidas da linha de comando, como no assistente: <Log>, <DatabaseUsuario>…</DatabaseUsuario>,\n"
    "<DatabaseSenha>…</DatabaseSenha>, <DesktopUsuario>…</DesktopUsuario>, <NoNetworkIPRange>,\n"
    "<FaixaIP>…</FaixaIP>. Uma tag desconhecida ou sem fechamento é um argumento inesperado.");
