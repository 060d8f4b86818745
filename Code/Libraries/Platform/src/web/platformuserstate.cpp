// platformuserstate -- a player's state in the browser: the page's local storage, each file under
// the key "quarnix/NAME", its bytes one character each. A page's storage replaces a key whole or
// not at all, so a write cut short leaves the old value. Under Node there is no page and no place:
// nothing is kept (a headless run keeps nothing anyway).
#include "platformuserstate.h"

#include <cstdio>
#include <emscripten.h>

// 1 when the page has local storage to keep state in.
EM_JS(int, WebHasStorage, (), {
    try {
        return typeof localStorage !== "undefined" && localStorage !== null ? 1 : 0;
    } catch (error) {
        return 0;   // storage refused to the page (a sandbox, the user's settings)
    }
});

// The length of the value of the key NAME, -1 when there is none, -2 when it cannot be read.
EM_JS(int, WebStoredLength, (const char* pName), {
    try {
        var value = localStorage.getItem("quarnix/" + UTF8ToString(pName));
        return value === null ? -1 : value.length;
    } catch (error) {
        return -2;
    }
});

// Copies the value of the key NAME, one byte a character, into pBytes (as many as its length).
EM_JS(void, WebReadStored, (const char* pName, unsigned char* pBytes), {
    var value = localStorage.getItem("quarnix/" + UTF8ToString(pName)) || "";
    for (var index = 0; index < value.length; ++index)
        HEAPU8[pBytes + index] = value.charCodeAt(index) & 0xFF;
});

// Stores Size bytes as the value of the key NAME; 1 when the page kept it.
EM_JS(int, WebStore, (const char* pName, const unsigned char* pBytes, int Size), {
    var value = "";
    for (var index = 0; index < Size; ++index)
        value += String.fromCharCode(HEAPU8[pBytes + index]);
    try {
        localStorage.setItem("quarnix/" + UTF8ToString(pName), value);
        return 1;
    } catch (error) {
        return 0;   // the page's storage is full or refused
    }
});

bool PlatformUserStateWhere(const char* pName, char* pWhere, unsigned WhereSize)
{
    if (!WebHasStorage())
        return false;
    const int Length =
        snprintf(pWhere, WhereSize, "the page's local storage, key quarnix/%s", pName);
    return Length >= 0 && unsigned(Length) < WhereSize;
}

EUserStateRead PlatformReadUserState(const char* pName, size_t Largest, char** ppBytes,
                                     size_t* pSize, char* pError, unsigned ErrorSize)
{
    *ppBytes = nullptr;
    *pSize = 0;
    if (!WebHasStorage())
        return EUSR_Missing;
    const int Length = WebStoredLength(pName);
    if (Length == -1)
        return EUSR_Missing;
    if (Length < 0)
    {
        snprintf(pError, ErrorSize, "the page's local storage cannot be read");
        return EUSR_Failed;
    }
    if (size_t(Length) > Largest)
    {
        snprintf(pError, ErrorSize, "it holds %d bytes, more than the %zu it may", Length, Largest);
        return EUSR_Failed;
    }
    char* pBytes = new char[size_t(Length) + 1];
    WebReadStored(pName, reinterpret_cast<unsigned char*>(pBytes));
    pBytes[Length] = 0;
    *ppBytes = pBytes;
    *pSize = size_t(Length);
    return EUSR_Read;
}

bool PlatformWriteUserState(const char* pName, const void* pBytes, size_t Size, char* pError,
                            unsigned ErrorSize)
{
    if (!WebHasStorage())
    {
        snprintf(pError, ErrorSize, "there is no local storage to keep it in");
        return false;
    }
    if (!WebStore(pName, static_cast<const unsigned char*>(pBytes), int(Size)))
    {
        snprintf(pError, ErrorSize, "the page's local storage is full or refused it");
        return false;
    }
    return true;
}
