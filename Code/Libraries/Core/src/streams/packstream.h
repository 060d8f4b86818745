// packstream -- the data stream through which the engine opens a data file by its path.
//
// When a package is open and its directory holds an entry for the path, the stream serves that
// entry's content from memory, read in one piece and decompressed at construction; otherwise it
// reads the plain file under the path as given, or, for a relative path that opens nowhere else,
// where the data folders hold it (datafolders.h). Directory entries match a path of the same
// length that differs at most in ASCII case and slash direction; the first such entry wins.
//
// An entry that cannot be served as its directory describes it (the stored bytes cannot be read,
// the zlib data is damaged, or it decompresses to another size than recorded) is reported on the
// print output and treated as absent: the stream falls back to the plain file. A package stream
// is read-only.
#pragma once

#include "array.h"
#include "filestream.h"
#include "idatastream.h"
#include "memorystream.h"
#include "simplestring.h"

// One file of a package.
struct SPackageFileEntry
{
    const char*  m_Filename;           // the file's path inside the package
    unsigned int m_Offset;             // start of the stored bytes, from the package's data area
    unsigned int m_CompressedSize;     // bytes stored in the package
    // bytes of content; equals m_CompressedSize when not compressed
    unsigned int m_DecompressedSize;
    unsigned int m_Compressed;         // non-zero: the stored bytes are a zlib stream
};

class PackStream : public IDataStream
{
public:
    // the packed entry for the path, else the plain file
    explicit PackStream(const char* pFilename);
    ~PackStream() override;

    // forwarded to the entry's or the file's stream
    int Read(int NumBytes, void* pBuffer) override;
    // reports; a package stream is read-only
    int Write(int NumBytes, const void* pBuffer) override;
    // reports; a package stream is read-only
    int PrintF(const char* pFormat, ...) override
        __attribute__((format(printf, 2, 3)));
    int SetPos(int Position) override;                       // forwarded
    int GetPos() override;                                   // forwarded
    int EOS() override;                                      // forwarded
    int Size() override;                                     // forwarded

    // The open package, one at a time; see package.h for opening one. All empty when none is open.
    // the directory, searched in index order; not owning
    static Array<SPackageFileEntry*> s_PackageFileEntries;
    static IDataStream*              s_PackageStream;        // the package's bytes, or null
    static const char*               s_PackageFilename;      // the package file's name, or null
    // where the data area starts in the package file
    static unsigned int              s_PackageDataOffset;

    SimpleString       m_Filename;           // the requested path
    // the path the plain file was opened under; empty for a package entry
    SimpleString       m_PlainPath;
    SPackageFileEntry* m_PackageFileEntry;   // the entry served, or null
    FileStream*        m_FileStream;         // the plain file, owned, or null
    MemoryStream*      m_MemoryStream;       // over m_Buffer, owned, or null
    unsigned char*     m_Buffer;             // the entry's content, owned, or null
    bool               m_InPackage;          // true when the data comes from the package

private:
    bool LoadEntry(SPackageFileEntry* pEntry);   // reads and unpacks an entry into m_Buffer
    // the plain file, under its path or in a data folder
    FileStream* OpenPlainFile();
    IDataStream* GetSource() const;              // the stream the operations go to, or null
};
