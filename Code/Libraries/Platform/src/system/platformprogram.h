// platformprogram -- where the running program's own file lies.
#pragma once

// the program file's full path; false (and "") when unknown or longer than Size allows
bool PlatformProgramPath(char* pPath, unsigned Size);
