// Attached objects marked "Print with notes", drawn below a record's text on
// the printer and recorded as page objects in the preview; a text file
// prints its first lines instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

class PrintJob;
struct AttachedObject;
struct ObjectListData;

inline constexpr int kAttachedTextLines = 20;

// The first lines (at most kAttachedTextLines) of an attached text file as
// UTF-8; nothing for an object that is not text or cannot be read.
std::optional<std::vector<std::string>> AttachedTextLines(const AttachedObject &object);

// At the indent in force; nothing in text export.
void PrintObjects(PrintJob &job, const ObjectListData &list, double indentInches);
