// Family details, person details, index and census as entries of the
// report registry: their dialogs, their batch flags and their writing.
#include "analysis/date_checks.h"
#include "dialogs/select_record.h"
#include "guicommon/modal.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/records.h"
#include "model/user_prompts.h"
#include "objects/record_objects.h"
#include "printing/print_job.h"
#include "persist/tree_options.h"
#include "printing/report_registry.h"
#include "reports/details/batch_options.h"
#include "reports/details/census_dialog.h"
#include "reports/details/details_dialog.h"
#include "reports/details/details_parameters.h"
#include "reports/details/details_writer.h"
#include "reports/details/index_dialog.h"
#include "reports/details/index_report.h"

#include <memory>
#include <optional>

namespace {

// Used when the host has no prompts: it shows nothing and answers every question with the default
// answer it is given.
class QuietPrompts : public UserPrompts {
public:
    void Tell(std::string_view, std::string_view, PromptIcon) override {}
    PromptAnswer Ask(std::string_view, std::string_view, PromptButtons, PromptAnswer d) override {
        return d;
    }
};

// Objects are read from the tree's files when the run has them.
ObjectLoader ObjectsOf(ReportRun &run) {
    // With no tree files, the loader is empty and no objects are opened.
    TreeFiles *files = run.Input().files;
    if (!files) return {};
    UserPrompts *prompts = run.Job().Host().prompts;
    // The loader captures the files and prompts pointers rather than the objects they point to.
    return [files, prompts](const TreeRecord &record, ObjectListData &list) {
        // A fresh QuietPrompts is made on every call and is used only when the host has no
        // prompts.
        QuietPrompts quiet;
        return OpenRecordObjects(*files, prompts ? *prompts : quiet, record, list);
    };
}

// The person chosen for person details of one person, between the dialog
// (or the batch flags) and the run.
struct ChosenPerson {
    // Code 0 means no single person has been chosen.
    std::uint16_t code = 0;
};

// Both the dialog and the batch flags write into the stored details options. hasPages and write
// rebuild the parameters from those options each time they run.
ReportEntry FamilyDetailsEntry() {
    ReportEntry entry;
    entry.askOptions = [](QWidget *parent, const QString &caption, bool preview, ReportInput &input,
                          bool &exportText) {
        DetailsDialog dialog(parent, caption, preview, true, input.options->details, *input.tree);
        if (RunModal(dialog) != QDialog::Accepted) return false;
        exportText = dialog.ExportText();
        return true;
    };
    entry.readOptions = [](const Arguments &arguments, ReportInput &input, std::string &message) {
        // The person that ReadDetailsArguments reads is thrown away for family details.
        std::uint16_t person = 0;
        return ReadDetailsArguments(arguments, true, *input.tree, input.options->details, person,
                                    message);
    };
    entry.batchUsage =
        "[--all | --range FROM-TO] [--codes] [--aliases] [--details-everywhere]";
    entry.hasPages = [](const ReportInput &input) {
        return HasFamilyPages(*input.tree, FamilyDetailsParameters(input.options->details));
    };
    entry.write = [](ReportRun &run) {
        DetailsParameters p = FamilyDetailsParameters(run.Input().options->details);
        p.loadObjects = ObjectsOf(run);
        return WriteFamilyDetails(run, p);
    };
    return entry;
}

ReportEntry PersonDetailsEntry() {
    // One ChosenPerson is shared by the four lambdas. A person picked in askOptions or readOptions
    // therefore reaches hasPages and write, and copies of the entry share it too.
    auto chosen = std::make_shared<ChosenPerson>();
    ReportEntry entry;
    entry.askOptions = [chosen](QWidget *parent, const QString &caption, bool preview,
                                ReportInput &input, bool &exportText) {
        DetailsDialog dialog(parent, caption, preview, false, input.options->details, *input.tree);
        if (RunModal(dialog) != QDialog::Accepted) return false;
        exportText = dialog.ExportText();
        // Cleared on each dialog run, so a person picked before does not stay chosen when the
        // scope is no longer the selection.
        chosen->code = 0;
        if (input.options->details.selection) {
            // The one person of the selection scope; Cancel ends the report.
            TreeRecord *record = SelectRecord(parent, *input.tree, *input.model, 0, QString());
            // Cancelling the record picker returns false even though the dialog itself was
            // accepted.
            if (!record) return false;
            chosen->code = record->code.number;
        }
        return true;
    };
    entry.readOptions = [chosen](const Arguments &arguments, ReportInput &input,
                                 std::string &message) {
        return ReadDetailsArguments(arguments, false, *input.tree, input.options->details,
                                    chosen->code, message);
    };
    entry.batchUsage =
        "[--all | --range FROM-TO | --person CODE] [--codes] [--aliases]";
    entry.hasPages = [chosen](const ReportInput &input) {
        DetailsParameters p = PersonDetailsParameters(input.options->details);
        p.person = chosen->code;
        return HasPersonPages(*input.tree, p);
    };
    entry.write = [chosen](ReportRun &run) {
        DetailsParameters p = PersonDetailsParameters(run.Input().options->details);
        p.person = chosen->code;
        p.loadObjects = ObjectsOf(run);
        return WritePersonDetails(run, p);
    };
    return entry;
}

// askOptions returns false after OK when neither index is chosen, so no report is started.
ReportEntry IndexEntry() {
    ReportEntry entry;
    entry.askOptions = [](QWidget *parent, const QString &caption, bool preview, ReportInput &input,
                          bool &exportText) {
        IndexDialog dialog(parent, caption, preview, input.options->index);
        if (RunModal(dialog) != QDialog::Accepted) return false;
        exportText = dialog.ExportText();
        // Without either index nothing is printed.
        return input.options->index.familyIndex != 0 || input.options->index.personIndex != 0;
    };
    entry.readOptions = [](const Arguments &arguments, ReportInput &input, std::string &message) {
        return ReadIndexArguments(arguments, input.options->index, message);
    };
    entry.batchUsage =
        "[--by-name | --by-code] [--families] [--persons] [--family-person-codes] "
        "[--marriage-details] [--person-codes] [--birth-details] [--death-details] [--index-aliases]";
    // Pages exist only when some record belongs to a chosen index.
    entry.hasPages = [](const ReportInput &input) {
        return HasIndexLines(*input.tree, IndexParametersFrom(input.options->index));
    };
    entry.write = [](ReportRun &run) {
        // WriteIndex always returns false, because its output ends with a page break.
        return WriteIndex(run, IndexParametersFrom(run.Input().options->index));
    };
    return entry;
}

// The census of the options; none for a date that does not read, which the
// dialog and the batch flags refuse.
std::optional<DetailsParameters> CensusRun(const ReportInput &input) {
    // The stored date is read again on every call, and its error message is thrown away. The age
    // limit comes from the date-error options.
    const TreeOptions &options = *input.options;
    std::string message;
    const std::optional<DateValue> date =
        ReadCensusDate(options.census.date.Get(), input.model->dates, message);
    if (!date) return std::nullopt;
    const int maxAge = DateRulesFromOptions(options.dateErrors).maxAgeYears;
    return CensusParameters(options.census, *date, maxAge);
}

ReportEntry CensusEntry() {
    ReportEntry entry;
    entry.askOptions = [](QWidget *parent, const QString &caption, bool preview, ReportInput &input,
                          bool &exportText) {
        CensusDialog dialog(parent, caption, preview, input.options->census, *input.tree,
                            input.model->dates);
        if (RunModal(dialog) != QDialog::Accepted) return false;
        exportText = dialog.ExportText();
        return true;
    };
    entry.readOptions = [](const Arguments &arguments, ReportInput &input, std::string &message) {
        return ReadCensusArguments(arguments, *input.tree, input.model->dates, input.options->census,
                                   message);
    };
    entry.batchUsage =
        "--date DATE [--all | --range FROM-TO] [--no-codes] [--aliases] [--notes] [--family-per-page]";
    // An unreadable date gives no pages, and write then returns false without writing anything.
    entry.hasPages = [](const ReportInput &input) {
        const std::optional<DetailsParameters> p = CensusRun(input);
        return p && HasFamilyPages(*input.tree, *p);
    };
    entry.write = [](ReportRun &run) {
        const std::optional<DetailsParameters> p = CensusRun(run.Input());
        return p && WriteCensus(run, *p);
    };
    return entry;
}

}  // namespace

// Each report kind gets its own entry; only the person details entry holds state between its
// calls.
void RegisterDetailsReports(ReportRegistry &registry) {
    registry.Register(ReportKind::FamilyDetails, FamilyDetailsEntry());
    registry.Register(ReportKind::PersonDetails, PersonDetailsEntry());
    registry.Register(ReportKind::Index, IndexEntry());
    registry.Register(ReportKind::Census, CensusEntry());
}
