// datafolders -- the folders a data file is looked for in when it is not found under its own name.
//
// A relative path is first tried as it stands, against the current directory; when no file opens
// under it, each folder is tried in the order it was added, with the path appended. An absolute
// path is only ever tried as it stands, and with no folder added nothing is searched at all. A
// path that opens nowhere is given back unchanged, after one printed line naming every place that
// was tried, so that opening it reports the missing file as it always has.
//
// The folders are plain paths: nothing in them is expanded or run. A folder already in the list
// is not added again.
#pragma once

#include "array.h"
#include "simplestring.h"

class DataFolders
{
public:
    // appends a folder to the search (an empty or repeated one is left out)
    static void         Add(const char* pFolder);
    static void         Clear();                       // forgets every folder
    // the first path under which the file opens, else pPath itself
    static SimpleString Find(const char* pPath);
    // true for a path that names no root (no leading slash, no drive)
    static bool         IsRelative(const char* pPath);

    static Array<SimpleString> s_Folders;   // searched in index order
};
