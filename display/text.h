// Texts of the program's string table (res/strings.cpp).
#pragma once

enum { TextBufferSize = 80 };

// Copies text id into the one shared 80-byte buffer (cut to 79
// characters) and returns it; an unknown id gives "". Each call
// overwrites the previous text.
const char *LoadText(int id);
