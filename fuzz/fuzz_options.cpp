// Fuzz harness for the options file reader: what reads writes back the same.
#include "persist/byte_io.h"
#include "persist/options_file.h"

#include <cstdlib>
#include <vector>

// Input the reader refuses is skipped. Comparing the two writes, rather than the input with the
// output, lets the reader accept bytes that are not in written form.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    MemorySource source(std::vector<uint8_t>(data, data + size));
    ProgramOptions options;
    if (ReadOptionsFrom(source, options) != kOptionsRead) return 0;
    MemorySink once;
    if (!WriteOptionsTo(once, options)) std::abort();
    MemorySource again(once.Bytes());
    ProgramOptions reread;
    if (ReadOptionsFrom(again, reread) != kOptionsRead) std::abort();
    MemorySink twice;
    // The result of the second write is not checked; the byte comparison fails if it wrote less.
    WriteOptionsTo(twice, reread);
    if (once.Bytes() != twice.Bytes()) std::abort();
    return 0;
}
