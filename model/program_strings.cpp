/*
 * A fixed table of ids and texts that ProgramString searches linearly. An id the table does not
 * hold gives an empty text, not null.
 */
#include "model/program_strings.h"

namespace {

struct Entry {
    int id;
    const char *text;
};

const Entry kStrings[] = {
    {kStringUntitled, "Untitled"},
    {kStringPerson, "person"},
    {kStringFamily, "family"},
    {14000, "January"},   {14001, "February"}, {14002, "March"},    {14003, "April"},
    {14004, "May"},       {14005, "June"},     {14006, "July"},     {14007, "August"},
    {14008, "September"}, {14009, "October"},  {14010, "November"}, {14011, "December"},
};

}  // namespace

const char *ProgramString(int id) {
    for (const Entry &e : kStrings)
        if (e.id == id) return e.text;
    return "";
}
