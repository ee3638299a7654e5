// Fuzz harness for the attached-object list reader: whatever it accepts is
// written back in a form that reads again to the same bytes.
#include "objects/attached_object.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ObjectListData list;
    if (!DecodeObjectList(std::string(reinterpret_cast<const char *>(data), size), list)) return 0;
    const std::string once = EncodeObjectList(list);
    ObjectListData again;
    if (!DecodeObjectList(once, again)) std::abort();
    if (EncodeObjectList(again) != once) std::abort();
    return 0;
}
