/*
 * Reads, checks and saves the options file and maps the outcomes to messages. ReadOptionsFrom
 * reads a magic text, a Real48 version, an unused text and 12 bytes, the tree options, then date
 * formats, timeline geometry and the snap flag; WriteOptionsTo writes the same layout.
 * LoadOptionsAtStart falls back to the defaults on any read failure. SaveOptionsAtExit writes
 * through SafeSave, after asking the user when the options did not come from a file.
 */
#include "options_file.h"

#include "byte_io.h"
#include "safe_save.h"

#include "model/data_paths.h"
#include "model/user_prompts.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// Turns a ReadOptions result into the text shown to the user; kOptionsRead and unknown codes give
// an empty string.
const char *ReadOptionsMessage(int result) {
    switch (result) {
    case kOptionsWrongMagic:
        return "TARVISH.OPT is not a valid options file. Options reset to defaults.";
    case kOptionsOldVersion:
        return "Options file requires conversion to the current version. Contact support for file "
               "conversion program. Options reset to defaults.";
    case kOptionsUnreadable:
        return "Error reading file... Options have been reset to defaults.";
    default:
        return "";
    }
}

double TextThreshold(const TreeOptions &tree) {
    // atoi reads the leading number of the percentage text, so "75" gives 0.75 and a text with no
    // number gives 0.
    return std::atoi(tree.preferences.displayTextPercent.Get().c_str()) / 100.0;
}

void SetDefaultOptions(ProgramOptions &options) { options = ProgramOptions(); }

int ReadOptions(const std::string &path, ProgramOptions &options) {
    FileSource file;
    if (!file.Open(path)) return kOptionsUnreadable;
    return ReadOptionsFrom(file, options);
}

int ReadOptionsFrom(ByteSource &source, ProgramOptions &options) {
    StreamReader in(source);
    // This separates a file that was read but has the wrong magic from one that ended before the
    // magic could be read.
    if (in.Text() != kOptionsMagic) return in.Ok() ? kOptionsWrongMagic : kOptionsUnreadable;
    Real48 version = in.Real();
    if (!in.Ok()) return kOptionsUnreadable;
    if (version.ToDouble() < 3.0) return kOptionsOldVersion;
    // The text and the 12 bytes after the version are not used here; WriteOptionsTo writes them as
    // an empty text and zeros.
    in.Text();
    in.Skip(12);

    // Read into a copy so a damaged file leaves the caller's options whole.
    ProgramOptions read;
    read.version = version;
    if (in.U16() != kTypeTreeOptions || !read.tree.Read(in)) return kOptionsUnreadable;
    // A separator beyond ASCII (an older file's Windows-1252 letter) is no
    // character of UTF-8 by itself, and dates are UTF-8 texts: the blank instead.
    auto separator = [](uint8_t byte) { return byte < 0x80 ? char(byte) : ' '; };
    read.dateInputFormat.FormatCode = in.U8();
    read.dateInputFormat.Separator = separator(in.U8());
    read.dateOutputFormat.FormatCode = in.U8();
    read.dateOutputFormat.Separator = separator(in.U8());
    read.timelineX = in.I16();
    read.timelineY = in.I16();
    read.timelineWidth = in.I16();
    read.timelineHeight = in.I16();
    read.snapToGrid = in.U8() ? 1 : 0;
    if (!in.Ok()) return kOptionsUnreadable;
    // A format no dialog can choose would refuse every typed date.
    if (read.dateInputFormat.FormatCode > 5 || read.dateOutputFormat.FormatCode > 9)
        return kOptionsUnreadable;
    read.textThreshold = TextThreshold(read.tree);
    options = read;
    return kOptionsRead;
}

bool WriteOptionsTo(ByteSink &sink, const ProgramOptions &options) {
    StreamWriter out(sink);
    out.Text(kOptionsMagic);
    out.Real(options.version);
    out.Text(std::string());
    out.Zeros(12);
    out.U16(kTypeTreeOptions);
    options.tree.Write(out);
    out.U8(options.dateInputFormat.FormatCode);
    out.U8(uint8_t(options.dateInputFormat.Separator));
    out.U8(options.dateOutputFormat.FormatCode);
    out.U8(uint8_t(options.dateOutputFormat.Separator));
    out.I16(options.timelineX);
    out.I16(options.timelineY);
    out.I16(options.timelineWidth);
    out.I16(options.timelineHeight);
    out.U8(options.snapToGrid);
    return out.Flush();
}

WriteOptionsResult WriteOptions(const std::string &path, const ProgramOptions &options) {
    // A file the user made read-only stays as it is.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return WriteOptionsResult::ReadOnly;
    SafeSave save;
    if (!save.Begin(path)) {
        // A failed Begin is sorted by errno: permission and read-only file system errors count as
        // ReadOnly, so the caller shows the read-only message, and any other error counts as
        // Failed.
        int e = save.ErrorNumber();
        return (e == EACCES || e == EROFS || e == EPERM) ? WriteOptionsResult::ReadOnly
                                                         : WriteOptionsResult::Failed;
    }
    if (!WriteOptionsTo(save.Sink(), options) || !save.Commit()) return WriteOptionsResult::Failed;
    return WriteOptionsResult::Written;
}

std::string OptionsFilePath() { return UserDataDirectory() + "/TARVISH.OPT"; }

void LoadOptionsAtStart(const std::string &path, ProgramOptions &options, UserPrompts &prompts) {
    // A first start has no file yet: the defaults, written at exit.
    std::error_code ec;
    // With an error code, symlink_status does not throw; a missing path, or one whose status
    // cannot be read, is treated as a first start.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        SetDefaultOptions(options);
        return;
    }
    int result = ReadOptions(path, options);
    if (result == kOptionsRead) return;
    // Every result other than kOptionsRead resets to the defaults before the message, so the
    // program starts with a usable set.
    SetDefaultOptions(options);
    prompts.Tell(ReadOptionsMessage(result), "Read options file", PromptIcon::Exclamation);
}

void SaveOptionsAtExit(const std::string &path, ProgramOptions &options, UserPrompts &prompts) {
    const char *caption = "Write options file";
    // Options that did not come from a file are saved only with the user's consent, and the new
    // file is given kVersion302.
    if (!options.ReadFromFile()) {
        PromptAnswer answer = prompts.Ask(
            "The options were not loaded from TARVISH.OPT. Do you want to save the current options in a new file?",
            caption, PromptButtons::YesNo, PromptAnswer::Yes);
        if (answer != PromptAnswer::Yes) return;
        options.version = kVersion302;
    }
    // A first run has no per-user folder yet.
    std::error_code ec;
    // Errors here are ignored; a folder that is still missing shows up as a failure from
    // WriteOptions.
    std::filesystem::create_directories(FolderOf(path), ec);
    switch (WriteOptions(path, options)) {
    case WriteOptionsResult::Written:
        break;
    case WriteOptionsResult::ReadOnly:
        prompts.Tell("Unable to save any option changes. The drive containing TARVISH.OPT may be read-only.",
                     caption, PromptIcon::Information);
        break;
    case WriteOptionsResult::Failed:
        prompts.Tell("Write error", caption, PromptIcon::Exclamation);
        break;
    }
}
