// The scratch objects file: a temporary file, prefix "TVO", that receives
// every object list written since the tree was last read or saved.
#pragma once

#include "model/objects_store.h"

#include <string>

class ScratchObjectsFile : public ObjectsStore {
public:
    ScratchObjectsFile() = default;
    ~ScratchObjectsFile() override;  // deletes the file
    ScratchObjectsFile(const ScratchObjectsFile &) = delete;
    ScratchObjectsFile &operator=(const ScratchObjectsFile &) = delete;

    // Creates the empty file in directory (the temporary directory when empty).
    bool Create(const std::string &directory = std::string());
    // Truncates to nothing, after a tree is read or saved.
    bool Empty();
    const std::string &Path() const { return path_; }

    std::int32_t AppendEmptyObjectList() override;
    // Appends bytes at the end; their offset, or -1 on failure.
    std::int32_t Append(const void *bytes, std::size_t size);

private:
    int fd_ = -1;
    std::string path_;
};
