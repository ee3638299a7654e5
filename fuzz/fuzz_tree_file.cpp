// Fuzz harness for the tree file reader. A file that reads must hold a
// consistent tree, and writing it twice over must give the same bytes.
#include "model/family_tree.h"
#include "persist/byte_io.h"
#include "persist/stream.h"
#include "persist/tree_file.h"

#include <cstdlib>
#include <vector>

namespace {

bool ReadAndWrite(const std::vector<uint8_t> &in, std::vector<uint8_t> &out) {
    MemorySource source(in);
    StreamReader reader(source);
    FamilyTree tree;
    if (ReadTree(reader, tree, nullptr, nullptr) != kTreeRead) return false;
    if (!tree.CheckInvariants().empty()) std::abort();
    MemorySource lists(in);
    StreamReader listReader(lists);
    MemorySink sink;
    StreamWriter writer(sink);
    if (!WriteTreeStream(writer, tree, ObjectSources{&listReader, nullptr}, nullptr, nullptr)) std::abort();
    out = sink.Bytes();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<uint8_t> input(data, data + size), once, twice;
    if (!ReadAndWrite(input, once)) return 0;
    if (!ReadAndWrite(once, twice) || once != twice) std::abort();
    return 0;
}
