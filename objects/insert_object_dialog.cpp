/*
 * Offers a modal choice among the file types in the system MIME database, with common attachment
 * kinds first, together with a "link to file" checkbox. Choose records the MIME name of the
 * selected entry and accepts the dialog. ChooseObjectFile takes such a type name and opens a file
 * dialog filtered to that type, with an all-files filter always added.
 */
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
#include <iterator>
#include <vector>

namespace {

// The kinds of file people attach come first: pictures, PDF, text, office
// documents; every other kind after them.
int AttachGroup(const QString &mimeType) {
    // Shorter rows are padded with null pointers up to 10 entries, which is why the loop skips
    // null names.
    static const char *const kFirst[][10] = {
        {"image/jpeg", "image/png", "image/gif", "image/bmp", "image/tiff", "image/webp", "image/heif", "image/svg+xml"},
        {"application/pdf"},
        {"text/plain", "application/rtf", "text/html", "text/csv", "text/markdown"},
        {"application/vnd.oasis.opendocument.text", "application/vnd.oasis.opendocument.spreadsheet",
         "application/vnd.oasis.opendocument.presentation", "application/msword",
         "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "application/vnd.ms-excel",
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "application/vnd.ms-powerpoint",
         "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    };
    // For example, "image/png" gives group 0, "application/pdf" gives 1, and "application/zip"
    // gives 4, placing it after every listed group.
    for (int group = 0; group < int(std::size(kFirst)); ++group)
        for (const char *name : kFirst[group])
            if (name && mimeType == QLatin1String(name)) return group;
    return int(std::size(kFirst));
}

}  // namespace

InsertObjectDialog::InsertObjectDialog(QWidget *owner) : QDialog(owner) {
    setObjectName(QStringLiteral("dialog2012"));
    setWindowTitle(QStringLiteral("Insert object"));
    auto *layout = new QVBoxLayout(this);
    list101_ = new QListWidget(this);
    list101_->setObjectName(QStringLiteral("list101"));
    auto *label = new QLabel(QStringLiteral("&Select object:"), this);
    label->setBuddy(list101_);
    // The file types that files can be recognised by, by their readable names.
    struct Kind {
        int group;
        QString comment, name;
    };
    std::vector<Kind> kinds;
    for (const QMimeType &type : QMimeDatabase().allMimeTypes()) {
        // Types without a readable name or without file name patterns are left out, since nothing
        // could be shown for them or matched against a file.
        if (type.comment().isEmpty() || type.globPatterns().isEmpty()) continue;
        kinds.push_back({AttachGroup(type.name()), type.comment(), type.name()});
    }
    // Entries are sorted by group, then by readable name without regard to case, and then
    // case-sensitively, so names that differ only in case still get a fixed order.
    std::sort(kinds.begin(), kinds.end(), [](const Kind &a, const Kind &b) {
        if (a.group != b.group) return a.group < b.group;
        const int byName = a.comment.compare(b.comment, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a.comment < b.comment;
    });
    for (const Kind &kind : kinds) {
        auto *item = new QListWidgetItem(kind.comment, list101_);
        // The MIME name kept here is what Choose reads out, and the tooltip shows it as well.
        item->setData(Qt::UserRole, kind.name);
        item->setToolTip(kind.name);
    }
    // The entry with the focus frame is the chosen one, so Enter goes on at once.
    list101_->setCurrentRow(0);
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
    // OK and a double click both go through Choose, so both need a selected entry.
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
    // An unknown or empty type name leaves only the "All files (*)" filter.
    if (type.isValid()) filters << type.filterString();
    filters << QStringLiteral("All files (*)");
    dialog.setNameFilters(filters);
    // Cancelling, or accepting with no file selected, gives an empty string.
    if (RunModal(dialog) != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}
