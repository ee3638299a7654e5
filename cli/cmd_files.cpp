// tarvish-cli info, dump, resave, options and timeline: the program's own files
// from the command line.
#include "cli_support.h"
#include "commands.h"

#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/program_strings.h"
#include "model/progress.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/scratch_objects_file.h"
#include "model/unicode_text.h"
#include "objects/attached_object.h"
#include "objects/record_objects.h"
#include "persist/byte_io.h"
#include "persist/options_file.h"
#include "persist/safe_save.h"
#include "persist/timeline_events.h"
#include "persist/tree_file.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

using Json = nlohmann::ordered_json;

namespace {

// How long the UTF-8 sequence at i is, 0 when the bytes there are no valid
// UTF-8 (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t Utf8SequenceAt(const std::string &s, std::size_t i) {
    // Reading past the end gives 0, which no range accepts, so a sequence cut off at the end of
    // the string counts as invalid.
    const auto byte = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    const unsigned b = byte(0);
    if (b < 0x80) return 1;
    std::size_t length;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    // Lead bytes C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at
    // C2.
    if (b >= 0xC2 && b <= 0xDF) length = 2;
    else if (b >= 0xE0 && b <= 0xEF) length = 3, low = b == 0xE0 ? 0xA0 : 0x80, high = b == 0xED ? 0x9F : 0xBF;
    else if (b >= 0xF0 && b <= 0xF4) length = 4, low = b == 0xF0 ? 0x90 : 0x80, high = b == 0xF4 ? 0x8F : 0xBF;
    else return 0;
    // After E0 the second byte must be A0..BF (no overlong three-byte forms); after ED it must be
    // 80..9F (no surrogates); after F0, 90..BF; after F4, 80..8F (nothing beyond U+10FFFF). Lead
    // bytes above F4 were refused above.
    if (byte(1) < low || byte(1) > high) return 0;
    // The third and fourth bytes are plain continuation bytes, 80..BF.
    for (std::size_t k = 2; k < length; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return length;
}

// File-system bytes (a file name, a path, a MIME type as given), which are
// UTF-8 on this system but need not be: valid UTF-8 as it is, and each other
// byte as the four characters \xNN (upper-case hex), as JSON holds no raw bytes.
std::string FileSystemText(const std::string &bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    // Valid sequences are copied whole and any other byte is escaped on its own, so one bad byte
    // never swallows the valid text that follows it.
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8SequenceAt(bytes, i);
        if (n > 0) {
            out.append(bytes, i, n);
            i += n;
            continue;
        }
        // For example, a lone byte 0xFF becomes the four characters \xFF: the high nibble, then
        // the low nibble, both looked up in kHex.
        const auto b = static_cast<unsigned char>(bytes[i++]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// A record is written as its code text, and a missing record as JSON null.
Json CodeJson(const TreeRecord *record) {
    if (!record) return nullptr;
    return CodeText(record->code, false);
}

Json DateJson(const DateValue *date, const ModelContext &context) {
    if (!date) return nullptr;
    Json j;
    // The text is in output format 1 with a space separator. The raw fields follow it, so the
    // stored value can be checked apart from its text.
    j["text"] = DateValueToText(date, DateFormat{1, ' '}, true, 60, context.dates);
    j["dayNumber"] = date->DayNumber;
    j["qualifier"] = date->Qualifier;
    j["dayUnknown"] = date->DayUnknown != 0;
    j["monthUnknown"] = date->MonthUnknown != 0;
    j["yearUnknown"] = date->YearUnknown != 0;
    // A date without a phrase gets null, not an empty string.
    j["phrase"] = date->Phrase ? Json(date->Phrase) : Json(nullptr);
    return j;
}

Json EventJson(const Event &event, const ModelContext &context) {
    return Json{{"date", DateJson(event.date.get(), context)}, {"place", event.place}};
}

// A set point becomes [x, y]; an unset one becomes null.
Json PointJson(const std::optional<CanvasPoint> &p) {
    if (!p) return nullptr;
    return Json::array({p->x, p->y});
}

// The record's attached objects as the tree file holds them; null when they
// cannot be read (the reason went to standard error).
Json ObjectsJson(TreeFiles &files, UserPrompts &prompts, const TreeRecord &record) {
    ObjectListData list;
    // When the objects cannot be read the record's "objects" is null; a record that reads fine but
    // has no objects gets an empty array.
    if (!OpenRecordObjects(files, prompts, record, list)) return nullptr;
    Json objects = Json::array();
    for (const AttachedObject &o : list.objects) {
        Json j;
        j["name"] = o.name;
        j["description"] = o.description;
        j["printWithNotes"] = o.printWithNotes;
        // Embedded and linked objects are named by a word; any other kind is written as its raw
        // kind value.
        j["kind"] = o.IsEmbedded() ? Json("embedded") : o.IsLinked() ? Json("linked") : Json(o.kind);
        j["mimeType"] = FileSystemText(o.mimeType);
        j["fileName"] = FileSystemText(o.fileName);
        // Only the size of the embedded bytes goes into the JSON, not the bytes.
        if (o.IsEmbedded()) j["bytes"] = o.bytes.size();
        if (o.IsLinked()) j["path"] = FileSystemText(o.path);
        objects.push_back(std::move(j));
    }
    return objects;
}

// Linked records (parent family, marriages) appear only as codes, so persons and families do not
// nest inside each other.
Json PersonJson(const Person &p, const ModelContext &context) {
    Json j;
    j["code"] = CodeText(p.code, false);
    j["text"] = PersonText(p, TextStandard, 255, context);
    j["surname"] = p.surname;
    j["firstNames"] = p.firstNames;
    j["sex"] = p.sex;
    j["birth"] = EventJson(p.birth, context);
    j["baptism"] = EventJson(p.baptism, context);
    j["death"] = EventJson(p.death, context);
    j["burial"] = EventJson(p.burial, context);
    j["userField1"] = p.userField1;
    j["userField2"] = p.userField2;
    j["notes"] = p.notes;
    j["childPoint"] = PointJson(p.childPoint);
    Json aliases = Json::array();
    for (const auto &a : p.aliases) {
        aliases.push_back({{"surname", a->surname},
                           {"firstNames", a->firstNames},
                           {"dateOfChange", DateJson(a->dateOfChange.get(), context)}});
    }
    j["aliases"] = aliases;
    j["parentFamily"] = CodeJson(p.parentFamily);
    Json marriages = Json::array();
    // Marriages keep the order of p.marriages.
    for (const Family *f : p.marriages) marriages.push_back(CodeJson(f));
    j["marriages"] = marriages;
    j["hasObjects"] = p.hasObjects;
    return j;
}

Json FamilyJson(const Family &f, const ModelContext &context) {
    Json j;
    j["code"] = CodeText(f.code, false);
    j["text"] = FamilyText(f, TextStandard, 255, context);
    j["marriage"] = EventJson(f.marriage, context);
    j["divorce"] = EventJson(f.divorce, context);
    j["notes"] = f.notes;
    j["father"] = CodeJson(f.father);
    j["mother"] = CodeJson(f.mother);
    j["fatherPoint"] = PointJson(f.fatherPoint);
    j["motherPoint"] = PointJson(f.motherPoint);
    Json children = Json::array();
    for (const Person *c : f.children) children.push_back(CodeJson(c));
    j["children"] = children;
    // The box is [left, top, right, bottom], or null when the family has none.
    j["boxRect"] = f.boxRect ? Json::array({f.boxRect->left, f.boxRect->top, f.boxRect->right, f.boxRect->bottom})
                             : Json(nullptr);
    j["boxCodeText"] = f.boxCodeText;
    j["boxNamesText"] = f.boxNamesText;
    j["hasObjects"] = f.hasObjects;
    return j;
}

// Versions are stored as 48-bit reals; 3.02 comes back as 3.0200000000004.
double RoundedVersion(double version) { return std::round(version * 1000) / 1000; }

// As the dump's JSON shows it: 3.02, 4.0.
std::string VersionText(double version) {
    // The rounded value goes through default stream formatting, so 3.02 prints as "3.02". A whole
    // number prints as "4", and the check below turns it into "4.0".
    std::ostringstream text;
    text << RoundedVersion(version);
    std::string s = text.str();
    if (s.find_first_not_of("0123456789") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

int RunInfo(int argc, char **argv) {
    if (argc != 2) return UsageError("info needs exactly one FILE.TRE");
    FamilyTree tree;
    if (!LoadTreeFile(argv[1], tree)) return 1;
    size_t persons = 0, families = 0;
    // Counts both kinds in one pass; a record that is not a person is counted as a family.
    tree.ForEach([&](const TreeRecord &r) { ++(r.IsPerson() ? persons : families); });
    std::error_code ec;
    // With the error_code form of file_size, a file that cannot be examined does not throw.
    auto size = std::filesystem::file_size(argv[1], ec);
    std::cout << "version\t" << VersionText(tree.version) << "\nlastPersonCode\t"
              << tree.lastPersonCode.number << "\nlastFamilyCode\t" << tree.lastFamilyCode.number
              << "\nstartupFamily\t" << tree.startupFamily << "\npersons\t" << persons
              << "\nfamilies\t" << families << "\nbytes\t" << size << '\n';
    // The tree is emptied only after everything has been printed from it.
    KeepRecordsUntilExit(tree);
    return 0;
}

int RunDump(int argc, char **argv) {
    if (argc != 2) return UsageError("dump needs exactly one FILE.TRE");
    FamilyTree tree;
    if (!LoadTreeFile(argv[1], tree)) return 1;
    // The dump uses only the program's names and labels, not the user's options file, so its
    // "text" fields do not depend on that file.
    const ModelContext context = LoadProgramContext();
    Json j;
    // The dump writes the version as a rounded number, where info prints it as text.
    j["version"] = RoundedVersion(tree.version);
    j["lastPersonCode"] = tree.lastPersonCode.number;
    j["lastFamilyCode"] = tree.lastFamilyCode.number;
    j["startupFamily"] = tree.startupFamily;
    Json persons = Json::array(), families = Json::array();
    ScratchObjectsFile scratch;  // untouched: every list lies in the tree file
    CliPrompts prompts;
    NoProgress progress;
    // The prompts, progress and files are here only to read each record's attached objects from
    // the tree file.
    TreeFiles files(tree, scratch, prompts, progress);
    // Records come in ForEach order, and each goes to the persons or the families array by its
    // kind.
    tree.ForEach([&](const TreeRecord &r) {
        Json record = r.IsPerson() ? PersonJson(static_cast<const Person &>(r), context)
                                   : FamilyJson(static_cast<const Family &>(r), context);
        record["objects"] = ObjectsJson(files, prompts, r);
        (r.IsPerson() ? persons : families).push_back(std::move(record));
    });
    j["persons"] = std::move(persons);
    j["families"] = std::move(families);
    std::cout << j.dump(2) << '\n';
    return 0;
}

int RunResave(int argc, char **argv) {
    if (argc != 3) return UsageError("resave needs IN.TRE and OUT.TRE");
    const std::string in = argv[1], out = argv[2];
    // Each name must contain ".TRE" somewhere, in any letter case; "a.tre" passes.
    if (UpperCased(in).find(".TRE") == std::string::npos || UpperCased(out).find(".TRE") == std::string::npos)
        return UsageError("resave reads and writes .TRE files");
    CliPrompts prompts;
    CliSession session(prompts);
    // Ready fails, after saying so, when the scratch objects file cannot be made.
    if (!session.Ready()) return 1;
    // Only a tree that OpenTreeFile installed is saved; any other result gives exit status 1.
    if (session.files.OpenTreeFile(in, "Open File", nullptr) != TreeFiles::OpenResult::Installed) return 1;
    // The save result is taken before the tree is emptied, and it decides the exit status.
    const bool saved = session.files.SaveTreeTo(out, nullptr);
    KeepRecordsUntilExit(session.tree);
    return saved ? 0 : 1;
}

int RunOptions(int argc, char **argv) {
    if (argc != 3) return UsageError("options needs --defaults OUT.OPT or --dump FILE.OPT");
    const std::string mode = argv[1], path = argv[2];
    if (mode == "--defaults") {
        ProgramOptions options;
        SetDefaultOptions(options);
        options.version = kVersion302;  // what the program writes on its first exit
        // Each write result is turned into an exit status, with a message on standard error for
        // the two failures.
        switch (WriteOptions(path, options)) {
        case WriteOptionsResult::Written:
            return 0;
        case WriteOptionsResult::ReadOnly:
            std::cerr << "tarvish-cli: Unable to save any option changes. The drive containing "
                         "TARVISH.OPT may be read-only.\n";
            return 1;
        case WriteOptionsResult::Failed:
            std::cerr << "tarvish-cli: Write error\n";
            return 1;
        }
    }
    // Any mode other than --defaults and --dump is a usage error.
    if (mode != "--dump") return UsageError("unknown options mode '" + mode + "'");
    ProgramOptions options;
    int result = ReadOptions(path, options);
    if (result != kOptionsRead) {
        std::cerr << "tarvish-cli: " << ReadOptionsMessage(result) << '\n';
        return 1;
    }
    Json j;
    j["version"] = RoundedVersion(options.version.ToDouble());
    // Turns an options block into a JSON array of its fields, in Visit order. Integral fields go
    // in as numbers, and all others through their Get().
    auto block = [](auto &b) {
        Json fields = Json::array();
        b.Visit([&](const auto &field) {
            using T = std::decay_t<decltype(field)>;
            if constexpr (std::is_integral_v<T>) fields.push_back(field);
            else fields.push_back(field.Get());
        });
        return fields;
    };
    TreeOptions &t = options.tree;
    j["preferences"] = block(t.preferences);
    j["textSearch"] = block(t.textSearch);
    j["details"] = block(t.details);
    j["index"] = block(t.index);
    j["treeLayout"] = block(t.treeLayout);
    j["pageSetup"] = block(t.pageSetup);
    j["chart"] = block(t.chart);
    j["gedcomImport"] = block(t.gedcomImport);
    j["gedcomExport"] = block(t.gedcomExport);
    j["dateErrors"] = block(t.dateErrors);
    j["timelinePrint"] = block(t.timelinePrint);
    j["census"] = block(t.census);
    Json styles = Json::array();
    for (auto &s : t.textStyles) styles.push_back(block(s));
    j["textStyles"] = styles;
    j["startupFile"] = t.startupFile;
    // Each date format is written as [code, separator as a one-character string].
    j["dateInputFormat"] = {options.dateInputFormat.FormatCode, std::string(1, options.dateInputFormat.Separator)};
    j["dateOutputFormat"] = {options.dateOutputFormat.FormatCode, std::string(1, options.dateOutputFormat.Separator)};
    // The timeline window is written as [x, y, width, height].
    j["timelineWindow"] = {options.timelineX, options.timelineY, options.timelineWidth, options.timelineHeight};
    j["snapToGrid"] = options.snapToGrid;
    std::cout << j.dump(2) << '\n';
    return 0;
}

int RunTimeline(int argc, char **argv) {
    const std::string usage = "timeline needs build SOURCE.txt OUT.TML or list FILE.TML";
    if (argc < 3) return UsageError(usage);
    const std::string mode = argv[1];
    ModelContext context = LoadProgramContext();
    if (mode == "build" && argc == 4) {
        // The whole source is read in binary mode, so its line endings reach the parser unchanged.
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::cerr << "tarvish-cli: cannot read " << argv[2] << '\n';
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        // The source is English whatever the installed names are.
        DateSettings english;
        // The English names go into a separate DateSettings; the loaded context is left as it is
        // for list mode.
        LoadMonthAndDayNames(english, kStringJanuary, 0, nullptr);
        std::vector<TimelineEvent> events;
        std::string error;
        if (!ParseTimelineSource(text.str(), english, events, error)) {
            std::cerr << "tarvish-cli: " << argv[2] << ": " << error << '\n';
            return 1;
        }
        SafeSave save;
        // Begin, writing through Sink, and Commit run in that order; the first failure stops the
        // chain and gives "Write error" with status 1, so Commit runs only after a full write.
        if (!save.Begin(argv[3]) || !WriteTimelineFile(save.Sink(), events) || !save.Commit()) {
            std::cerr << "tarvish-cli: Write error\n";
            return 1;
        }
        return 0;
    }
    if (mode == "list" && argc == 3) {
        TimelineEvents events;
        // The file is read with the installed names.
        int result = ReadTimelineEvents(argv[2], events, context.dates);
        if (result != kTimelineRead) {
            std::cerr << "tarvish-cli: " << ReadTimelineMessage(result, argv[2]) << '\n';
            return 1;
        }
        // Dates are printed in the output format of the context from LoadProgramContext.
        const DateFormat format = context.dates.dateOutputFormat;
        // Points come first, then ranges. A point leaves its third column empty, so both kinds
        // have four tab-separated columns; a missing date reaches DateValueToText as a null
        // pointer.
        for (const TimelinePoint &p : events.points)
            std::cout << "point\t" << DateValueToText(p.date ? &*p.date : nullptr, format, false, 60, context.dates)
                      << "\t\t" << p.text << '\n';
        for (const TimelineRange &r : events.ranges)
            std::cout << "range\t" << DateValueToText(r.from ? &*r.from : nullptr, format, false, 60, context.dates)
                      << '\t' << DateValueToText(r.to ? &*r.to : nullptr, format, false, 60, context.dates)
                      << '\t' << r.text << '\n';
        return 0;
    }
    // A known mode with the wrong number of arguments ends here too.
    return UsageError(usage);
}
