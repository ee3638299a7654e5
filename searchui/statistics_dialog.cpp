/*
 * Shows the tree statistics as a grid of labelled read-only fields, computed once in the
 * constructor. StatisticsFields supplies each figure's label, edit id and text, and the rows
 * follow its order.
 */
#include "searchui/statistics_dialog.h"

#include "analysis/statistics.h"
#include "guicommon/qt_text.h"
#include "searchui/search_widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kHelpContext = 35;
}

StatisticsDialog::StatisticsDialog(QWidget *parent, const FamilyTree &tree,
                                   const ModelContext &context, std::optional<std::int32_t> today)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dialog2015"));
    setWindowTitle(QStringLiteral("Tree statistics"));
    // Hourglass during the computation, restored when the constructor returns.
    searchui::WaitCursor wait;
    const TreeStatistics statistics =
        today ? ComputeStatistics(tree, context, *today) : ComputeStatistics(tree, context);
    auto *grid = new QGridLayout;
    int row = 0;
    for (const StatisticsField &field : StatisticsFields(statistics)) {
        QLineEdit *edit = searchui::MakeValueEdit(this, field.editId);
        edit->setText(FromCore(*field.value));
        edit->setCursorPosition(0);
        // Each field is at least 48 'x' widths wide, however short its text is.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
        auto *label = new QLabel(QString::fromLatin1(field.label), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(searchui::MakeOkHelpRow(this, kHelpContext));
}
