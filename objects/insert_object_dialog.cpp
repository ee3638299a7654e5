#include "objects/insert_object_dialog.h"

#include "guicommon/modal.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

InsertObjectDialog::InsertObjectDialog(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("dialog2012"));
    setWindowTitle(QStringLiteral("Insert object"));
    auto *layout = new QVBoxLayout(this);
    list101_ = new QListWidget(this);
    list101_->setObjectName(QStringLiteral("list101"));
    auto *label = new QLabel(QStringLiteral("&Select object:"), this);
    label->setBuddy(list101_);
    // The file types that files can be recognised by, by their readable names.
    const QList<QMimeType> types = QMimeDatabase().allMimeTypes();
    for (const QMimeType &type : types) {
        if (type.comment().isEmpty() || type.globPatterns().isEmpty()) continue;
        auto *item = new QListWidgetItem(type.comment(), list101_);
        item->setData(Qt::UserRole, type.name());
        item->setToolTip(type.name());
    }
    list101_->sortItems();
    link_ = new QCheckBox(QStringLiteral("&Link to file"), this);
    link_->setObjectName(QStringLiteral("check102"));
    link_->setToolTip(QStringLiteral("Keep only the file's path instead of a copy of the file"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("button998"));
    layout->addWidget(label);
    layout->addWidget(list101_);
    layout->addWidget(link_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &InsertObjectDialog::Choose);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelp(19); });
    connect(list101_, &QListWidget::itemDoubleClicked, this, &InsertObjectDialog::Choose);
    resize(360, 420);
}

bool InsertObjectDialog::LinkToFile() const { return link_->isChecked(); }

void InsertObjectDialog::Choose() {
    QListWidgetItem *item = list101_->currentItem();
    // OK without a chosen class does nothing.
    if (!item || !item->isSelected()) return;
    className_ = item->data(Qt::UserRole).toString();
    accept();
}

QString ChooseObjectFile(QWidget *owner, const QString &className) {
    QFileDialog dialog(owner, QStringLiteral("Insert object"));
    dialog.setObjectName(QStringLiteral("objectFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QMimeType type = QMimeDatabase().mimeTypeForName(className);
    QStringList filters;
    if (type.isValid()) filters << type.filterString();
    filters << QStringLiteral("All files (*)");
    dialog.setNameFilters(filters);
    if (RunModal(dialog) != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}
