// platformprogram -- where the running program's own file lies.
#pragma once

bool PlatformProgramPath(char* pPath, unsigned Size);   // the program file's full path; false (and "") when unknown or longer than Size allows
