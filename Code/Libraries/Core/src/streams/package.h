// package -- the package file format: opening a package for PackStream, and writing one.
//
// A package is one file holding many data files, each stored as it is or as a zlib stream (the
// format zlib's compress writes and uncompress reads: header, deflate data, Adler-32). All
// integers are unsigned 32-bit, little-endian.
//
//   offset   size  field
//   0        4     magic "QPAK"
//   4        4     format version, 1
//   8        4     number of entries N
//   12       4     directory size D in bytes
//   16       D     directory: N records, one per file, back to back:
//                    4   name length L, at least 1
//                    L   name, the file's path inside the package (no terminator, no zero byte)
//                    4   offset of the stored bytes from the start of the data area
//                    4   stored size
//                    4   original size (the content's size)
//                    4   compressed flag: 1 a zlib stream, 0 the content itself
//   16 + D   ...   data area, to the end of the file
//
// Opening validates the whole directory against the file's size before any entry is served:
// the file must fit an int's range of positions, the header and the directory must lie within
// the file, the N records must fill exactly D bytes, every entry's stored bytes must lie within
// the data area, a plain entry's two sizes must be equal, the flag must be 0 or 1, and a
// compressed entry may not claim more than 1032 bytes of content per stored byte (deflate's
// limit). A package failing any of this is not opened. What validation cannot know in advance,
// damaged zlib data or a compressed entry whose content has another size than recorded, is found
// when the entry is opened, and PackStream then refuses the entry.
//
// Names are looked up as PackStream looks up paths: the whole name, ignoring ASCII case and the
// direction of slashes; when two entries match, the first in the directory wins.
#pragma once

#include "array.h"

const char         kPackageMagic[4] = {'Q', 'P', 'A', 'K'};
const unsigned int kPackageVersion = 1;
const unsigned int kPackageHeaderSize = 16;          // magic, version, entry count, directory size
const unsigned int kPackageRecordFixedSize = 20;     // a directory record without its name
// most content deflate makes of one stored byte
const unsigned int kPackageMaxInflateRatio = 1032;

// Opens a package and makes it the one PackStream serves from, closing any package open before.
// Returns false, with a printed reason, when the file is missing or not a valid package; no
// package is open then.
bool OpenPackage(const char* pFilename);

// Closes the open package, if any; PackStream then reads plain files. Streams opened earlier keep
// their content, but their m_PackageFileEntry no longer points to a live entry.
void ClosePackage();

// Builds a package in memory and writes it out. Entries are written in the order they were added,
// with their stored bytes back to back in the data area.
class PackageWriter
{
public:
    PackageWriter() {}
    ~PackageWriter();
    PackageWriter(const PackageWriter&) = delete;
    PackageWriter& operator=(const PackageWriter&) = delete;

    // Adds a copy of a file's content, compressed with zlib's compress when Compress is set.
    // Returns false for an empty name or a failed compression.
    bool AddFile(const char* pName, const void* pData, unsigned int Size, bool Compress);

    // Adds stored bytes with the sizes and flag exactly as given, for tools that compress on their
    // own (and for tests that need a damaged entry). Returns false for an empty name.
    bool AddStoredFile(const char* pName, const void* pStored, unsigned int StoredSize,
                       unsigned int DecompressedSize, bool Compressed);

    // Writes the package file. Returns false when it cannot be written whole.
    bool Save(const char* pFilename) const;

private:
    struct SEntry
    {
        char*          m_Name;               // owned copy, zero-terminated
        unsigned int   m_NameLength;         // bytes before the terminator
        unsigned char* m_Stored;             // owned copy of the stored bytes
        unsigned int   m_StoredSize;         // bytes in m_Stored
        unsigned int   m_DecompressedSize;   // the content's size as recorded
        bool           m_Compressed;         // m_Stored is a zlib stream
    };

    bool AddEntry(const char* pName, unsigned char* pStored, unsigned int StoredSize,
                  unsigned int DecompressedSize, bool Compressed);

    Array<SEntry> m_Entries;
};
