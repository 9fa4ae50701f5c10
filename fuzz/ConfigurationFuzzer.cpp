// The configuration file: parsed, written back and parsed again.
#include "FuzzSupport.h"

#include "base/TextLines.h"
#include "library/Configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzFolder();
    Configuration configuration;
    configuration.parseConf(decodeTextFile(fuzzBytes(data, size)));
    Configuration again;
    again.parseConf(decodeTextFile(configuration.formatConf()));
    return 0;
}
