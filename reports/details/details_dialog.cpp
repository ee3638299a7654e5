/*
 * Shows one dialog for both family and person details, switched by familyDetails. That switch
 * picks the help topic, whether Details Everywhere can be changed, whether the selection scope
 * needs a selection, and which last code bounds the range. The stored options fill the controls,
 * and OK writes them back only after ScopeControls accepts the range, so Cancel or an invalid
 * range changes nothing.
 */
#include "reports/details/details_dialog.h"

#include "model/family_tree.h"
#include "persist/tree_options.h"
#include "guicommon/dialog_buttons.h"
#include "reports/details/scope_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kFamilyHelp = 7;
constexpr int kPersonHelp = 25;

// Object names follow the control numbers, so id 194 gives "check194".
QCheckBox *Check(int id, const QString &text, bool on) {
    auto *box = new QCheckBox(text);
    box->setObjectName(QStringLiteral("check%1").arg(id));
    box->setChecked(on);
    return box;
}

}  // namespace

DetailsDialog::DetailsDialog(QWidget *parent, const QString &caption, bool preview,
                             bool familyDetails, DetailsOptions &options, const FamilyTree &tree)
    : QDialog(parent), options_(options), tree_(tree), familyDetails_(familyDetails) {
    setObjectName(QStringLiteral("dialog907"));
    setWindowTitle(caption);
    // Family details of the selection need a selection; a person is chosen
    // after OK.
    const bool selectionAllowed = !familyDetails || !tree.selection.empty();
    scope_ = new ScopeControls(this, {190, 197, 191, 192, 193, 198, 199}, options.all != 0,
                               options.selection != 0, options.range != 0, options.from.Get(),
                               options.to.Get(), selectionAllowed);
    codes_ = Check(194, QStringLiteral("Include Person &Codes"), options.includePersonCodes != 0);
    aliases_ = Check(196, QStringLiteral("Include A&liases"), options.includeAliases != 0);
    everywhere_ = Check(195, QStringLiteral("&Details Everywhere"), options.detailsEverywhere != 0);
    // The box is shown for person details too, but it is disabled there.
    everywhere_->setEnabled(familyDetails);
    export_ = Check(201, QStringLiteral("E&xport to text file"), false);
    export_->setEnabled(!preview);

    auto *left = new QVBoxLayout;
    left->addWidget(scope_->Box());
    left->addWidget(codes_);
    left->addWidget(aliases_);
    left->addWidget(everywhere_);
    left->addWidget(export_);
    left->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(OkCancelHelpColumn(this, familyDetails ? kFamilyHelp : kPersonHelp,
                                         QStringLiteral("Print with these settings"),
                                         QStringLiteral("Close without printing (Esc)"))
                          .layout);
    scope_->AllRadio()->setFocus();
}

void DetailsDialog::accept() {
    const std::uint16_t highest =
        familyDetails_ ? tree_.lastFamilyCode.number : tree_.lastPersonCode.number;
    // Family details bound the range by the last family code and person details by the last person
    // code; a failed check returns with the dialog still open.
    if (!scope_->Check(highest, QStringLiteral("Invalid entry"))) return;
    scope_->Store(options_.all, options_.selection, options_.range, options_.from, options_.to);
    options_.includePersonCodes = codes_->isChecked() ? 1 : 0;
    options_.includeAliases = aliases_->isChecked() ? 1 : 0;
    // Person details keep the stored switch as it was: the box is not theirs.
    if (familyDetails_) options_.detailsEverywhere = everywhere_->isChecked() ? 1 : 0;
    // Requiring the box to be enabled keeps the export off in preview.
    exportText_ = export_->isEnabled() && export_->isChecked();
    QDialog::accept();
}
