// The pages of the family details, person details and census reports: the
// section headings, a person's details block, the person entry with its
// marriages, the family page and the person page, written only through the
// print engine's primitives.
#pragma once

#include "reports/details/details_parameters.h"
#include "printing/text_styles.h"

#include <cstdint>
#include <string>
#include <vector>

class Family;
class FamilyTree;
class Person;
class PrintJob;
class ReportRun;
struct Event;
struct ModelContext;
struct PageSetup;

// Alive on the day: birth (or baptism) to death (or burial), an open end
// reaching maxAgeYears; nobody without any of those dates is alive.
bool AliveOn(const Person &person, std::int32_t day, int maxAgeYears);

// False for a census family with nobody alive on the day: it has no page.
bool CensusKeeps(const Family &family, const DetailsParameters &parameters);

// Whether a run would print any page: the report says "Nothing to print."
// instead of writing an empty file.
bool HasFamilyPages(const FamilyTree &tree, const DetailsParameters &parameters);
bool HasPersonPages(const FamilyTree &tree, const DetailsParameters &parameters);

// The runs; each returns whether the last page holds something.
bool WriteFamilyDetails(ReportRun &run, const DetailsParameters &parameters);
bool WritePersonDetails(ReportRun &run, const DetailsParameters &parameters);
bool WriteCensus(ReportRun &run, const DetailsParameters &parameters);

class DetailsWriter {
public:
    DetailsWriter(ReportRun &run, const DetailsParameters &parameters);
    ~DetailsWriter();
    DetailsWriter(const DetailsWriter &) = delete;
    DetailsWriter &operator=(const DetailsWriter &) = delete;

    void FamilyPage(const Family &family);
    void PersonPage(const Person &person);

private:
    enum Font { Title, Code, Headings, Names, Notes, FooterFont, FontCount };

    void Select(Font font);
    void SectionHeading(const std::string &text);
    // The room a section heading needs below the current line; leaves the
    // names' font selected.
    int HeadingRoom();
    void DetailsBlock(const Person &person, const std::string &heading, double indent);
    void PersonEntry(const Person &person, bool showSurname, bool mainPerson);
    void MarriageEvents(const Family &family);
    void PageTitle(const std::string &exportTitle, const std::string &shortCode,
                   const std::string &centred);
    void SetRecordFooter(const std::string &codeLabel);
    // Prints the record's objects; the pending heading goes first when
    // there is at least one.
    void RecordObjects(const TreeRecord &record, const std::string &heading, double indent);
    bool Alive(const Person &person) const;
    // Outside a census always; in one, when its real date is not after the day.
    bool Happened(const Event &event) const;
    std::string PersonReference(const Person *person) const;
    std::string ReferenceTail(const Person &person, bool withParents) const;
    void RuleAcross(int y);
    // The end of a record's page; none on a page that holds nothing yet.
    void PageBreak();
    // The text in lines no wider than width, broken at blanks.
    std::vector<std::string> FitLines(const std::string &text, int width) const;

    ReportRun &run_;
    PrintJob &job_;
    const DetailsParameters &p_;
    const ModelContext &model_;
    const PageSetup &pageSetup_;
    StyleFont fonts_[FontCount];
    std::string revision_;
    bool text_;
};
