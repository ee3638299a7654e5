/*
 * Builds the census print dialog from the stored census options. On OK it checks the scope and the
 * date before writing anything back, so Cancel or a failed check leaves the options unchanged. The
 * scope radio buttons and range fields belong to ScopeControls, which both checks the range and
 * stores it. Export to a text file is offered only outside preview, and ExportText reports the
 * choice after the dialog closes.
 */
#include "reports/details/census_dialog.h"

#include "guicommon/message_box.h"
#include "guicommon/qt_text.h"
#include "model/family_tree.h"
#include "persist/tree_options.h"
#include "reports/details/details_parameters.h"
#include "guicommon/dialog_buttons.h"
#include "reports/details/scope_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 32;
constexpr int kDateFieldMax = 20;
const char *const kCaption = "Print census report";

// Names each box after its number, so id 106 becomes "check106", and ticks it when the stored
// switch is non-zero.
QCheckBox *Check(int id, const QString &text, std::uint16_t on) {
    auto *box = new QCheckBox(text);
    box->setObjectName(QStringLiteral("check%1").arg(id));
    box->setChecked(on != 0);
    return box;
}

}  // namespace

CensusDialog::CensusDialog(QWidget *parent, const QString &caption, bool preview,
                           CensusOptions &options, const FamilyTree &tree,
                           const DateSettings &dates)
    : QDialog(parent), options_(options), tree_(tree), dates_(dates) {
    setObjectName(QStringLiteral("dialog2020"));
    setWindowTitle(caption);
    // The selection scope is offered only when the tree has a selection.
    scope_ = new ScopeControls(this, {101, 102, 103, 104, 105, 112, 113}, options.all != 0,
                               options.selection != 0, options.range != 0, options.from.Get(),
                               options.to.Get(), !tree.selection.empty());
    date_ = new QLineEdit(FromCore(options.date.Get()));
    date_->setObjectName(QStringLiteral("edit108"));
    // The 20-character limit matches the one the batch reader enforces on the census date.
    date_->setMaxLength(kDateFieldMax);
    auto *dateLabel = new QLabel(QStringLiteral("&Date"));
    dateLabel->setBuddy(date_);
    codes_ = Check(106, QStringLiteral("Include person &codes"), options.includePersonCodes);
    aliases_ = Check(109, QStringLiteral("Include a&liases"), options.includeAliases);
    notes_ = Check(110, QStringLiteral("Include &notes"), options.includeNotes);
    perPage_ = Check(111, QStringLiteral("Family per &page"), options.familyPerPage);
    export_ = Check(107, QStringLiteral("E&xport to text file"), 0);
    // In preview the export box is disabled, which also keeps exportText_ false after OK.
    export_->setEnabled(!preview);

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(date_, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(scope_->Box());
    left->addLayout(dateRow);
    for (QCheckBox *box : {codes_, aliases_, notes_, perPage_, export_}) left->addWidget(box);
    left->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(OkCancelHelpColumn(this, kHelpContext, QStringLiteral("Print with these settings"),
                                         QStringLiteral("Close without printing (Esc)"))
                          .layout);
    scope_->AllRadio()->setFocus();
}

void CensusDialog::accept() {
    const QString caption = QString::fromLatin1(kCaption);
    // The census range is checked against the last family code, and on failure the dialog stays
    // open.
    if (!scope_->Check(tree_.lastFamilyCode.number, caption)) return;
    std::string message;
    // A date that does not read, or that is a phrase, shows ReadCensusDate's message and puts the
    // focus back on the date with its text selected, so the user can retype it at once.
    if (!ReadCensusDate(ToCore(date_->text()), dates_, message)) {
        MessageBox(this, FromCore(message), caption, PromptIcon::Exclamation,
                   PromptButtons::Ok, PromptAnswer::Ok);
        date_->setFocus();
        date_->selectAll();
        return;
    }
    scope_->Store(options_.all, options_.selection, options_.range, options_.from, options_.to);
    options_.date.Set(ToCore(date_->text()));
    options_.includePersonCodes = codes_->isChecked() ? 1 : 0;
    options_.includeAliases = aliases_->isChecked() ? 1 : 0;
    options_.includeNotes = notes_->isChecked() ? 1 : 0;
    options_.familyPerPage = perPage_->isChecked() ? 1 : 0;
    exportText_ = export_->isEnabled() && export_->isChecked();
    QDialog::accept();
}
