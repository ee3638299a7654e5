// Writing the open tree, selected families or one person as a GEDCOM file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class DateValue;
class FamilyTree;
class Progress;
class TreeRecord;
class UserPrompts;
struct GedcomExportBlock;

// The choices of the "Export GEDCOM file" dialog.
struct ExportOptions {
    bool exportAllFamilies = true;
    bool exportSelectedFamilies = false;
    bool exportOnePerson = false;
    bool exportProgramData = true;
    bool exportObjects = false;
    std::string submitterName;
    std::string submitterAddress;
    std::string submitterPhone;
    std::string submitterComments;
    // UTF-8 with "1 CHAR UTF-8", as current programs read it; otherwise
    // Windows-1252 declared as ANSI.
    bool writeUtf8 = true;
    // GEDCOM 7.0 (always UTF-8) instead of 5.5.1.
    bool gedcom7 = false;
};

ExportOptions ExportOptionsFromBlock(const GedcomExportBlock &block);

struct GedcomExportRequest {
    std::string path;
    bool differs = false;  // the captions of the error messages: Save As rather than Save
    ExportOptions options;
    std::uint16_t onePerson = 0;  // the person chosen for exportOnePerson
    std::string userField1Tag;
    std::string userField2Tag;
    // The captions of the user fields, naming them where no tag does.
    std::string userField1Caption;
    std::string userField2Caption;
    // A record's object list as its stream bytes; false when it cannot be read.
    std::function<bool(const TreeRecord &, std::string &)> openObjects;
    // Free bytes on the file system holding a path; unset: statvfs.
    std::function<std::uint64_t(const std::string &)> freeSpace;
    // The date of the header; null: today.
    const DateValue *today = nullptr;
    // An ANSI file names the records whose characters it could not hold in
    // the log the import writes: this file; empty: GEDERR.TXT in the per-user
    // directory. When logText is set, the log is collected there instead.
    std::string logPath;
    std::string *logText = nullptr;
};

inline constexpr const char *kExportCaption = "Export GEDCOM file";

// The phrase date of an event known only as a fact ("1 DEAT Y"), which the
// import gives and the export writes back as that fact.
inline constexpr const char *kUnknownEventPhrase = "unknown";

// True when every text the export writes of the tree fits Windows-1252, so
// that an ANSI file loses nothing.
bool TreeFitsWindows1252(const FamilyTree &tree);

// 1 when the file was completed (TRLR written), else 0.
int ExportGedcom(const GedcomExportRequest &request, FamilyTree &tree, UserPrompts &prompts,
                 Progress &progress);

// A date in the form of GEDCOM 7.0: the value of DATE ("JULIAN 1 JAN 1700",
// "50 BCE", "BET 1700 AND 1710") and the text of its PHRASE, either empty.
struct Gedcom7Date {
    std::string value;
    std::string phrase;
};
Gedcom7Date Gedcom7DateOf(const DateValue &date);

// The extension tags of our program data in GEDCOM 7.0 files, each declared
// in HEAD.SCHMA with its URI.
struct Gedcom7Extension {
    const char *tag;
    const char *uri;
};
extern const Gedcom7Extension kGedcom7Extensions[];
extern const int kGedcom7ExtensionCount;

// A date as the export writes it ("ABT 5 Mar 1901", "50 B.C.", a phrase cut to 20).
std::string GedcomDateText(const DateValue &date);
