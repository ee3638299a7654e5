/*
 * Asks for a day and a month and lists the tree's events that fell on them. The constructor fills
 * the month combo from the context's month table and presets today's date. Search checks the day
 * against the chosen month with ParseOnThisDayDay and warns if it is rejected; otherwise it
 * replaces the list with the lines OnThisDay returns. The tree and the context are held by
 * reference and must outlive the dialog.
 */
#include "searchui/on_this_day_dialog.h"

#include "analysis/on_this_day.h"
#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "model/model_context.h"
#include "searchui/search_widgets.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {
// Help topic handed to ShowHelp by the Help button.
constexpr int kHelpContext = 28;
}

OnThisDayDialog::OnThisDayDialog(QWidget *parent, const FamilyTree &tree, const ModelContext &context)
    : QDialog(parent), tree_(tree), context_(context) {
    setObjectName(QStringLiteral("dialog2016"));
    setWindowTitle(QStringLiteral("On this day"));
    day_ = new QLineEdit(this);
    day_->setObjectName(QStringLiteral("edit102"));
    day_->setFixedWidth(day_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("combo103"));
    // The preset and Search treat combo index i as month i + 1, so the table's order fixes which
    // month each entry means.
    for (const MonthEntry &month : context_.dates.monthTable)
        month_->addItem(FromCore(std::string_view(
            month.MonthName, strnlen(month.MonthName, sizeof month.MonthName))));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("list101"));
    list_->setFont(searchui::ListFont());
    list_->setMinimumSize(460, 220);
    const QDate today = QDate::currentDate();
    day_->setText(QString::number(today.day()));
    // QDate months run from 1 to 12, so March (3) selects index 2.
    month_->setCurrentIndex(today.month() - 1);

    auto *dayLabel = new QLabel(QStringLiteral("&Day"), this);
    dayLabel->setBuddy(day_);
    auto *monthLabel = new QLabel(QStringLiteral("&Month"), this);
    monthLabel->setBuddy(month_);
    auto *search = NumberedButton(this, 349, QStringLiteral("Search"));
    search->setToolTip(QStringLiteral("List the events of this day (Enter)"));
    // Enter runs Search and there is no OK; the dialog stays open for more searches until Cancel
    // or Esc.
    search->setDefault(true);
    auto *cancel = NumberedButton(this, 2, QStringLiteral("Cancel"));
    cancel->setToolTip(QStringLiteral("Close (Esc)"));
    auto *help = NumberedButton(this, 998, QStringLiteral("&Help"));

    auto *top = new QHBoxLayout;
    top->addWidget(dayLabel);
    top->addWidget(day_);
    top->addWidget(monthLabel);
    top->addWidget(month_);
    top->addStretch();
    top->addWidget(search);
    top->addWidget(cancel);
    top->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Stretch factor 1 gives the list all the extra height.
    layout->addWidget(list_, 1);

    connect(search, &QPushButton::clicked, this, &OnThisDayDialog::Search);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(kHelpContext); });
    day_->setFocus();
}

void OnThisDayDialog::Search() {
    // The combo index is zero-based and months are one-based.
    const int month = month_->currentIndex() + 1;
    // The day is checked against the month, so a day taken in one month can be refused in another;
    // the month also goes into the warning text.
    const std::optional<int> day = ParseOnThisDayDay(ToCore(day_->text()), month, context_);
    if (!day) {
        MessageBox(this, FromCore(InvalidDayMessage(month, context_)),
                   QString::fromLatin1(kInvalidDayCaption), PromptIcon::Exclamation,
                   PromptButtons::Ok, PromptAnswer::Ok);
        day_->setFocus();
        day_->selectAll();
        return;
    }
    // Hourglass while the tree is scanned, restored when wait leaves scope at the end of the
    // method.
    searchui::WaitCursor wait;
    // Each search replaces the previous results instead of adding to them.
    list_->clear();
    for (const std::string &line : OnThisDay(tree_, *day, month, context_))
        list_->addItem(FromCore(line));
}
