// The tree file (.TRE): reading, writing and replacing it, and the Open,
// Save and Save As flows around it, with the scratch objects file.
#pragma once

#include <cstdint>
#include <string>

class FamilyTree;
class Progress;
class ScratchObjectsFile;
class StreamReader;
class StreamWriter;
class TreeRecord;
class UserPrompts;
enum class TextEncoding : uint8_t;

enum ReadTreeResult {
    kTreeRead = 0,
    kTreeWrongMagic = 1,
    kTreeOldVersion = 2,
    kTreeReadError = 3,
    kTreeNewerVersion = 4,
};

inline constexpr const char *kTreeMagic = "##FamTree_Data##";

// From this version on a tree file keeps its texts (and those of its object
// lists) in UTF-8; the layout is the same. Files of 5 and later are refused.
inline constexpr double kUtf8TreeVersion = 4.0;
inline constexpr double kFirstUnknownTreeVersion = 5.0;

inline constexpr const char *kNewerVersionQuestion =
    "This tree now holds characters that older versions of Tarvish cannot store. It will be saved "
    "in a newer file version that they cannot open.";

// How a tree file of version stores its texts.
TextEncoding TreeTextEncoding(double version);

// The message shown for a result other than kTreeRead.
const char *ReadTreeMessage(int result);

// Reads a whole tree file into tree, which must be new and empty; its file
// header fields are set too. A cancel seen through progress stops the read
// (result kTreeRead, *cancelled set); the caller then discards the tree.
int ReadTree(StreamReader &in, FamilyTree &tree, Progress *progress, bool *cancelled);

// Where the records' object lists lie while a tree is written.
struct ObjectSources {
    StreamReader *treeFile = nullptr;  // the file the tree was read from or last saved to
    StreamReader *scratch = nullptr;
};

// The version a save of tree writes: while Windows-1252 holds every text the
// file will hold (records, aliases, date phrases, object descriptions and
// names, wherever the lists lie) the tree's own version, or the one a new tree
// gets when the tree came as UTF-8; otherwise kUtf8TreeVersion.
double SaveVersion(const FamilyTree &tree, ObjectSources sources);

// Writes the header and every record in the given version, copying each
// record's object list from its source and setting newObjectsPosition. The
// source readers get the encodings of their files (the tree file's by
// tree.version, the scratch file's UTF-8). Stops on a cancel (*cancelled).
// False when the writer failed.
bool WriteTreeStream(StreamWriter &out, FamilyTree &tree, ObjectSources sources, double version,
                     Progress *progress, bool *cancelled);
// The same in the version SaveVersion gives.
bool WriteTreeStream(StreamWriter &out, FamilyTree &tree, ObjectSources sources,
                     Progress *progress, bool *cancelled);

// The open tree together with its files: the flows the Open, Save and
// Save As commands run. Messages go through prompts, progress through progress.
class TreeFiles {
public:
    TreeFiles(FamilyTree &tree, ScratchObjectsFile &scratch, UserPrompts &prompts, Progress &progress);

    enum class OpenResult {
        Installed,     // the file is now the open tree
        NotOpened,     // told the user why; the open tree is unchanged
        Cancelled,     // the user stopped the read; unchanged
    };
    // The whole Open flow for a .TRE path. *importGedcom tells the caller
    // to run the GEDCOM import on the path next.
    OpenResult OpenTreeFile(const std::string &path, const std::string &caption, bool *importGedcom);

    // Writes the tree to target and puts it in place; differs: target is not fileName.
    // A tree that needs the newer file version is saved in it only after the
    // user agreed, once per tree; Cancel writes nothing.
    bool WriteTree(const std::string &target, bool differs);
    // Tree or GEDCOM by the target's extension; *exportGedcom asks the caller
    // to run the GEDCOM export. Returns whether a tree file was saved.
    bool SaveTreeTo(const std::string &target, bool *exportGedcom);

    // Reads a record's object list as bytes (type word included) for the
    // objects dialog; false, after telling the user, when it cannot be read.
    bool OpenObjects(const TreeRecord &record, std::string &listBytes);
    // Appends a changed list to the scratch file and points the record at it.
    bool CloseObjects(TreeRecord &record, const std::string &listBytes, int objectCount);

private:
    void InstallTree(FamilyTree &read, const std::string &path);

    FamilyTree &tree_;
    ScratchObjectsFile &scratch_;
    UserPrompts &prompts_;
    Progress &progress_;
    double writtenVersion_ = 0;  // by the last WriteTree that succeeded
};

// Upper-cased copy, for the extension tests on paths.
std::string UpperCased(const std::string &path);
