/*
 * Offers the index report's settings: the order, a family index and a person index, each with
 * sub-options, and export to a text file. The constructor reads the options into the widgets.
 * Follow enables each group's sub-options only while its index box is checked. Only accept writes
 * the options back and records the export choice, so Cancel leaves the options untouched.
 */
#include "reports/details/index_dialog.h"

#include "persist/tree_options.h"
#include "guicommon/dialog_buttons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Help context passed to the OK, Cancel and Help column.
constexpr int kHelpContext = 8;

// Each box gets the object name "check" followed by its id, for example "check105". Any non-zero
// stored flag starts the box checked.
QCheckBox *Check(int id, const QString &text, std::uint16_t on) {
    auto *box = new QCheckBox(text);
    box->setObjectName(QStringLiteral("check%1").arg(id));
    box->setChecked(on != 0);
    return box;
}

}  // namespace

IndexDialog::IndexDialog(QWidget *parent, const QString &caption, bool preview,
                         IndexOptions &options)
    : QDialog(parent), options_(options) {
    setObjectName(QStringLiteral("dialog908"));
    setWindowTitle(caption);
    byName_ = new QRadioButton(QStringLiteral("By n&ame"));
    byName_->setObjectName(QStringLiteral("radio103"));
    byCode_ = new QRadioButton(QStringLiteral("By c&ode"));
    byCode_->setObjectName(QStringLiteral("radio104"));
    (options.byCode && !options.byName ? byCode_ : byName_)->setChecked(true);
    families_ = Check(105, QStringLiteral("&Family Index"), options.familyIndex);
    familyCodes_ = Check(106, QStringLiteral("Person &Codes"), options.familyCodes);
    marriage_ = Check(107, QStringLiteral("&Marriage Details"), options.marriageDetails);
    people_ = Check(108, QStringLiteral("&Person Index"), options.personIndex);
    personCodes_ = Check(109, QStringLiteral("Person C&odes"), options.personCodes);
    birth_ = Check(110, QStringLiteral("&Birth Details"), options.birthDetails);
    death_ = Check(111, QStringLiteral("&Death Details"), options.deathDetails);
    aliases_ = Check(112, QStringLiteral("A&liases"), options.aliases);
    // Export starts unchecked and is not kept in the options. In a preview it is disabled, and
    // accept then never reports it.
    export_ = Check(102, QStringLiteral("E&xport to text file"), 0);
    export_->setEnabled(!preview);

    auto *order = new QGroupBox(QStringLiteral("Order"));
    auto *orderLayout = new QHBoxLayout(order);
    orderLayout->addWidget(byName_);
    orderLayout->addWidget(byCode_);
    auto *familyBox = new QGroupBox;
    auto *familyLayout = new QVBoxLayout(familyBox);
    familyLayout->addWidget(families_);
    for (QCheckBox *box : {familyCodes_, marriage_}) {
        // The sub-options are inset by 20 pixels under their index box.
        box->setContentsMargins(20, 0, 0, 0);
        familyLayout->addWidget(box);
    }
    familyLayout->addStretch();
    auto *personBox = new QGroupBox;
    auto *personLayout = new QVBoxLayout(personBox);
    personLayout->addWidget(people_);
    for (QCheckBox *box : {personCodes_, birth_, death_, aliases_}) {
        box->setContentsMargins(20, 0, 0, 0);
        personLayout->addWidget(box);
    }
    auto *indexes = new QHBoxLayout;
    indexes->addWidget(familyBox);
    indexes->addWidget(personBox);
    auto *left = new QVBoxLayout;
    left->addWidget(order);
    left->addLayout(indexes);
    left->addWidget(export_);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(OkCancelHelpColumn(this, kHelpContext, QStringLiteral("Print with these settings"),
                                         QStringLiteral("Close without printing (Esc)"))
                          .layout);
    connect(families_, &QCheckBox::toggled, this, &IndexDialog::Follow);
    connect(people_, &QCheckBox::toggled, this, &IndexDialog::Follow);
    // Called once here so the initial enabled states match the loaded options.
    Follow();
    byName_->setFocus();
}

void IndexDialog::Follow() {
    familyCodes_->setEnabled(families_->isChecked());
    marriage_->setEnabled(families_->isChecked());
    for (QCheckBox *box : {personCodes_, birth_, death_, aliases_})
        box->setEnabled(people_->isChecked());
}

void IndexDialog::accept() {
    // Every flag is stored as 0 or 1. A disabled sub-option keeps and saves its checked state.
    options_.byName = byName_->isChecked() ? 1 : 0;
    options_.byCode = byCode_->isChecked() ? 1 : 0;
    options_.familyIndex = families_->isChecked() ? 1 : 0;
    options_.familyCodes = familyCodes_->isChecked() ? 1 : 0;
    options_.marriageDetails = marriage_->isChecked() ? 1 : 0;
    options_.personIndex = people_->isChecked() ? 1 : 0;
    options_.personCodes = personCodes_->isChecked() ? 1 : 0;
    options_.birthDetails = birth_->isChecked() ? 1 : 0;
    options_.deathDetails = death_->isChecked() ? 1 : 0;
    options_.aliases = aliases_->isChecked() ? 1 : 0;
    exportText_ = export_->isEnabled() && export_->isChecked();
    QDialog::accept();
}
