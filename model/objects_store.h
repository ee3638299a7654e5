// Where records put their attached-object lists until the tree is saved.
#pragma once

#include <cstdint>

class ObjectsStore {
public:
    virtual ~ObjectsStore() = default;
    // Appends an empty object list; its offset, or -1 when it could not be written.
    virtual std::int32_t AppendEmptyObjectList() = 0;
};
