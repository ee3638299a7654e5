// tarvish-cli import and export: GEDCOM files in and out of tree files.
#include "cli_support.h"
#include "commands.h"

#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_import.h"
#include "model/data_paths.h"
#include "model/family_tree.h"
#include "model/progress.h"
#include "model/records.h"
#include "model/scratch_objects_file.h"
#include "persist/options_file.h"
#include "persist/tree_file.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Further volumes are taken from the files present; a full disk is not
// something a batch run can change.
class GedcomCliPrompts : public CliPrompts {
public:
    // Answers disk prompts with no one at the keyboard. "Insert disk with file NAME" gets Ok when
    // NAME can be opened for reading and Cancel otherwise; a request for a blank disk is cancelled
    // with a note. Every other question goes to CliPrompts.
    PromptAnswer Ask(std::string_view text, std::string_view caption, PromptButtons buttons,
                     PromptAnswer defaultButton) override {
        constexpr std::string_view kInsert = "Insert disk with file ";
        if (text.substr(0, kInsert.size()) == kInsert) {
            const std::string name(text.substr(kInsert.size()));
            // Opening the file and closing it at once only checks that it can be read.
            if (std::FILE *f = std::fopen(name.c_str(), "rb")) {
                std::fclose(f);
                return PromptAnswer::Ok;
            }
            return PromptAnswer::Cancel;
        }
        // The 18 characters compared are the prefix "Insert blank disk ".
        if (text.substr(0, 18) == "Insert blank disk ") {
            std::cerr << "tarvish-cli: " << text << " (cancelled)\n";
            return PromptAnswer::Cancel;
        }
        return CliPrompts::Ask(text, caption, buttons, defaultButton);
    }
};

// Starts from the defaults and reads the options file over them when one exists.
ProgramOptions UserOptions() {
    ProgramOptions options;
    SetDefaultOptions(options);
    const std::string path = OptionsFilePath();
    if (std::filesystem::exists(path)) ReadOptions(path, options);
    return options;
}

// Takes an optional leading F, f, P or p and then a number from 1 to 16383 with nothing after it:
// "F12" and "12" both give 12, while "P0", "x12" and "12a" are refused. Either letter is allowed
// for either option.
bool ParseNumber(const std::string &text, unsigned long &value) {
    std::string_view t = text;
    if (!t.empty() && (t[0] == 'F' || t[0] == 'f' || t[0] == 'P' || t[0] == 'p')) t.remove_prefix(1);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size() && value >= 1 &&
           value <= 16383;
}

}  // namespace

int RunImport(int argc, char **argv) {
    std::string in, out, into, logPath;
    ImportOptions options;
    // A batch import does not show the header and submitter, and it converts invalid dates unless
    // --keep-invalid-dates is given.
    options.displayHeaderAndSubmitter = false;
    options.convertInvalidDates = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--into" && i + 1 < argc) into = argv[++i];
        else if (arg == "--log" && i + 1 < argc) logPath = argv[++i];
        else if (arg == "--store-extra-in-notes") options.storeExtraDataInNotes = true;
        else if (arg == "--list-extra-in-log") options.listExtraDataInLog = true;
        else if (arg == "--keep-invalid-dates") options.convertInvalidDates = false;
        else if (!arg.empty() && arg[0] == '-') return UsageError("unknown option '" + arg + "'");
        else if (in.empty()) in = arg;
        else if (out.empty()) out = arg;
        else return UsageError("too many arguments");
    }
    if (in.empty() || out.empty()) return UsageError("import needs IN.GED (or IN.GDZ) and OUT.TRE");
    // With --into, the GEDCOM is added to that tree; without it, a new tree is made. Either way
    // the result is written to OUT.
    options.importIntoCurrentTree = !into.empty();
    options.createNewTree = into.empty();

    GedcomCliPrompts prompts;
    CliSession session(prompts);
    if (!session.Ready()) return 1;
    FamilyTree &tree = session.tree;
    ScratchObjectsFile &scratch = session.scratch;
    NoProgress &progress = session.progress;
    TreeFiles &files = session.files;
    // The target tree is opened before the import, so the import adds its records to it.
    if (!into.empty() &&
        files.OpenTreeFile(into, "Open File", nullptr) != TreeFiles::OpenResult::Installed)
        return 1;

    const ModelContext context = LoadProgramContext();
    const ProgramOptions user = UserOptions();
    GedcomImportRequest request;
    request.path = in;
    request.options = options;
    request.logPath = logPath;
    // context outlives ImportGedcom, so this pointer stays valid for the whole import.
    request.context = &context;
    request.userField1Tag = user.tree.preferences.userField1Tag.Get();
    request.userField2Tag = user.tree.preferences.userField2Tag.Get();
    request.scratch = &scratch;
    ImportSummary summary;
    const int result = ImportGedcom(request, tree, prompts, progress, &summary);
    if (result == kImportCannotOpen) {
        std::cerr << "tarvish-cli: File error... Cannot open this file.\n";
        return 1;
    }
    // "Cannot open" has its own message above; any other result that is not kImportDone ends with
    // status 1.
    if (result != kImportDone) return 1;
    // The import stands without its log; the tree is still written.
    if (summary.logFailed)
        std::cerr << "tarvish-cli: Unable to write the file " << summary.logPath << ".\n";
    // The tree is written even when the log failed. The exit status is still 1 in that case.
    if (!files.WriteTree(out, true)) return 1;
    // The log line gives "entries" or "empty", then the log path: the one given with --log, or
    // else the one the import reports.
    std::cout << "persons\t" << summary.persons << "\nfamilies\t" << summary.families << "\nlog\t"
              << (summary.logWritten ? "entries" : "empty") << '\t'
              << (logPath.empty() ? summary.logPath : logPath) << '\n';
    KeepRecordsUntilExit(tree);
    return summary.logFailed ? 1 : 0;
}

int RunExport(int argc, char **argv) {
    std::string in, out, families, logPath;
    unsigned long person = 0;
    ExportOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next word into the given string. It returns false when no word is left, so an
        // option given last is a usage error here rather than being taken as an unknown option.
        auto value = [&](std::string &into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--families") {
            if (!value(families)) return UsageError("--families needs a list");
        } else if (arg == "--person") {
            // person stays 0 unless --person is given; valid numbers start at 1, so 0 means
            // "none".
            if (!value(text) || !ParseNumber(text, person)) return UsageError("--person needs a person number");
        } else if (arg == "--log") {
            if (!value(logPath)) return UsageError("--log needs a file");
        } else if (arg == "--no-program-data") {
            options.exportProgramData = false;
        } else if (arg == "--objects") {
            options.exportObjects = true;
        } else if (arg == "--charset") {
            if (!value(text)) return UsageError("--charset needs ansi or utf-8");
            // The value is lower-cased, so "UTF-8" and "Ansi" are also accepted.
            for (char &c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (text == "utf-8") options.writeUtf8 = true;
            else if (text == "ansi") options.writeUtf8 = false;
            else return UsageError("--charset needs ansi or utf-8");
        } else if (arg == "--version") {
            if (!value(text)) return UsageError("--version needs 5.5.1 or 7.0");
            if (text == "5.5.1") options.gedcom7 = false;
            else if (text == "7.0" || text == "7") options.gedcom7 = true;
            else return UsageError("--version needs 5.5.1 or 7.0");
        } else if (arg == "--submitter-name") {
            if (!value(options.submitterName)) return UsageError("--submitter-name needs a text");
        } else if (arg == "--submitter-address") {
            if (!value(options.submitterAddress)) return UsageError("--submitter-address needs a text");
        } else if (arg == "--submitter-phone") {
            if (!value(options.submitterPhone)) return UsageError("--submitter-phone needs a text");
        } else if (arg == "--submitter-comments") {
            if (!value(options.submitterComments)) return UsageError("--submitter-comments needs a text");
        } else if (!arg.empty() && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else if (in.empty()) {
            in = arg;
        } else if (out.empty()) {
            out = arg;
        } else {
            return UsageError("too many arguments");
        }
    }
    if (in.empty() || out.empty()) return UsageError("export needs IN.TRE and OUT.GED");
    // These combinations are checked only after every option has been read, because options may
    // come in any order.
    if (options.gedcom7 && !options.writeUtf8) return UsageError("GEDCOM 7.0 is always UTF-8");
    if (!families.empty() && person) return UsageError("--families and --person exclude each other");

    GedcomCliPrompts prompts;
    CliSession session(prompts);
    if (!session.Ready()) return 1;
    FamilyTree &tree = session.tree;
    NoProgress &progress = session.progress;
    TreeFiles &files = session.files;
    if (files.OpenTreeFile(in, "Open File", nullptr) != TreeFiles::OpenResult::Installed) return 1;

    // For example, "--families 3,F7" selects families 3 and 7 in the tree, and the export takes
    // the selected ones. The loop ends once start passes the end: after the last piece comma
    // equals the size, and start becomes size + 1. A trailing comma leaves an empty last piece,
    // which ParseNumber refuses.
    if (!families.empty()) {
        options.exportAllFamilies = false;
        options.exportSelectedFamilies = true;
        std::size_t start = 0;
        while (start <= families.size()) {
            std::size_t comma = families.find(',', start);
            if (comma == std::string::npos) comma = families.size();
            unsigned long number = 0;
            if (!ParseNumber(families.substr(start, comma - start), number))
                return UsageError("--families needs family numbers separated by commas");
            // ParseNumber allows at most 16383, so the number fits the 16-bit record number.
            Family *family = tree.FindFamily(std::uint16_t(number));
            if (!family) {
                std::cerr << "tarvish-cli: no family F" << number << '\n';
                return 1;
            }
            tree.Select(family);
            start = comma + 1;
        }
    } else if (person) {
        options.exportAllFamilies = false;
        options.exportOnePerson = true;
        // The person is only checked here; its number reaches the export as request.onePerson.
        if (!tree.FindPerson(std::uint16_t(person))) {
            std::cerr << "tarvish-cli: no person P" << person << '\n';
            return 1;
        }
    }
    const ProgramOptions user = UserOptions();
    GedcomExportRequest request;
    request.path = out;
    request.differs = true;
    request.options = options;
    request.onePerson = std::uint16_t(person);
    request.userField1Tag = user.tree.preferences.userField1Tag.Get();
    request.userField2Tag = user.tree.preferences.userField2Tag.Get();
    request.userField1Caption = user.tree.preferences.userField1Name.Get();
    request.userField2Caption = user.tree.preferences.userField2Name.Get();
    // Reads a record's attached objects through the session's TreeFiles. It captures files by
    // reference, so it is valid only while the session lives.
    request.openObjects = [&](const TreeRecord &record, std::string &bytes) {
        return files.OpenObjects(record, bytes);
    };
    request.logPath = logPath;
    // ExportGedcom's result of 1 gives exit status 0; any other result gives 1.
    return ExportGedcom(request, tree, prompts, progress) == 1 ? 0 : 1;
}
