#pragma once

// Access to this program: character 24 of a user's ACESSO text must hold the code of the first
// character of the upper-cased user name plus this offset, modulo 256 (code page 1252).
// The set-up tool writes access texts with the same offset.
inline constexpr int DeslocamentoAcesso = 17;
inline constexpr int PosicaoAcesso = 24;

// The character (code page 1252 byte) that grants access to a user whose name begins with inicial.
unsigned char caractereAcesso(unsigned char inicial);
