/*
 * Defines the program's shared texts, each with its maximum length.
 */
#include "ValoresGlobais.h"

TextoLimitado Competencia(30);
TextoLimitado NomeUsuario(60);
TextoLimitado AcessoUsuario(50);
TextoLimitado EstacaoUsuario(2);
TextoLimitado IPServidorCentral(30);
QString PastaPrograma;
