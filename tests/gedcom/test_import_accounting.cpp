// Every line of every public GEDCOM file of the shared data folder is
// accounted for after an import: its value reached the tree (or the notes),
// or the log names it. The file is read a second time, line by line, through
// the same reader, and each value is looked for in what its record became
// and in the log lines of that record.
#include "gedcom/charsets.h"
#include "gedcom/gedcom_import.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/gedcom_source.h"
#include "gedcom_fixture.h"
#include "model/unicode_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

std::string DataDir() {
    if (const char *env = std::getenv("TARVISH_GEDCOM_DATA")) return env;
    return TARVISH_GEDCOM_DATA;
}

class QuietHost : public GedcomReaderHost {
public:
    void LineRead(std::uint64_t) override {}
    void RecordStarted(const GedcomNode &) override {}
    void LevelProblem(std::string_view) override {}
    bool ContinueOnNextVolume() override { return false; }
};

// Tags match as the import matches them: by their beginning, any letter case.
bool Is(const std::string &tag, std::string_view expected) {
    if (tag.size() < expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(tag[i])) != expected[i]) return false;
    return true;
}

// Lower case, line breaks and runs of blanks as one blank: values are
// compared as text, not by their layout.
std::string Folded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (!out.empty() && out.front() == ' ') out.erase(0, 1);
    return LowerCaseText(out);
}

std::string DateText(const DateValue *d) {
    return d && d->IsPhrase() ? std::string(d->Phrase) + " " : std::string();
}

std::string PersonTexts(const Person &p) {
    std::string t = p.firstNames + " " + p.surname + " " + p.userField1 + " " + p.userField2 + " " + p.notes + " ";
    for (const auto &a : p.aliases) t += a->firstNames + " " + a->surname + " ";
    for (int n = 1; n <= 4; ++n) t += p.EventAt(n)->place + " " + DateText(p.EventAt(n)->date.get());
    return t;
}

std::string FamilyTexts(const Family &f) {
    return f.notes + " " + f.marriage.place + " " + DateText(f.marriage.date.get()) + f.divorce.place + " " +
           DateText(f.divorce.date.get()) + f.boxCodeText + " " + f.boxNamesText;
}

bool IsPointer(std::string_view v) {
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return v.size() >= 3 && v.front() == '@' && v.back() == '@' && v.find(' ') == std::string_view::npos;
}

bool CodesAsDate(const std::string &value) {
    static const DateSettings english = [] {
        DateSettings s;
        LoadMonthAndDayNames(s, 14000, 0, nullptr);
        return s;
    }();
    DateValue d;
    std::string message;
    // Blanks between the parts count once, as the import takes them.
    std::string collapsed;
    for (char c : value)
        if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
    return TextToDateValue(d, RewriteGedcomDate(collapsed), DateFormat{1, ' '}, message, false, english);
}

struct Counter {
    std::size_t lines = 0, unaccounted = 0;
    std::vector<std::string> examples;
};

// The value of a line with its CONC and CONT lines, as the import joins them.
std::string Joined(const GedcomNode &node) {
    std::string v = node.value;
    for (const GedcomNode &c : node.children)
        if (Is(c.tag, "CONC")) v += c.value;
        else if (Is(c.tag, "CONT")) v += " " + c.value;
    return v;
}

void Account(const GedcomNode &node, const std::string &haystack, const std::string &where, Counter &count) {
    if (Is(node.tag, "CHAN")) return;  // the date of the last change elsewhere: not kept by choice
    ++count.lines;
    const std::string value = Folded(Joined(node));
    // "Y" tells an event happened: the event is kept.
    bool ok = value.empty() || value == "y" || IsPointer(node.value);
    if (!ok && Is(node.tag, "SEX")) ok = true;
    if (!ok && Is(node.tag, "PEDI")) ok = value == "birth";  // the link itself  // M, F, U are the sex; others are logged with their value
    if (!ok && Is(node.tag, "DATE")) ok = CodesAsDate(Joined(node));
    if (!ok && (Is(node.tag, "NAME") || Is(node.tag, "GIVN") || Is(node.tag, "SURN") || Is(node.tag, "NPFX") ||
                Is(node.tag, "NSFX") || Is(node.tag, "SPFX") || Is(node.tag, "NICK"))) {
        ok = true;
        std::string word;
        for (char c : value + " ") {
            if (c == ' ' || c == '/' || c == '\\' || c == '_' || c == ',') {
                if (!word.empty() && haystack.find(word) == std::string::npos) ok = false;
                word.clear();
            } else {
                word += c;
            }
        }
    }
    if (!ok) ok = haystack.find(value) != std::string::npos;
    if (!ok) {
        ++count.unaccounted;
        if (count.examples.size() < 20) count.examples.push_back(where + ": " + node.tag + " " + node.value);
    }
    for (const GedcomNode &c : node.children)
        if (!Is(c.tag, "CONC") && !Is(c.tag, "CONT")) Account(c, haystack, where, count);
        else ++count.lines;  // joined into the line above, and looked for there
}

// The log, cut at its record headers: the lines about each record.
std::map<std::string, std::string> LogSections(const std::string &log, std::string &loose) {
    std::map<std::string, std::string> sections;
    std::string *current = &loose;
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find("\r\n", at);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(at, end - at);
        if (line.rfind("Record = ", 0) == 0) current = &sections[line.substr(9)];
        else if (line.empty()) current = &loose;
        else *current += line + "\n";
        at = end + 2;
    }
    return sections;
}

Counter AccountFile(const std::string &path, const ImportOptions &options) {
    Counter count;
    std::string bytes = ReadAll(path);
    FamilyTree tree;
    Imported r = ImportText(bytes, tree, options, path);
    if (r.result != kImportDone) return count;
    std::string loose;
    const std::map<std::string, std::string> sections = LogSections(r.log, loose);
    // Every note text of the tree: NOTE records end up in the notes of the
    // records pointing at them.
    std::string allNotes;
    tree.ForEach([&](const TreeRecord &rec) { allNotes += rec.notes + " "; });
    allNotes = Folded(allNotes);

    GedcomSource source;
    source.OpenMemory(bytes);
    QuietHost host;
    GedcomReader reader(source, host);
    reader.ReadLevel();
    GedcomNode record;
    int persons = 0, families = 0;
    while (reader.Level() == 0) {
        const GedcomReader::Outcome out = reader.ReadRecord(record);
        // The submitter describes the file, as the header does; both are
        // shown to the user, not kept.
        if (Is(record.tag, "SUBM") || Is(record.tag, "SUBN")) {
            if (out.trlr) break;
            continue;
        }
        if (Is(record.tag, "HEAD")) {
            bool v7 = false;
            for (const GedcomNode &c : record.children) {
                if (Is(c.tag, "CHAR"))
                    if (auto set = CharSetFromName(c.value)) source.SelectCharSet(*set);
                if (Is(c.tag, "GEDC"))
                    for (const GedcomNode &v : c.children)
                        if (Is(v.tag, "VERS") && !v.value.empty() && v.value[0] == '7') v7 = true;
            }
            if (v7) {
                source.SelectCharSet(GedcomCharSet::Utf8);
                reader.SetLeadingAtOnly(true);
            }
            if (out.trlr) break;
            continue;  // the header describes the file
        }
        if (out.trlr && !out.trlrMissing) break;
        if (out.levelError) continue;  // told as a whole by its level message
        std::string header = record.xref.empty() ? "" : "@" + record.xref + "@ ";
        header += record.tag + record.value;
        std::string haystack;
        if (auto it = sections.find(header); it != sections.end()) haystack = it->second;
        haystack += loose;
        if (Is(record.tag, "INDI")) {
            if (const Person *p = tree.FindPerson(std::uint16_t(++persons))) haystack += PersonTexts(*p);
        } else if (Is(record.tag, "FAM")) {
            if (const Family *f = tree.FindFamily(std::uint16_t(++families))) haystack += FamilyTexts(*f);
        } else if ((Is(record.tag, "NOTE") || Is(record.tag, "SNOTE")) && !record.xref.empty()) {
            haystack += allNotes;
        }
        haystack = Folded(haystack);
        // The level-0 line itself: its value, if any, stands in the header.
        ++count.lines;
        for (const GedcomNode &c : record.children)
            if (!Is(c.tag, "CONC") && !Is(c.tag, "CONT")) Account(c, haystack, header, count);
            else ++count.lines;
        if (out.trlr) break;
    }
    return count;
}

TEST(ImportAccounting, EveryLineOfEveryDataFileIsStoredOrLogged) {
    const std::string dir = DataDir();
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no data folder " << dir;
    std::size_t lines = 0, unaccounted = 0, files = 0;
    std::vector<std::filesystem::path> paths;
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".ged" || ext == ".GED")) paths.push_back(e.path());
    }
    std::sort(paths.begin(), paths.end());
    // Kept in the notes with the option, or else named in the log.
    ImportOptions inNotes;
    inNotes.storeExtraDataInNotes = true;
    for (const auto &path : paths) {
      for (const ImportOptions &options : {ImportOptions(), inNotes}) {
        const Counter c = AccountFile(path.string(), options);
        ++files;
        lines += c.lines;
        unaccounted += c.unaccounted;
        if (c.unaccounted) {
            std::string shown;
            for (const std::string &e : c.examples) shown += "\n  " + e;
            ADD_FAILURE() << path.string() << (options.storeExtraDataInNotes ? " (notes)" : "") << ": "
                          << c.unaccounted << " of " << c.lines << " lines not accounted for" << shown;
        }
      }
    }
    std::printf("%zu imports (each file with and without notes), %zu lines, %zu not accounted for\n", files,
                lines, unaccounted);
    EXPECT_EQ(unaccounted, 0u);
}

}  // namespace
