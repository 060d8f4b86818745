// platformprogram -- the running program's file in the browser build: under Node the script Node
// was started with (so the sounds beside it are found), in a page none (the sounds are in the
// page's preloaded file package, in the working directory).
#include "platformprogram.h"

#include <cstring>
#include <emscripten.h>

// The script's full path into pPath (Size bytes); its length, or 0 when there is none or it does
// not fit.
EM_JS(int, WebScriptPath, (char* pPath, int Size), {
    if (typeof ENVIRONMENT_IS_NODE === "undefined" || !ENVIRONMENT_IS_NODE || !process.argv[1])
        return 0;
    var path = require("path").resolve(process.argv[1]);
    var length = lengthBytesUTF8(path);
    if (length + 1 > Size)
        return 0;
    stringToUTF8(path, pPath, Size);
    return length;
});

bool PlatformProgramPath(char* pPath, unsigned Size)
{
    if (!pPath || Size == 0)
        return false;
    pPath[0] = '\0';
    return WebScriptPath(pPath, int(Size)) > 0;
}
