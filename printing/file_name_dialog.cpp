/*
 * Runs the program's modal File Open and File Save As dialogs, with a queue of canned answers so a
 * dialog can be answered without being shown. FileNameWindow builds a name field, a folder list, a
 * type list and, for Open only, a file list. List() is the step everything returns to: it expands
 * the typed text, moves the process's current directory to that folder, refills the lists and puts
 * the name pattern back in the name field. Ok() asks PlanOk what the typed text means, then either
 * lists again or accepts with a file path. FileNameDialog takes a queued answer first and
 * otherwise runs the window, finally moving the current directory to the chosen file's folder.
 */
#include "printing/file_name_dialog.h"

#include "guicommon/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <deque>

namespace {

constexpr int kHelpContext = 20;
// Longer than the old 79 characters: paths here are often deeper.
constexpr int kNameLength = 255;

// A function-local static, so the queue exists on first use and is shared by every dialog; each
// FileNameDialog call takes its front entry, first in first out.
std::deque<QString> &NextNames() {
    static std::deque<QString> names;
    return names;
}

// Clears a list's selection when it loses the focus, so that OK and Enter
// act on the name field and not on a stale entry.
class ClearOnFocusOut : public QObject {
public:
    using QObject::QObject;

protected:
    // The base result is returned, so the focus-out still reaches the view; the filter only adds
    // the clearing.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::FocusOut) {
            if (auto *view = qobject_cast<QAbstractItemView *>(watched)) view->clearSelection();
        }
        return QObject::eventFilter(watched, event);
    }
};

class FileNameWindow : public QDialog {
public:
    FileNameWindow(QWidget *parent, FileDialogKind kind, const QString &title,
                   const QString &resultPath, const QStringList &fileTypes);
    // Empty until Ok() accepts; FileNameDialog treats an accepted dialog with an empty result as a
    // cancel.
    QString Result() const { return result_; }

private:
    bool List(const QString &workName);
    void FillFiles(const QDir &dir, const QString &name);
    void FillDirectories(const QDir &dir);
    void Ok();
    void TypeChanged(int index);
    void DirectorySelected();
    void FileSelected();
    QString TypeEntry() const;

    const bool open_;
    const QStringList fileTypes_;
    // The name pattern last listed, such as "*.tre"; the folder list and the type change both
    // build new text from it.
    QString filter_;
    QString result_;
    QLineEdit *name_;
    QComboBox *types_;
    QLabel *directory_;
    QListWidget *directories_;
    // Stays null for Save As; every use below checks it or runs only where it was created.
    QTreeWidget *files_ = nullptr;
    QPushButton *ok_;
};

// setBuddy makes the label's "&" letter move the focus to the field.
QLabel *Buddy(const QString &text, QWidget *field, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

FileNameWindow::FileNameWindow(QWidget *parent, FileDialogKind kind, const QString &title,
                               const QString &resultPath, const QStringList &fileTypes)
    : QDialog(parent), open_(kind == FileDialogKind::Open), fileTypes_(fileTypes) {
    // The object name carries the kind's value: Open gives "dialog32515", Save As "dialog32516".
    setObjectName(QStringLiteral("dialog%1").arg(int(kind)));
    setWindowTitle(!title.isEmpty() ? title
                   : open_           ? QStringLiteral("File Open")
                                     : QStringLiteral("File Save As"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("edit100"));
    name_->setMaxLength(kNameLength);
    if (open_) {
        files_ = new QTreeWidget(this);
        files_->setObjectName(QStringLiteral("list102"));
        files_->setRootIsDecorated(false);
        files_->setUniformRowHeights(true);
        files_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Modified")});
        // Only the header's size column is right-aligned here; FillFiles aligns each row's size
        // cell the same way.
        files_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The name takes what is left; size and date always show whole.
        QHeaderView *header = files_->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
        header->setSectionsMovable(false);
    }
    types_ = new QComboBox(this);
    types_->setObjectName(QStringLiteral("combo108"));
    types_->addItems(fileTypes_);
    directory_ = new QLabel(this);
    directory_->setObjectName(QStringLiteral("static101"));
    directory_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    directory_->setWordWrap(true);
    directories_ = new QListWidget(this);
    directories_->setObjectName(QStringLiteral("list103"));

    auto *buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("button1"));
    ok_->setText(QStringLiteral("&OK"));
    ok_->setDefault(true);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("button2"));
    cancel->setText(QStringLiteral("&Cancel"));
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("button998"));
    buttons->addButton(help, QDialogButtonBox::HelpRole);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Buddy(QStringLiteral("File&name:"), name_, this), 0, 0);
    grid->addWidget(name_, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Directory:"), this), 0, 1);
    grid->addWidget(directory_, 1, 1);
    if (files_) {
        grid->addWidget(Buddy(QStringLiteral("&Files:"), files_, this), 2, 0);
        grid->addWidget(files_, 3, 0);
    }
    grid->addWidget(Buddy(QStringLiteral("&Directories:"), directories_, this), 2, 1);
    grid->addWidget(directories_, 3, 1);
    if (files_) {
        grid->addWidget(Buddy(QStringLiteral("File &type:"), types_, this), 4, 0);
        grid->addWidget(types_, 5, 0);
    } else {
        // Without a file list the type sits under the name, beside the folders.
        grid->addWidget(Buddy(QStringLiteral("File &type:"), types_, this), 2, 0);
        // Row 3 takes the spare height (setRowStretch below); AlignTop keeps the combo at its own
        // height at the top of that row.
        grid->addWidget(types_, 3, 0, Qt::AlignTop);
    }
    grid->addWidget(buttons, 6, 0, 1, 2);
    grid->setRowStretch(3, 1);
    // Open splits the width 3:2 between the file and the folder side; Save As splits it evenly.
    grid->setColumnStretch(0, open_ ? 3 : 1);
    grid->setColumnStretch(1, open_ ? 2 : 1);
    // The cast gives both branches of the conditional one type; the order is name, files (when
    // there are any), folders, types.
    setTabOrder(name_, files_ ? static_cast<QWidget *>(files_) : directories_);
    if (files_) setTabOrder(files_, directories_);
    setTabOrder(directories_, types_);
    resize(open_ ? QSize(760, 460) : QSize(600, 360));

    // One filter object serves both lists; as a child of the dialog it is deleted with it.
    auto *clearer = new ClearOnFocusOut(this);
    directories_->installEventFilter(clearer);
    if (files_) files_->installEventFilter(clearer);

    // An initial name in a folder that does not exist falls back to all files here.
    if (!List(resultPath)) List(QStringLiteral("*.*"));
    // For "print.txt" the extension is ".txt", whose letters match "TXT  Text file" at index 0; a
    // wildcard name such as "*.tre" gives an empty extension, -1, and the combo keeps its first
    // entry.
    const int initialType = TypeIndexForExtension(fileTypes_, InitialExtension(resultPath));
    if (initialType >= 0) types_->setCurrentIndex(initialType);
    name_->selectAll();
    name_->setFocus();
    // OK starts disabled for an empty name; the textChanged connection below keeps it in step
    // afterwards.
    ok_->setEnabled(!name_->text().isEmpty());

    connect(name_, &QLineEdit::textChanged, ok_, [this](const QString &text) { ok_->setEnabled(!text.isEmpty()); });
    connect(ok_, &QPushButton::clicked, this, &FileNameWindow::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(kHelpContext); });
    connect(types_, &QComboBox::currentIndexChanged, this, &FileNameWindow::TypeChanged);
    connect(directories_, &QListWidget::itemSelectionChanged, this, &FileNameWindow::DirectorySelected);
    connect(directories_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        List(item->data(Qt::UserRole).toString() + filter_);
    });
    if (files_) {
        connect(files_, &QTreeWidget::itemSelectionChanged, this, &FileNameWindow::FileSelected);
        // The file's name goes into the field and Ok() runs as if OK were pressed, so it goes
        // through PlanOk like a typed name.
        connect(files_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
            name_->setText(item->text(0));
            Ok();
        });
    }
}

QString FileNameWindow::TypeEntry() const {
    const int index = types_->currentIndex();
    // Guards the -1 index of an empty combo and any index past the list.
    return index >= 0 && index < fileTypes_.size() ? fileTypes_[index] : QString();
}

bool FileNameWindow::List(const QString &workName) {
    // Relative text is taken against the process's current directory, which each successful List
    // moves.
    const QString full = ExpandPath(workName, QDir::currentPath(), QDir::homePath());
    QString name = FileNamePart(full);
    // A path ending in "/" has no name part; it lists every file with "*".
    if (name.isEmpty()) name = QStringLiteral("*");
    const QDir dir(DirectoryPart(full));
    // On failure nothing has changed yet: lists, current directory, filter and name field stay as
    // they were, so the caller can fall back or beep.
    if (!dir.exists() || !dir.isReadable()) return false;
    // The program follows the dialog's folder, as the next dialog expects.
    QDir::setCurrent(dir.absolutePath());
    directory_->setText(QDir::currentPath());
    if (files_) FillFiles(dir, name);
    FillDirectories(dir);
    // A plain name such as "print.txt" also becomes the filter: the file list then shows just that
    // file and the field keeps that name.
    filter_ = name;
    name_->setText(filter_);
    name_->selectAll();
    return true;
}

void FileNameWindow::FillFiles(const QDir &dir, const QString &name) {
    // Blocking signals keeps clear() and the refill from running FileSelected, which would
    // overwrite the name field.
    const QSignalBlocker blocker(files_);
    files_->clear();
    const QLocale locale;
    const QFileInfoList entries =
        dir.entryInfoList({name}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : entries) {
        auto *item = new QTreeWidgetItem(files_);
        item->setText(0, info.fileName());
        item->setText(1, locale.toString(info.size()));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, locale.toString(info.lastModified(), QLocale::ShortFormat));
    }
}

void FileNameWindow::FillDirectories(const QDir &dir) {
    const QSignalBlocker blocker(directories_);
    directories_->clear();
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    auto add = [this](const QIcon &icon, const QString &text, const QString &prefix) {
        auto *item = new QListWidgetItem(icon, text, directories_);
        item->setData(Qt::UserRole, prefix);
    };
    // ".." is left out at the root; each item's UserRole holds the prefix that DirectorySelected
    // and a double-click put before filter_.
    if (!dir.isRoot()) add(folder, QStringLiteral(".."), QStringLiteral("../"));
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        add(folder, sub, sub + u'/');
    // What drives were: the file system's root and the home folder.
    const QIcon drive = style()->standardIcon(QStyle::SP_DriveHDIcon);
    // The root and home entries are added for every folder, after its subfolders.
    add(drive, QStringLiteral("/"), QStringLiteral("/"));
    add(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("~"), QStringLiteral("~/"));
}

void FileNameWindow::DirectorySelected() {
    const QList<QListWidgetItem *> selected = directories_->selectedItems();
    if (selected.isEmpty()) return;
    name_->setText(selected.first()->data(Qt::UserRole).toString() + filter_);
}

void FileNameWindow::FileSelected() {
    const QList<QTreeWidgetItem *> selected = files_->selectedItems();
    if (selected.isEmpty()) return;
    name_->setText(selected.first()->text(0));
}

// The name's extension is swapped for the entry's letters, so "*.tre" becomes "*.ged" and is
// listed again; only a name whose folder cannot be listed is left in the field unlisted.
void FileNameWindow::TypeChanged(int index) {
    if (index < 0 || index >= fileTypes_.size()) return;
    const QString name = WithTypeExtension(name_->text(), fileTypes_[index]);
    if (!List(name)) name_->setText(name);
}

void FileNameWindow::Ok() {
    if (name_->text().isEmpty()) return;
    const OkPlan plan = PlanOk(name_->text(), QDir::currentPath(), QDir::homePath(), filter_,
                               directories_->hasFocus(), TypeEntry());
    // Listing is tried first: a typed "docs" that names a folder lists "docs/" plus the filter and
    // keeps the dialog open.
    if (List(plan.listPath)) return;
    if (plan.stayOnFailure) {
        QApplication::beep();
        name_->setFocus();
        name_->selectAll();
        return;
    }
    // plan.file already carries the default extension from the current type entry.
    result_ = plan.file;
    accept();
}

}  // namespace

QStringList TreeFileTypes() {
    // Each entry starts with the three letters used as its extension.
    return {QStringLiteral("TRE  Tarvish tree file"), QStringLiteral("GED  PAF GEDCOM file")};
}

QStringList TextFileTypes() { return {QStringLiteral("TXT  Text file")}; }

bool FileNameDialog(QWidget *parent, FileDialogKind kind, const QString &title,
                    QString &resultPath, const QStringList &fileTypes) {
    // A queued answer replaces the window: an empty string answers Cancel, any other path is made
    // absolute against the current directory.
    if (!NextNames().empty()) {
        const QString next = NextNames().front();
        NextNames().pop_front();
        if (next.isEmpty()) return false;
        resultPath = QFileInfo(next).absoluteFilePath();
        return true;
    }
    FileNameWindow dialog(parent, kind, title, resultPath, fileTypes);
    if (RunModal(dialog) != QDialog::Accepted || dialog.Result().isEmpty()) return false;
    resultPath = dialog.Result();
    const QFileInfo chosen(resultPath);
    // Browsing has already moved the current directory through List; on success it ends on the
    // chosen file's folder when that folder exists.
    if (chosen.absoluteDir().exists()) QDir::setCurrent(chosen.absolutePath());
    return true;
}

void SetNextFileName(const QString &path) { NextNames().push_back(path); }

bool HasNextFileName() { return !NextNames().empty(); }

void ClearNextFileNames() { NextNames().clear(); }
