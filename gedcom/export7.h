// The records of a GEDCOM 7.0 file: the header with the schema of our own
// tags, the submitter, persons and families.
#pragma once

#include <string>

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

class Gedcom7Exporter {
public:
    Gedcom7Exporter(const GedcomExportRequest &request, GedcomLineWriter &out, Progress &progress);

    void Header(const FamilyTree &tree);
    void Submitter();
    void WritePerson(const Person &person);
    void WriteFamily(const Family &family);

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
};
