// The records of a GEDCOM 7.0 file: the header with the schema of our own
// tags, the submitter, persons and families.
#pragma once

#include <string>
#include <vector>

class DateValue;
class Family;
class FamilyTree;
class GedcomLineWriter;
class Person;
class Progress;
class TreeRecord;
struct Event;
struct ExportOptions;
struct GedcomExportRequest;

// What a GEDZIP package holds besides gedcom.ged: the files of the objects,
// and the OBJE records pointing to them, written after the families.
struct Gedcom7Package {
    struct File {
        std::string name;  // the path inside the package (UTF-8)
        std::string bytes;
    };
    struct Record {
        std::string xref, file, form, title;  // file: the FILE value, URI-escaped
        int print = 1;
    };
    std::vector<File> files;
    std::vector<Record> records;
    std::vector<std::string> unread;  // linked files that could not be read
};

class Gedcom7Exporter {
public:
    Gedcom7Exporter(const GedcomExportRequest &request, GedcomLineWriter &out, Progress &progress);

    void Header(const FamilyTree &tree);
    void Submitter();
    void WritePerson(const Person &person);
    void WriteFamily(const Family &family);
    // With a package, objects become OBJE records and files in it.
    void SetPackage(Gedcom7Package *package) { package_ = package; }
    void WriteObjectRecords();

private:
    void Value(int level, const std::string &tag, const std::string &value);
    void Text(int level, const std::string &tag, const std::string &text);
    void EventLines(const char *tag, const Event &event);
    void Date(int level, const char *tag, const DateValue &date);
    void Objects(const TreeRecord &record);

    const GedcomExportRequest &request_;
    const ExportOptions &o_;
    GedcomLineWriter &out_;
    Progress &progress_;
    Gedcom7Package *package_ = nullptr;
};
