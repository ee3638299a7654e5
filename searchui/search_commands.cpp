/*
 * Entry points for the search and analysis commands. Each builds its dialog on the stack, runs it
 * with RunModal and returns when it closes. Text search goes on to the results dialog after OK,
 * and the relationship command asks for two records before its dialog.
 */
#include "searchui/search_commands.h"

#include "analysis/search_results.h"
#include "dialogs/editing_context.h"
#include "dialogs/select_record.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "model/record_text.h"
#include "model/records.h"
#include "model/unicode_text.h"
#include "searchui/date_error_setup_dialog.h"
#include "searchui/on_this_day_dialog.h"
#include "searchui/relationship_dialog.h"
#include "searchui/search_results_dialog.h"
#include "searchui/search_widgets.h"
#include "searchui/statistics_dialog.h"
#include "searchui/text_search_dialog.h"

namespace {
// Most characters kept of the title of the second selection.
constexpr std::size_t kTitleMax = 60;
}

bool RunTextSearch(QWidget *owner, EditingContext &editing) {
    TextSearchDialog dialog(owner, editing.options);
    // Cancel or closing returns false without running the search.
    if (RunModal(dialog) != QDialog::Accepted) return false;
    ShowSearchResults(owner, ResultsMode::TextSearch, editing);
    return true;
}

void ShowSearchResults(QWidget *owner, ResultsMode mode, EditingContext &editing) {
    SearchResultsDialog dialog(owner, mode, editing);
    RunModal(dialog);
}

void DateErrorSetup(QWidget *owner, DateErrorOptions &options) {
    DateErrorSetupDialog dialog(owner, options);
    RunModal(dialog);
}

void ShowRelationship(QWidget *owner, const FamilyTree &tree, const ModelContext &context) {
    auto *first = static_cast<Person *>(
        SelectRecord(owner, tree, context, PersonKind, QStringLiteral("Select first person")));
    // Cancelling either selection ends the command with nothing shown.
    if (!first) return;
    // The second prompt names the first person, cut to kTitleMax characters by CutChars.
    std::string title = "Select relation of " + PersonText(*first, TextOmitEvent, 200, context);
    CutChars(title, kTitleMax);
    auto *second = static_cast<Person *>(
        SelectRecord(owner, tree, context, PersonKind, FromCore(title)));
    if (!second) return;
    // The relationship is worked out in the dialog's constructor, so the hourglass covers that
    // work and is restored before the dialog waits for the user.
    searchui::WaitCursor wait;
    RelationshipDialog dialog(owner, *first, *second, context);
    wait.Restore();
    RunModal(dialog);
}

void ShowStatistics(QWidget *owner, const FamilyTree &tree, const ModelContext &context) {
    StatisticsDialog dialog(owner, tree, context);
    RunModal(dialog);
}

void ShowOnThisDay(QWidget *owner, const FamilyTree &tree, const ModelContext &context) {
    OnThisDayDialog dialog(owner, tree, context);
    RunModal(dialog);
}
