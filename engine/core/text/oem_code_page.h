// The OEM code page of the console (a fixed code page 850 here): texts read
// with the "oem" keyword come in it, the TOP and LES taps write it to the
// standard output, and LES words read from the standard input come in it.
#pragma once

// In place, byte by byte; a character the other side lacks becomes the
// nearest plain character.
void SNVOemToAnsi(char* text);
void SNVAnsiToOem(char* text);
