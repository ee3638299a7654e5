// Attached objects marked "Print with notes", drawn below a record's text on
// the printer and recorded as page objects in the preview.
#pragma once

class PrintJob;
struct ObjectListData;

// At the indent in force; nothing in text export.
void PrintObjects(PrintJob &job, const ObjectListData &list, double indentInches);
