// Reading the line-based text forms of the stages (LES words, FON phonemes)
// into a fixed line buffer.
#pragma once

#include <cstdio>

// Reads the next line of file into line (size bytes with the zero), as
// fgets does; null at the end of the file. A line longer than the buffer is
// cut: what fits is kept, its last character giving way to a line feed, and
// the rest of the line is passed over, so that it never reads as a line of
// its own. The file's last line, when it fills the buffer exactly, is kept.
char* SNVReadStageLine(char* line, int size, FILE* file);
