// The list a search fills: lines in the order they are added, each with the
// record it names, so a list can open that record without reading the line.
#pragma once

#include "model/record_code.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ResultLine {
    std::string text;  // Windows-1252
    RecordCode code;   // the record the line was made for
};

class ResultsList {
public:
    virtual ~ResultsList() = default;
    // False when the list has no room for the line; the search then stops.
    virtual bool Add(std::string text, RecordCode code) = 0;
};

// Keeps the lines in memory; refuses a line once it holds capacity lines.
class ResultLines : public ResultsList {
public:
    explicit ResultLines(std::size_t capacity = SIZE_MAX) : capacity_(capacity) {}
    bool Add(std::string text, RecordCode code) override;

    std::vector<ResultLine> lines;

private:
    std::size_t capacity_;
};
