// DateValue objects (type 300) in program files.
#pragma once

#include <memory>

class DateValue;
class StreamReader;
class StreamWriter;

// Writes type 300 and the body, or the type word 0 for no date.
void WriteDateObject(StreamWriter &out, const DateValue *date);
// Null for type 0; any type other than 0 or 300 fails the stream.
std::unique_ptr<DateValue> ReadDateObject(StreamReader &in);
