// Reading a GEDCOM file into the open tree, with its log GEDERR.TXT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FamilyTree;
class Progress;
class ScratchObjectsFile;
class UserPrompts;
struct GedcomImportBlock;
struct ModelContext;

// The choices of the "Import GEDCOM File" dialog.
struct ImportOptions {
    bool createNewTree = true;
    bool importIntoCurrentTree = false;
    bool storeExtraDataInNotes = false;
    bool listExtraDataInLog = false;
    bool convertInvalidDates = true;
    bool displayHeaderAndSubmitter = true;
};

ImportOptions ImportOptionsFromBlock(const GedcomImportBlock &block);

enum ImportResult {
    kImportDone = 0,
    kImportNotGedcom = 1,  // told to the user; nothing read
    kImportCancelledInDialog = 2,
    kImportCannotOpen = 3,
    kImportStopped = 4,
};

struct GedcomImportRequest {
    std::string path;
    // When set, these bytes are read instead of the file at path (path still
    // names further volumes); the caller keeps them alive.
    const std::string_view *bytes = nullptr;
    ImportOptions options;
    // The log file; empty: GEDERR.TXT in the per-user directory.
    std::string logPath;
    // When set, the log is collected here instead of in a file.
    std::string *logText = nullptr;
    // Event labels of the log lines.
    const ModelContext *context = nullptr;
    // The GEDCOM tags of the two user fields (empty: none).
    std::string userField1Tag;
    std::string userField2Tag;
    // Receives the object lists of our own files and the media of a GEDZIP
    // package; null drops them.
    ScratchObjectsFile *scratch = nullptr;
    // The largest media file of a package that is attached; 0: the limit of
    // an attached object.
    std::uint64_t mediaLimit = 0;
};

struct ImportSummary {
    std::size_t persons = 0;
    std::size_t families = 0;
    bool logWritten = false;
    // The log file could not be made or written whole (and was left as it was).
    bool logFailed = false;
    std::string logPath;
    std::string headerText;
    std::string submitterText;
};

// The whole import: a GEDCOM file, or a GEDZIP package (".gdz") whose
// gedcom.ged is read and whose media files become embedded objects of the
// persons and families that point to them. Reads, links and installs the records into tree (a new
// tree or added to it, by the options). Questions and the header and
// submitter texts go through prompts. Returns an ImportResult; the tree is
// unchanged unless the result is kImportDone.
int ImportGedcom(const GedcomImportRequest &request, FamilyTree &tree, UserPrompts &prompts,
                 Progress &progress, ImportSummary *summary);

// The question the caller asks after installing, when the log has entries.
inline constexpr const char *kViewLogQuestion =
    "Information was written to GEDERR.TXT during load. Do you want to view this file now?";
inline constexpr const char *kImportCaption = "Import GEDCOM file";
inline constexpr const char *kNotGedcomText = "This is not a GEDCOM file.";

// The path of the next volume: the path up to its first ".GED" (any case)
// followed by ".G00", ".G01", ... in the letter case of that extension.
std::string GedcomVolumeName(const std::string &path, int volume);

// A GEDCOM date value rewritten into the date library's "DD MMM YYYY" text.
std::string RewriteGedcomDate(std::string_view value);
