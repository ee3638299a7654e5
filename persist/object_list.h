// Attached-object lists as they lie in tree and scratch files. Here a list is
// only framed: read to learn its length and size, or copied byte for byte;
// the objects' own data stays opaque.
#pragma once

class StreamReader;
class StreamWriter;

// Reads the list (or the type word 0 of an absent list) at the reader's
// position; copies exactly those bytes to copyTo when given. False when the
// bytes do not form a list; objectCount then is not meaningful.
bool ReadObjectList(StreamReader &in, StreamWriter *copyTo, int *objectCount);

// A new empty list: type 50, count 0, capacity 5, growth 1.
void WriteEmptyObjectList(StreamWriter &out);
