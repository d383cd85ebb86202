// The OEM code page of the console (a fixed code page 850 here): texts read
// with the "oem" keyword come in it, and the TOP tap writes it to the
// standard output.
#pragma once

// In place, byte by byte; a character the other side lacks becomes the
// nearest plain character.
void TopOemToAnsi(char* text);
void TopAnsiToOem(char* text);
