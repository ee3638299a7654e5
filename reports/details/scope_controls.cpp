/*
 * Builds the All / Selection / Range scope box with its From and To fields for a dialog, and reads
 * the user's choice back. The constructor sets the first choice from the stored flags and lays the
 * controls out in a grid. It then ties each radio's toggle to Follow, which enables the range
 * fields only while Range is checked. Check tests the range text through CheckRange and reports
 * any problem in a message box. Store writes the choice back as 0/1 flags together with both field
 * texts.
 */
#include "reports/details/scope_controls.h"

#include "guicommon/message_box.h"
#include "guicommon/qt_text.h"
#include "persist/tree_options.h"
#include "reports/details/details_parameters.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr int kCodeFieldMax = 20;

}  // namespace

ScopeControls::ScopeControls(QWidget *dialog, const ScopeIds &ids, bool, bool selection,
                             bool range, const std::string &from, const std::string &to,
                             bool selectionAllowed)
    : QObject(dialog), dialog_(dialog) {
    // Object names are built from the given ids, for example "radio" followed by ids.all.
    all_ = new QRadioButton(QStringLiteral("&All"));
    all_->setObjectName(QStringLiteral("radio%1").arg(ids.all));
    selection_ = new QRadioButton(QStringLiteral("&Selection"));
    selection_->setObjectName(QStringLiteral("radio%1").arg(ids.selection));
    range_ = new QRadioButton(QStringLiteral("&Range"));
    range_->setObjectName(QStringLiteral("radio%1").arg(ids.range));
    auto edit = [](int id, const std::string &text) {
        auto *e = new QLineEdit(FromCore(text));
        e->setObjectName(QStringLiteral("edit%1").arg(id));
        e->setMaxLength(kCodeFieldMax);
        // Each field is about nine digits wide, though it accepts up to kCodeFieldMax characters.
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(u'0') * 9);
        return e;
    };
    from_ = edit(ids.from, from);
    to_ = edit(ids.to, to);
    fromLabel_ = new QLabel(QStringLiteral("&From"));
    fromLabel_->setObjectName(QStringLiteral("label%1").arg(ids.fromLabel));
    fromLabel_->setBuddy(from_);
    toLabel_ = new QLabel(QStringLiteral("&To"));
    toLabel_->setObjectName(QStringLiteral("label%1").arg(ids.toLabel));
    toLabel_->setBuddy(to_);

    // When selection is not allowed, the radio is disabled and a stored selection choice falls
    // back to All. A stored range wins over a stored selection.
    if (!selectionAllowed) {
        selection_->setEnabled(false);
        selection = false;
    }
    if (range)
        range_->setChecked(true);
    else if (selection)
        selection_->setChecked(true);
    else
        all_->setChecked(true);  // also when the stored choice cannot be had

    box_ = new QGroupBox;
    auto *grid = new QGridLayout(box_);
    grid->addWidget(all_, 0, 0);
    grid->addWidget(selection_, 1, 0);
    grid->addWidget(range_, 2, 0);
    grid->addWidget(fromLabel_, 2, 1);
    grid->addWidget(from_, 2, 2);
    grid->addWidget(toLabel_, 2, 3);
    grid->addWidget(to_, 2, 4);
    grid->setColumnStretch(5, 1);

    connect(all_, &QRadioButton::toggled, this, &ScopeControls::Follow);
    connect(selection_, &QRadioButton::toggled, this, &ScopeControls::Follow);
    connect(range_, &QRadioButton::toggled, this, &ScopeControls::Follow);
    // Choosing the range by hand goes on to its first field.
    connect(range_, &QRadioButton::clicked, this, [this] {
        if (range_->isChecked()) from_->setFocus();
    });
    // Called once here because toggled fires only on changes, and the fields must start enabled or
    // disabled to match the first choice.
    Follow();
}

void ScopeControls::Follow() {
    const bool range = range_->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(from_), static_cast<QWidget *>(to_),
                       static_cast<QWidget *>(fromLabel_), static_cast<QWidget *>(toLabel_)})
        w->setEnabled(range);
}

bool ScopeControls::Range() const { return range_->isChecked(); }

// A checked but disabled Selection does not count as chosen.
bool ScopeControls::Selection() const { return selection_->isChecked() && selection_->isEnabled(); }

// All and Selection always pass. After a failed range, focus goes to To for BadTo and to From for
// any other failure, with the text selected for retyping.
bool ScopeControls::Check(std::uint16_t highest, const QString &caption) {
    if (!Range()) return true;
    const RangeCheck check =
        CheckRange(ToCore(from_->text()), ToCore(to_->text()), highest);
    if (check == RangeCheck::Valid) return true;
    MessageBox(dialog_, QString::fromLatin1(RangeMessage(check)), caption, PromptIcon::Exclamation,
               PromptButtons::Ok, PromptAnswer::Ok);
    QLineEdit *field = check == RangeCheck::BadTo ? to_ : from_;
    field->setFocus();
    field->selectAll();
    return false;
}

// Exactly one of the three flags is set to 1, and Range wins. From and To are stored even when
// Range is not chosen, so the typed text is kept for next time.
void ScopeControls::Store(std::uint16_t &all, std::uint16_t &selection, std::uint16_t &range,
                          FixedText<21> &from, FixedText<21> &to) const {
    range = Range() ? 1 : 0;
    selection = !Range() && Selection() ? 1 : 0;
    all = range || selection ? 0 : 1;
    from.Set(ToCore(from_->text()));
    to.Set(ToCore(to_->text()));
}
