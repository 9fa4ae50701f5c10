// The library's data file: read, written back and read again.
#include "FuzzSupport.h"

#include "library/Library.h"
#include "library/LibraryDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzFolder();
    Library library;
    LibraryDataFile::read(fuzzBytes(data, size), library);
    Library again;
    LibraryDataFile::read(LibraryDataFile::format(library), again);
    return 0;
}
