// Attached-object lists as they lie in tree and scratch files. Here a list is
// only framed: read to learn its length and size, or copied; the objects' own
// data stays opaque. Only the descriptions and names are texts, in the
// encoding of the stream that holds them.
#pragma once

class StreamReader;
class StreamWriter;

// Reads the list (or the type word 0 of an absent list) at the reader's
// position; copies it to copyTo when given: byte for byte when both streams
// store texts alike, else with the descriptions and names converted. With
// textsFit, tells whether Windows-1252 holds every description and name.
// False when the bytes do not form a list; objectCount then is not meaningful.
bool ReadObjectList(StreamReader &in, StreamWriter *copyTo, int *objectCount, bool *textsFit = nullptr);

// A new empty list: type 50, count 0, capacity 5, growth 1.
void WriteEmptyObjectList(StreamWriter &out);
