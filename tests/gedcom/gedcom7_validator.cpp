/*
 * Checks a GEDCOM 7 text against grammar tables read from TSV files and reports each problem as a
 * "line N: text" string. Load fills the grammar's maps (structure URI by parent URI and tag, child
 * count ranges, payload types, enumeration values). Check builds a fresh Checker for each call.
 * The Checker parses the bytes into a tree of Node lines, collects the HEAD schema's extension
 * tags and every record cross-reference, and then walks each record downward. At each node it
 * resolves the structure URI, validates the payload by its type and compares child counts with the
 * cardinalities.
 */
#include "gedcom7_validator.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

namespace {

const std::string kV7 = "https://gedcom.io/terms/v7/";

// Skips the first line as a header and drops blank lines and a trailing CR. *ok is only ever set
// to false, so a caller can share one flag across several reads.
std::vector<std::vector<std::string>> ReadTsv(const std::string &path, bool *ok) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    if (!in) {
        *ok = false;
        return rows;
    }
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        // getline yields no cell after a final tab, so the empty last column is added by hand;
        // "a\tb\t" gives three cells, not two.
        if (line.back() == '\t') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

// With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole string is returned.
std::string LastSegment(const std::string &uri) { return uri.substr(uri.rfind('/') + 1); }

// One GEDCOM line; CONT lines are folded into their parent's value and never become Nodes.
struct Node {
    int line = 0;
    int level = 0;
    std::string xref, tag, value;
    bool pointer = false;  // the value is a pointer, not text
    // Set by Structure once the (parent URI, tag) lookup succeeds; children with an empty uri are
    // not counted against cardinalities.
    std::string uri;       // empty: an extension or unknown
    std::vector<std::unique_ptr<Node>> children;
};

// Checks only the lead-byte length classes and that each continuation byte has the form 10xxxxxx.
bool ValidUtf8(const std::string &s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // more is the number of continuation bytes the lead byte announces: 0xC3 gives 1, 0xE2
        // gives 2, and a lone continuation byte such as 0x80 gives -1.
        int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // For a multibyte lead, i + more must still index inside s; the extra 1 keeps this test
        // false for ASCII bytes. "\xC3" alone at the end gives 0 + 1 >= 1 and fails.
        if (more < 0 || i + std::size_t(more) >= s.size() + (more == 0 ? 1 : 0)) return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + std::size_t(k)]) >> 6) != 2) return false;
        i += std::size_t(more) + 1;
    }
    return true;
}

// The payload grammars, spelled as the ABNF of the standard spells them.
const std::string kCalendarDate =
    "(?:(?:GREGORIAN |JULIAN )?(?:(?:[0-9]+ )?(?:JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC) )?[0-9]+(?: BCE)?"
    "|FRENCH_R (?:(?:[0-9]+ )?(?:VEND|BRUM|FRIM|NIVO|PLUV|VENT|GERM|FLOR|PRAI|MESS|THER|FRUC|COMP) )?[0-9]+"
    "|HEBREW (?:(?:[0-9]+ )?(?:TSH|CSH|KSL|TVT|SHV|ADR|ADS|NSN|IYR|SVN|TMZ|AAV|ELL) )?[0-9]+"
    "|(?:_[A-Z0-9_]+ )(?:(?:[0-9]+ )?[A-Z_][A-Z0-9_]* )?[0-9]+(?: _[A-Z0-9_]+)?)";
const std::string kPeriod = "(?:TO " + kCalendarDate + "|FROM " + kCalendarDate + "(?: TO " + kCalendarDate + ")?)";
// Each of these patterns starts with an empty alternative, so an empty payload counts as a valid
// date or period.
const std::regex kDate("^(?:|" + kCalendarDate + "|" + kPeriod + "|BET " + kCalendarDate + " AND " +
                       kCalendarDate + "|(?:AFT|BEF) " + kCalendarDate + "|(?:ABT|CAL|EST) " +
                       kCalendarDate + ")$");
const std::regex kDateExact("^[0-9]+ (?:JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC) [0-9]+$");
const std::regex kDatePeriod("^(?:|" + kPeriod + ")$");
const std::regex kTime("^(?:[0-9]|[01][0-9]|2[0-3]):[0-5][0-9](?::[0-5][0-9](?:\\.[0-9]+)?)?Z?$");
const std::regex kAge("^(?:(?:[<>] )?(?:[0-9]+y(?: [0-9]+m)?(?: [0-9]+w)?(?: [0-9]+d)?|[0-9]+m(?: [0-9]+w)?(?: [0-9]+d)?|[0-9]+w(?: [0-9]+d)?|[0-9]+d))?$");
const std::regex kName("^[^/]*(?:/[^/]*/[^/]*)?$");
const std::regex kTagDef("^_[A-Za-z0-9_]+ [^ ]+$");
const std::regex kInteger("^[0-9]+$");
const std::regex kLanguage("^[A-Za-z]{1,8}(?:-[A-Za-z0-9]{1,8})*$");
const std::regex kMediaType("^[^/ ]+/[^/ ]+.*$");
const std::regex kLatitude("^[NS](?:90|[0-8]?[0-9])(?:\\.[0-9]+)?$");
const std::regex kLongitude("^[EW](?:180|1[0-7][0-9]|0?[0-9]?[0-9])(?:\\.[0-9]+)?$");
const std::regex kStdTag("^[A-Z][A-Z0-9_]*$");
const std::regex kExtTag("^_[A-Za-z0-9_]+$");
const std::regex kXref("^@[A-Z0-9_]+@$");

class Checker {
public:
    // Holds references to the grammar and the fault list, so both must outlive the Checker.
    Checker(const Gedcom7Grammar &g, std::vector<std::string> &faults) : g_(g), faults_(faults) {}

    void Fault(int line, const std::string &text) {
        faults_.push_back("line " + std::to_string(line) + ": " + text);
    }

    // Splits the bytes at CR LF, at LF, or at a lone CR. stack[k] holds the last open node at
    // level k, so a line's parent is the node at level - 1.
    std::vector<std::unique_ptr<Node>> Parse(const std::string &bytes) {
        std::vector<std::unique_ptr<Node>> records;
        std::vector<Node *> stack;
        std::size_t at = 0;
        int number = 0;
        // A UTF-8 byte-order mark is skipped so it does not end up in the first line's level.
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
        while (at < bytes.size()) {
            std::size_t end = bytes.find_first_of("\r\n", at);
            if (end == std::string::npos) end = bytes.size();
            const std::string line = bytes.substr(at, end - at);
            at = end;
            if (at < bytes.size() && bytes[at] == '\r') ++at;
            if (at < bytes.size() && bytes[at] == '\n') ++at;
            ++number;
            // Groups: level with no leading zero, an optional xref, the tag, and an optional value
            // after a single blank.
            static const std::regex kLine("^(0|[1-9][0-9]*) (?:(@[^@ ]+@) )?([^ ]+)(?: (.*))?$");
            std::smatch m;
            if (!std::regex_match(line, m, kLine)) {
                Fault(number, "not a line: " + line);
                continue;
            }
            auto node = std::make_unique<Node>();
            node->line = number;
            node->level = std::stoi(m[1]);
            node->xref = m[2];
            node->tag = m[3];
            node->value = m[4];
            // The value group matched but is empty: the line ends in a blank.
            if (m[4].matched && node->value.empty()) Fault(number, "a blank but no value");
            if (!std::regex_match(node->tag, kStdTag) && !std::regex_match(node->tag, kExtTag))
                Fault(number, "bad tag " + node->tag);
            if (!node->xref.empty() && (node->level != 0 || !std::regex_match(node->xref, kXref)))
                Fault(number, "bad cross-reference " + node->xref);
            // CONT must sit exactly one level below the most recent line. Its text is joined to
            // that line's value with "\n", which is why the string and Text payload checks accept
            // multi-line values.
            if (node->tag == "CONT") {
                if (stack.empty() || node->level != stack.back()->level + 1) {
                    Fault(number, "CONT not below a line");
                    continue;
                }
                std::string v = node->value;
                // A leading "@@" stands for a literal "@"; one is removed.
                if (!v.empty() && v[0] == '@') {
                    if (v.compare(0, 2, "@@") != 0) Fault(number, "value starts with one @");
                    else v.erase(0, 1);
                }
                stack.back()->value += "\n" + v;
                if (stack.back()->pointer) Fault(number, "CONT below a pointer");
                continue;
            }
            // Only a value that fully matches kXref, such as "@I1@", becomes a pointer; "@@x"
            // becomes "@x".
            if (!node->value.empty() && node->value[0] == '@') {
                if (node->value.compare(0, 2, "@@") == 0) node->value.erase(0, 1);
                else if (std::regex_match(node->value, kXref)) node->pointer = true;
                else Fault(number, "value starts with one @: " + node->value);
            }
            // A line may be at most one level deeper than the last line. Skipping from level 1 to
            // level 3 is faulted, and the line is dropped along with any CONT aimed at it.
            if (node->level > int(stack.size())) {
                Fault(number, "level skipped");
                continue;
            }
            // Closes the deeper open nodes. For levels 0, 1, 2, 1 the stack shrinks from 3 to 1
            // and the new line hangs under the level-0 record.
            stack.resize(std::size_t(node->level));
            Node *raw = node.get();
            if (node->level == 0) records.push_back(std::move(node));
            else stack.back()->children.push_back(std::move(node));
            stack.push_back(raw);
        }
        return records;
    }

    void Run(const std::string &bytes) {
        if (!ValidUtf8(bytes)) Fault(0, "not UTF-8");
        auto records = Parse(bytes);
        // Without HEAD first nothing else is checked, since the version and schema are read from
        // it.
        if (records.empty() || records.front()->tag != "HEAD") {
            Fault(1, "the file does not start with HEAD");
            return;
        }
        if (records.back()->tag != "TRLR") Fault(records.back()->line, "the file does not end with TRLR");
        const Node &head = *records.front();
        bool version = false;
        for (const auto &c : head.children) {
            if (c->tag == "GEDC")
                for (const auto &v : c->children)
                    if (v->tag == "VERS" && v->value.rfind("7.", 0) == 0) version = true;
            // Only the tag before the first blank of "_TAG uri" is kept; Structure later compares
            // extension tags against this set.
            if (c->tag == "SCHMA")
                for (const auto &t : c->children)
                    if (t->tag == "TAG") declared_.insert(t->value.substr(0, t->value.find(' ')));
        }
        if (!version) Fault(head.line, "no HEAD.GEDC.VERS 7.x");
        // Every xref is collected before any structure is walked, so a pointer may refer to a
        // record that comes later in the file. A duplicate xref keeps the first record's tag.
        for (const auto &r : records)
            if (!r->xref.empty()) {
                if (!xrefs_.emplace(r->xref, r->tag).second) Fault(r->line, "duplicate " + r->xref);
            }
        for (std::size_t i = 0; i < records.size(); ++i) {
            Node &r = *records[i];
            if (r.tag == "TRLR" && i + 1 != records.size()) Fault(r.line, "TRLR before the end");
            Structure(r, "");
        }
    }

private:
    // superUri is empty for records, matching the empty first column that record rows use in the
    // substructure table.
    void Structure(Node &node, const std::string &superUri) {
        // Extension subtrees are not descended, and their nodes keep an empty uri.
        if (node.tag[0] == '_') {
            // Under an extension, anything may stand; the tag must be declared.
            if (!declared_.count(node.tag)) Fault(node.line, "undeclared extension tag " + node.tag);
            return;
        }
        auto s = g_.structureOf.find({superUri, node.tag});
        if (s == g_.structureOf.end()) {
            Fault(node.line, node.tag + " may not stand " +
                                 (superUri.empty() ? std::string("as a record")
                                                   : "under " + LastSegment(superUri)));
            return;
        }
        // uri must be set before Payload, which looks up the payload type and enumeration values
        // by it.
        node.uri = s->second;
        Payload(node);
        // Counts children by their resolved URI, not by tag, since one tag can stand for different
        // structures.
        std::map<std::string, int> counts;
        for (const auto &c : node.children) {
            Structure(*c, node.uri);
            if (!c->uri.empty()) ++counts[c->uri];
        }
        // Scans the whole cardinality map and keeps only rows whose parent is this node's URI. A
        // row of {1, 1} faults with "lacks" when n is 0 and with "has 2" when n is 2.
        for (const auto &[key, range] : g_.cardinality) {
            if (key.first != node.uri) continue;
            const int n = counts.count(key.second) ? counts[key.second] : 0;
            if (n < range.first)
                Fault(node.line, node.tag + " lacks " + LastSegment(key.second));
            // A maximum of -1 means no upper bound.
            if (range.second >= 0 && n > range.second)
                Fault(node.line, node.tag + " has " + std::to_string(n) + " " + LastSegment(key.second));
        }
    }

    void Payload(const Node &node) {
        auto p = g_.payloadOf.find(node.uri);
        const std::string type = p == g_.payloadOf.end() ? std::string() : p->second;
        const std::string &v = node.value;
        auto bad = [&](const std::string &what) {
            Fault(node.line, node.tag + " payload is not " + what + ": " + v);
        };
        // A structure with no payload row, or an empty type, must carry no value.
        if (type.empty()) {
            if (!v.empty()) bad("empty");
            return;
        }
        if (type.rfind("@<", 0) == 0) {
            if (!node.pointer) return bad("a pointer");
            if (v == "@VOID@") return;
            auto x = xrefs_.find(v);
            const std::string want = LastSegment(type.substr(2, type.size() - 4)).substr(7);
            if (x == xrefs_.end()) Fault(node.line, "no record " + v);
            else if (x->second != want) Fault(node.line, v + " is no " + want);
            return;
        }
        if (node.pointer) {
            Fault(node.line, node.tag + " has a pointer where its payload is " + LastSegment(type));
            return;
        }
        // Text-like types are tested before this flag, so only they may hold CONT lines.
        const bool multiLine = v.find('\n') != std::string::npos;
        if (type == "Y|<NULL>") {
            if (!v.empty() && v != "Y") bad("Y or empty");
        } else if (type.find("XMLSchema#string") != std::string::npos ||
                   type == kV7 + "type-List#Text") {
        } else if (multiLine) {
            bad("one line");
        } else if (type.find("#nonNegativeInteger") != std::string::npos) {
            if (!std::regex_match(v, kInteger)) bad("an integer");
        } else if (type.find("#Language") != std::string::npos) {
            if (!std::regex_match(v, kLanguage)) bad("a language");
        } else if (type.find("#anyURI") != std::string::npos) {
            if (v.empty() || v.find(' ') != std::string::npos) bad("a URI");
        } else if (type.find("#mediaType") != std::string::npos) {
            if (!std::regex_match(v, kMediaType)) bad("a media type");
        } else if (type == kV7 + "type-Date") {
            if (!std::regex_match(v, kDate)) bad("a date");
        } else if (type == kV7 + "type-Date#exact") {
            if (!std::regex_match(v, kDateExact)) bad("an exact date");
        } else if (type == kV7 + "type-Date#period") {
            if (!std::regex_match(v, kDatePeriod)) bad("a date period");
        } else if (type == kV7 + "type-Time") {
            if (!std::regex_match(v, kTime)) bad("a time");
        } else if (type == kV7 + "type-Age") {
            if (!std::regex_match(v, kAge)) bad("an age");
        } else if (type == kV7 + "type-Name") {
            if (!std::regex_match(v, kName)) bad("a name");
        } else if (type == kV7 + "type-TagDef") {
            if (!std::regex_match(v, kTagDef)) bad("a tag definition");
        } else if (type == kV7 + "type-Latitude") {
            if (!std::regex_match(v, kLatitude)) bad("a latitude");
        } else if (type == kV7 + "type-Longitude") {
            if (!std::regex_match(v, kLongitude)) bad("a longitude");
        } else if (type == kV7 + "type-FilePath") {
            if (v.empty()) bad("a file path");
        } else if (type == kV7 + "type-Enum" || type == kV7 + "type-List#Enum") {
            auto e = g_.enumValues.find(node.uri);
            std::vector<std::string> items;
            if (type == kV7 + "type-Enum") {
                items.push_back(v);
            } else {
                std::stringstream s(v);
                std::string item;
                while (std::getline(s, item, ',')) {
                    while (!item.empty() && item.front() == ' ') item.erase(0, 1);
                    while (!item.empty() && item.back() == ' ') item.pop_back();
                    items.push_back(item);
                }
            }
            for (const std::string &item : items) {
                // Extension-style items such as "_OTHER" are accepted without looking at the
                // enumeration set.
                if (std::regex_match(item, kExtTag)) continue;
                // With no enumeration entry for the structure, every non-extension item is
                // faulted.
                if (e == g_.enumValues.end() || !e->second.count(item)) bad("one of its enumeration");
            }
        } else {
            // Any payload type not handled above is reported rather than passed.
            bad("of a known type " + type);
        }
    }

    const Gedcom7Grammar &g_;
    std::vector<std::string> &faults_;
    // declared_ and xrefs_ are filled by Run before any Structure call.
    std::set<std::string> declared_;
    std::map<std::string, std::string> xrefs_;  // xref -> record tag
};

}  // namespace

// Every file is read even after one fails to open; ok only records that something was missing.
bool Gedcom7Grammar::Load(const std::string &folder) {
    bool ok = true;
    for (const auto &row : ReadTsv(folder + "/substructures.tsv", &ok))
        if (row.size() >= 3 && row[1] != "CONT") structureOf[{row[0], row[1]}] = row[2];
    for (const auto &row : ReadTsv(folder + "/cardinalities.tsv", &ok)) {
        if (row.size() < 3) continue;
        static const std::regex kRange("^\\{([0-9]+):([0-9]+|M)\\}$");
        std::smatch m;
        if (!std::regex_match(row[2], m, kRange)) continue;
        // "{0:M}" becomes {0, -1} and "{1:1}" becomes {1, 1}; cells in any other form are ignored.
        cardinality[{row[0], row[1]}] = {std::stoi(m[1]), m[2] == "M" ? -1 : std::stoi(m[2])};
    }
    for (const auto &row : ReadTsv(folder + "/payloads.tsv", &ok))
        if (!row.empty()) payloadOf[row[0]] = row.size() > 1 ? row[1] : std::string();
    std::map<std::string, std::set<std::string>> sets;
    for (const auto &row : ReadTsv(folder + "/enumerationsets.tsv", &ok)) {
        if (row.size() < 2) continue;
        std::string tag = LastSegment(row[1]);
        if (tag.rfind("enum-", 0) == 0) tag.erase(0, 5);
        // Values are stored by tag with any "enum-" prefix dropped, because a node's value is
        // compared against these spellings.
        sets[row[0]].insert(tag);
    }
    // Values named after their context ("enum-ADOP-HUSB") are spelled by
    // their last part.
    for (auto &[set, values] : sets) {
        std::set<std::string> more;
        for (const std::string &v : values)
            if (v.find('-') != std::string::npos) more.insert(v.substr(v.rfind('-') + 1));
        values.insert(more.begin(), more.end());
    }
    for (const auto &row : ReadTsv(folder + "/enumerations.tsv", &ok))
        if (row.size() >= 2) enumValues[row[0]] = sets[row[1]];
    // Empty structure or cardinality maps also count as failure, even if every file opened.
    return ok && !structureOf.empty() && !cardinality.empty();
}

std::vector<std::string> Gedcom7Grammar::Check(const std::string &bytes) const {
    std::vector<std::string> faults;
    // A new Checker for each call keeps declared tags and xrefs from leaking between files.
    Checker(*this, faults).Run(bytes);
    return faults;
}

std::string Gedcom7GrammarFolder() {
    const std::filesystem::path folder =
        std::filesystem::path(TARVISH_SOURCE_DIR) / ".." / "shared" / "gedcom7" / "extracted-files";
    // Only substructures.tsv is probed; the other tables are checked later by Load.
    return std::filesystem::exists(folder / "substructures.tsv") ? folder.string() : std::string();
}
