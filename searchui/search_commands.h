// The search and analysis commands of the main window, each running its dialogs.
#pragma once

class FamilyTree;
class QWidget;
struct DateErrorOptions;
struct EditingContext;
struct ModelContext;
enum class ResultsMode;

// The text search dialog; on OK the results of the search. True when the results were shown.
bool RunTextSearch(QWidget *owner, EditingContext &editing);
// The search results dialog of the mode, modal over owner.
void ShowSearchResults(QWidget *owner, ResultsMode mode, EditingContext &editing);
void DateErrorSetup(QWidget *owner, DateErrorOptions &options);
// Two persons chosen one after the other, then the relationship dialog.
void ShowRelationship(QWidget *owner, const FamilyTree &tree, const ModelContext &context);
void ShowStatistics(QWidget *owner, const FamilyTree &tree, const ModelContext &context);
void ShowOnThisDay(QWidget *owner, const FamilyTree &tree, const ModelContext &context);
