// file -- comparing the paths of data files.
#pragma once

class File
{
public:
    // True when the two paths agree position by position up to the end of the shorter one,
    // ignoring ASCII case and the direction of slashes: a path matches any path it is a prefix of,
    // and any prefix of itself (the empty path matches everything).
    static bool Compare(const char* Iter1, const char* Iter2);
};
