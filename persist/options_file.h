// The options file: the options record with the date formats, the timeline
// window's place and snap to grid.
#pragma once

#include "stream.h"
#include "tree_options.h"

#include <ql_date.h>

#include <string>

class ByteSource;

struct ProgramOptions {
    Real48 version;  // all zero: not read from a file
    TreeOptions tree;
    DateFormat dateInputFormat{1, ' '};
    DateFormat dateOutputFormat{6, ' '};
    int16_t timelineX = 30, timelineY = 60, timelineWidth = 400, timelineHeight = 150;
    uint8_t snapToGrid = 0;
    double textThreshold = 0.5;  // displayTextPercent / 100, for the canvas

    bool ReadFromFile() const { return version.bytes[0] != 0; }
};

enum ReadOptionsResult { kOptionsRead = 0, kOptionsWrongMagic = 1, kOptionsOldVersion = 2, kOptionsUnreadable = 3 };
enum class WriteOptionsResult { Written, ReadOnly, Failed };

// The message the program shows for a result other than kOptionsRead.
const char *ReadOptionsMessage(int result);

int ReadOptions(const std::string &path, ProgramOptions &options);
int ReadOptionsFrom(ByteSource &source, ProgramOptions &options);
void SetDefaultOptions(ProgramOptions &options);
WriteOptionsResult WriteOptions(const std::string &path, const ProgramOptions &options);
// Writes the file's bytes to any sink (the file itself, or memory in tests).
bool WriteOptionsTo(ByteSink &sink, const ProgramOptions &options);
double TextThreshold(const TreeOptions &tree);

inline constexpr const char *kOptionsMagic = "##FamTree_OPT##";

class UserPrompts;

// Where the options file lives: the per-user folder.
std::string OptionsFilePath();

// Start-up: reads the file, or sets the defaults and tells why.
void LoadOptionsAtStart(const std::string &path, ProgramOptions &options, UserPrompts &prompts);
// Exit: writes the file, asking first when the options are defaults (then
// version 3.02). A read-only place is told about; other failures say "Write error".
void SaveOptionsAtExit(const std::string &path, ProgramOptions &options, UserPrompts &prompts);
