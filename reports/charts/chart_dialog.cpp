/*
 * Asks for a chart's options: which details to show, the layout, how many generations, how the
 * chart is paged, and its title. The twelve check boxes follow one fixed order, used both by the
 * checks array that fills them and by the fields array that accept writes back, so an option added
 * to one must go into the other at the same place. Nothing reaches ChartOptions or ChartPaging
 * until accept has read the generation limit and, when fitting, the page count; a failing entry
 * keeps the dialog open with that field selected. AskChartOptions runs the dialog and hands back
 * the title only on OK.
 */
#include "reports/charts/chart_dialog.h"

#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "model/model_context.h"
#include "persist/tree_options.h"
#include "reports/charts/chart_layout.h"
#include "reports/charts/chart_pages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 17;
// Also the most characters the pages-wide field takes.
constexpr int kExpandToMax = 20;
constexpr int kTitleMax = 200;

// A user field's name as a check box text: an ampersand in it is shown, not
// taken as an access key.
QString UserFieldLabel(const std::string &name, int n) {
    // Without a name the box reads "(user 1)" or "(user 2)"; a name such as "R&D" becomes "R&&D",
    // which shows as R&D.
    if (name.empty()) return QStringLiteral("(user %1)").arg(n);
    QString text = FromCore(name);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

}  // namespace

ChartOptionsDialog::ChartOptionsDialog(QWidget *parent, const QString &caption, bool descendants,
                                       ChartOptions &options, const ModelContext &context,
                                       const QString &title, ChartPaging &paging)
    : QDialog(parent), options_(options), paging_(paging) {
    setObjectName(QStringLiteral("dialog2010"));
    setWindowTitle(caption);
    // The order here sets the indexes of checks_: 6 and 7 are the user fields, 8 and 9 marriage
    // and divorce, and 10 and 11 the layout options.
    const struct {
        int id;
        QString text;
        std::uint16_t value;
    } checks[] = {
        {101, QStringLiteral("C&odes"), options.codes},
        {102, QStringLiteral("&Child surnames"), options.childSurnames},
        {103, QStringLiteral("&Birth details"), options.birth},
        {104, QStringLiteral("Ba&ptism details"), options.baptism},
        {105, QStringLiteral("&Death details"), options.death},
        {106, QStringLiteral("B&urial details"), options.burial},
        {107, UserFieldLabel(context.userField1Name, 1), options.userField1},
        {108, UserFieldLabel(context.userField2Name, 2), options.userField2},
        {109, QStringLiteral("&Marriage details"), options.marriage},
        {110, QStringLiteral("Di&vorce details"), options.divorce},
        {120, QStringLiteral("&Wrap surnames"), options.wrapSurnames},
        {121, QStringLiteral("&Inside margins"), options.insideMargins},
    };
    // The loop runs by checks_.size(), so this array must have at least as many entries as
    // checks_.
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        auto *check = new QCheckBox(checks[i].text);
        check->setObjectName(QStringLiteral("check%1").arg(checks[i].id));
        check->setChecked(checks[i].value != 0);
        checks_[i] = check;
    }
    checks_[6]->setToolTip(QStringLiteral("Show the first user field"));
    checks_[7]->setToolTip(QStringLiteral("Show the second user field"));
    // Marriage and divorce are offered only for descendant charts; disabled boxes keep their
    // stored value, and accept writes that value back unchanged.
    checks_[8]->setEnabled(descendants);
    checks_[9]->setEnabled(descendants);

    auto *show = new QGroupBox(QStringLiteral("  Show"));
    auto *grid = new QGridLayout(show);
    // The first ten boxes fill five rows and two columns, down then across: i = 7 goes to row 2,
    // column 1.
    for (int i = 0; i < 10; ++i) grid->addWidget(checks_[std::size_t(i)], i % 5, i / 5);

    auto *layoutBox = new QGroupBox(QStringLiteral("  Layout"));
    auto *layoutGrid = new QGridLayout(layoutBox);
    layoutGrid->addWidget(checks_[10], 0, 0, 1, 3);
    layoutGrid->addWidget(checks_[11], 1, 0, 1, 3);
    // The generation limit is kept and shown as the text typed, not as a number.
    expandTo_ = new QLineEdit(FromCore(options.generations.Get()));
    expandTo_->setObjectName(QStringLiteral("edit122"));
    expandTo_->setMaxLength(kExpandToMax);
    // The field is eight digit widths wide, whatever the font.
    expandTo_->setMaximumWidth(expandTo_->fontMetrics().horizontalAdvance(u'0') * 8);
    expandTo_->setToolTip(QStringLiteral("Generations to show; 0 shows them all"));
    auto *expandLabel = new QLabel(QStringLiteral("&Expand to"));
    expandLabel->setBuddy(expandTo_);
    layoutGrid->addWidget(expandLabel, 2, 0);
    layoutGrid->addWidget(expandTo_, 2, 1);
    layoutGrid->addWidget(new QLabel(QStringLiteral("generations")), 2, 2);

    leaveOutEmpty_ = new QCheckBox(QStringLiteral("&Leave out empty pages"));
    leaveOutEmpty_->setObjectName(QStringLiteral("check124"));
    leaveOutEmpty_->setChecked(paging.leaveOutEmpty);
    leaveOutEmpty_->setToolTip(
        QStringLiteral("Print only the pages with names or details on them; the footer tells "
                       "each page's place"));
    fit_ = new QCheckBox(QStringLiteral("&Fit to"));
    fit_->setObjectName(QStringLiteral("check125"));
    fit_->setChecked(paging.fit);
    fit_->setToolTip(QStringLiteral("Scale the chart down to this many pages across, with text "
                                    "no smaller than 4 points"));
    pagesWide_ = new QLineEdit(QString::number(paging.pagesWide));
    pagesWide_->setObjectName(QStringLiteral("edit126"));
    pagesWide_->setMaxLength(kExpandToMax);
    pagesWide_->setMaximumWidth(pagesWide_->fontMetrics().horizontalAdvance(u'0') * 8);
    pagesWide_->setEnabled(paging.fit);
    // The pages field is enabled only while Fit to is checked, both at the start and after each
    // toggle.
    connect(fit_, &QCheckBox::toggled, pagesWide_, &QWidget::setEnabled);
    layoutGrid->addWidget(leaveOutEmpty_, 3, 0, 1, 3);
    layoutGrid->addWidget(fit_, 4, 0);
    layoutGrid->addWidget(pagesWide_, 4, 1);
    layoutGrid->addWidget(new QLabel(QStringLiteral("pages wide")), 4, 2);

    title_ = new QLineEdit(title);
    title_->setObjectName(QStringLiteral("edit123"));
    title_->setMaxLength(kTitleMax);
    // Room for a default title (label, names and code) without scrolling.
    title_->setMinimumWidth(title_->fontMetrics().horizontalAdvance(u'x') * 45);
    auto *titleLabel = new QLabel(QStringLiteral("R&eport title"));
    titleLabel->setBuddy(title_);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(title_, 1);

    // Its OK button ends the tab chain built below.
    const ButtonColumn column = OkCancelHelpColumn(this, kHelpContext, QStringLiteral("Print the chart with these settings"),
                                                QStringLiteral("Close without printing (Esc)"));

    auto *left = new QVBoxLayout;
    left->addWidget(show);
    left->addWidget(layoutBox);
    left->addLayout(titleRow);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(column.layout);

    // Tab order follows the options' order, then the title.
    QWidget *previous = checks_[0];
    // The chain runs through all twelve boxes in array order, then the two edits, the two paging
    // boxes, the title and OK.
    for (std::size_t i = 1; i < checks_.size(); ++i) {
        setTabOrder(previous, checks_[i]);
        previous = checks_[i];
    }
    setTabOrder(previous, expandTo_);
    setTabOrder(expandTo_, leaveOutEmpty_);
    setTabOrder(leaveOutEmpty_, fit_);
    setTabOrder(fit_, pagesWide_);
    setTabOrder(pagesWide_, title_);
    setTabOrder(title_, column.ok);
    checks_[0]->setFocus();
}

// AskChartOptions reads this after the dialog has closed but before it is destroyed.
QString ChartOptionsDialog::Title() const { return title_->text(); }

void ChartOptionsDialog::accept() {
    const std::string expandTo = ToCore(expandTo_->text());
    int limit = 0;
    // The generation text is checked first; on failure a message is shown, the field is selected,
    // and the dialog stays open with nothing written.
    if (!ReadGenerationLimit(expandTo, limit)) {
        MessageBox(this, QStringLiteral("Invalid generation limit."),
                   QStringLiteral("Invalid entry"), PromptIcon::Exclamation, PromptButtons::Ok,
                   PromptAnswer::Ok);
        expandTo_->setFocus();
        expandTo_->selectAll();
        return;
    }
    // Starts from the stored count, so with Fit to unchecked the pages field is not read, any text
    // in it cannot block OK, and the stored count is kept.
    int pagesWide = paging_.pagesWide;
    if (fit_->isChecked() && !ReadPagesWide(ToCore(pagesWide_->text()), pagesWide)) {
        MessageBox(this,
                   QStringLiteral("Invalid number of pages. Fit to 1 to %1 pages wide.")
                       .arg(kFitPagesWideMax),
                   QStringLiteral("Invalid entry"), PromptIcon::Exclamation, PromptButtons::Ok,
                   PromptAnswer::Ok);
        pagesWide_->setFocus();
        pagesWide_->selectAll();
        return;
    }
    // Must list the fields in the same order as the constructor's checks array, since fields[i]
    // takes the state of checks_[i].
    std::uint16_t *fields[] = {&options_.codes,      &options_.childSurnames, &options_.birth,
                               &options_.baptism,    &options_.death,         &options_.burial,
                               &options_.userField1, &options_.userField2,    &options_.marriage,
                               &options_.divorce,    &options_.wrapSurnames,
                               &options_.insideMargins};
    // Each field is written as 1 or 0, whatever nonzero value it held before.
    for (std::size_t i = 0; i < checks_.size(); ++i) *fields[i] = checks_[i]->isChecked() ? 1 : 0;
    // The validated text is stored as typed, not the number read from it.
    options_.generations.Set(expandTo);
    paging_.leaveOutEmpty = leaveOutEmpty_->isChecked();
    paging_.fit = fit_->isChecked();
    paging_.pagesWide = pagesWide;
    QDialog::accept();
}

bool AskChartOptions(QWidget *parent, const QString &caption, bool descendants,
                     ChartOptions &options, const ModelContext &context, QString &title,
                     ChartPaging &paging) {
    ChartOptionsDialog dialog(parent, caption, descendants, options, context, title, paging);
    // On Cancel it returns false, and the title, options and paging are left as they were.
    if (RunModal(dialog) != QDialog::Accepted) return false;
    title = dialog.Title();
    return true;
}
