/*
 * Lets the user pick a paper size and orientation for a printer that writes a PDF file. The picks
 * go into that QPrinter only when OK is pressed; Cancel leaves it unchanged. The paper list offers
 * seven fixed sizes, each carrying its QPageSize id as item data, and accept turns that data back
 * into a page size.
 */
#include "printing/pdf_setup_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

PdfSetupDialog::PdfSetupDialog(QPrinter &printer, QWidget *parent)
    : QDialog(parent), printer_(printer) {
    setObjectName(QStringLiteral("pdfSetup"));
    setWindowTitle(QStringLiteral("PDF file setup"));
    paper_ = new QComboBox;
    paper_->setObjectName(QStringLiteral("paperSize"));
    const QPageSize::PageSizeId sizes[] = {QPageSize::A4,     QPageSize::Letter, QPageSize::Legal,
                                           QPageSize::A3,     QPageSize::A5,     QPageSize::B5,
                                           QPageSize::Executive};
    const QPageLayout layout = printer.pageLayout();
    // Preselects the entry matching the printer's current size. If the printer's size is none of
    // these seven, the first entry (A4) stays current, and OK will then set A4.
    for (QPageSize::PageSizeId id : sizes) {
        paper_->addItem(QPageSize::name(id), int(id));
        if (layout.pageSize().id() == id) paper_->setCurrentIndex(paper_->count() - 1);
    }
    portrait_ = new QRadioButton(QStringLiteral("&Portrait"));
    portrait_->setObjectName(QStringLiteral("portrait"));
    landscape_ = new QRadioButton(QStringLiteral("&Landscape"));
    landscape_->setObjectName(QStringLiteral("landscape"));
    (layout.orientation() == QPageLayout::Landscape ? landscape_ : portrait_)->setChecked(true);

    auto *orientation = new QHBoxLayout;
    orientation->addWidget(portrait_);
    orientation->addWidget(landscape_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PdfSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PdfSetupDialog::reject);
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Paper &size"), paper_);
    form->addRow(QStringLiteral("Orientation"), orientation);
    form->addRow(buttons);
}

void PdfSetupDialog::accept() {
    // The id stored with the current entry is cast back to PageSizeId.
    printer_.setPageSize(QPageSize(QPageSize::PageSizeId(paper_->currentData().toInt())));
    printer_.setPageOrientation(landscape_->isChecked() ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
    QDialog::accept();
}
