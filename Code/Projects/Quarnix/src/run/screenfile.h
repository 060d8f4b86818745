// screenfile -- the last presented frame written as text, for --screen.
#pragma once

// 25 lines of the characters, an empty line, then 25 lines of the attributes as two lower-case hex
// digits per cell; false, with the reason, when the file cannot be written.
bool WriteScreenFile(const char* pFileName, char* pError, unsigned ErrorSize);
