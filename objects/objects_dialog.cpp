/*
 * Runs the modal Objects dialog over a caller's ObjectListData, editing its objects in place and
 * recording in changed_ whether anything changed. entries_ holds one picture and one private copy
 * per object, at the same index as list_.objects; every insert and removal changes both along with
 * the list widget's rows. shown_ names the object whose description the edit field holds, so
 * StoreDescription writes to that object even after the selection has moved. Copies of embedded
 * objects opened in other applications are read back when the dialog is activated again, when it
 * is destroyed, and once more by EditObjects after it closes.
 */
#include "objects/objects_dialog.h"

#include "guicommon/char_limit.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "model/unicode_text.h"
#include "objects/attached_object.h"
#include "objects/insert_object_dialog.h"
#include "objects/object_clipboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kEntryHeight = 60;
constexpr int kDescriptionLength = 99;
// Names of the object verbs; the menu gives verb v the command number (v + 12) * 16, so 192 is
// Open and 208 is Edit.
const char *kVerbs[] = {"Open", "Edit"};

// Draws the entries from the dialog's pictures and descriptions.
class EntryDelegate : public QStyledItemDelegate {
public:
    EntryDelegate(QObject *parent, std::function<void(QPainter &, const QRect &, int)> draw)
        : QStyledItemDelegate(parent), draw_(std::move(draw)) {}
    // Fills the background and sets the pen for the selection state first, so that DrawObjectEntry
    // draws its rectangle and text in the matching colours.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        draw_(*painter, option.rect, index.row());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(Qt::DotLine);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {300, kEntryHeight}; }

private:
    std::function<void(QPainter &, const QRect &, int)> draw_;
};

QString Readable(const AttachedObject &object) { return ReadableClassName(QString::fromUtf8(object.mimeType)); }

void Tell(QWidget *parent, const QString &text, const QString &caption) {
    MessageBox(parent, text, caption, PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
}

}  // namespace

ObjectsDialog::ObjectsDialog(QWidget *owner, ObjectListData &list, const QString &title, bool displayLarge)
    : QDialog(owner), list_(list), displayLarge_(displayLarge) {
    setObjectName(QStringLiteral("dialog2011"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    editMenu_ = menuBar->addMenu(QStringLiteral("&Edit"));
    editMenu_->setObjectName(QStringLiteral("objectsMenu"));
    layout->setMenuBar(menuBar);
    // The menu is rebuilt every time it is shown, so the verb submenu always matches the current
    // selection and clipboard.
    connect(editMenu_, &QMenu::aboutToShow, this, [this] { UpdateMenu(editMenu_); });
    // The dialog holds the clipboard commands, so their keys work before the menu was ever opened.
    auto command = [this](const QString &text, int id, const QKeySequence &keys) {
        auto *a = new QAction(text, this);
        a->setObjectName(QStringLiteral("command%1").arg(id));
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        addAction(a);
        return a;
    };
    cut_ = command(QStringLiteral("Cu&t"), CmCut, QKeySequence::Cut);
    copy_ = command(QStringLiteral("Cop&y"), CmCopy, QKeySequence::Copy);
    paste_ = command(QStringLiteral("&Paste"), CmPaste, QKeySequence::Paste);
    pasteLink_ = command(QStringLiteral("Paste &Link"), CmPasteLink, QKeySequence());
    // Paste and Paste Link follow the clipboard, even while no menu is open.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ObjectsDialog::UpdateActions);

    list105_ = new QListWidget(this);
    list105_->setObjectName(QStringLiteral("list105"));
    list105_->setItemDelegate(new EntryDelegate(list105_, [this](QPainter &p, const QRect &r, int row) {
        // A row with no entry yet, during insertion or removal, is left blank.
        if (row < 0 || size_t(row) >= entries_.size()) return;
        DrawObjectEntry(p, r, entries_[size_t(row)].picture, FromCore(list_.objects[size_t(row)].description),
                        displayLarge_);
    }));
    list105_->setContextMenuPolicy(Qt::CustomContextMenu);
    list105_->setMinimumSize(420, 4 * kEntryHeight);
    layout->addWidget(list105_);
    list105_->installEventFilter(this);

    edit106_ = new QLineEdit(this);
    edit106_->setObjectName(QStringLiteral("edit106"));
    // Matches the 99-character limit that StoreDescription and InsertObject apply again.
    LimitChars(edit106_, kDescriptionLength);
    edit106_->installEventFilter(this);
    auto *descriptionLabel = new QLabel(QStringLiteral("&Description:"), this);
    descriptionLabel->setBuddy(edit106_);
    auto *descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(descriptionLabel);
    descriptionRow->addWidget(edit106_);
    layout->addLayout(descriptionRow);
    text101_ = new QLabel(this);
    text101_->setObjectName(QStringLiteral("text101"));
    layout->addWidget(text101_);
    check112_ = new QCheckBox(QStringLiteral("&Print object with notes"), this);
    check112_->setObjectName(QStringLiteral("check112"));
    layout->addWidget(check112_);

    auto *buttons = new QHBoxLayout;
    auto makeButton = [&](int id, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QStringLiteral("button%1").arg(id));
        b->setAutoDefault(true);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *insert = makeButton(345, QStringLiteral("&Insert"));
    delete332_ = makeButton(332, QStringLiteral("De&lete"));
    QPushButton *close = makeButton(333, QStringLiteral("&Close"));
    QPushButton *help = makeButton(998, QStringLiteral("&Help"));
    layout->addLayout(buttons);
    delete332_->setEnabled(false);
    check112_->setEnabled(false);

    connect(insert, &QPushButton::clicked, this, &ObjectsDialog::Insert);
    connect(delete332_, &QPushButton::clicked, this, &ObjectsDialog::Delete);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(18); });
    // A click makes its row current before selecting it: follow the selection.
    connect(list105_, &QListWidget::itemSelectionChanged, this, [this] {
        StoreDescription();
        ShowSelected();
        UpdateActions();
    });
    connect(list105_, &QListWidget::itemDoubleClicked, this, [this] { Activate(0); });
    connect(list105_, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(this);
        UpdateMenu(&menu);
        menu.exec(list105_->viewport()->mapToGlobal(at));
    });
    connect(edit106_, &QLineEdit::editingFinished, this, &ObjectsDialog::StoreDescription);
    connect(check112_, &QCheckBox::clicked, this, [this](bool on) {
        // The flag goes straight into the object; unlike the description it needs no later store.
        int i = SelectedIndex();
        if (i < 0) return;
        list_.objects[size_t(i)].printWithNotes = on ? 1 : 0;
        changed_ = true;
    });

    for (size_t i = 0; i < list_.objects.size(); ++i) AddEntry(int(i));
    ClearDisplay();
    UpdateActions();
}

ObjectsDialog::~ObjectsDialog() {
    // The copies go with the open list; edits made meanwhile are kept first.
    TakeBackEditedCopies();
    // Each copy's file is deleted only after its edits were read back by the line above.
    for (Entry &e : entries_) RemoveObjectCopy(e.copy);
}

int ObjectsDialog::SelectedIndex() const {
    int row = list105_->currentRow();
    // A current row without a selection counts as nothing selected, so the buttons and commands
    // act on no object.
    return row >= 0 && list105_->item(row) && list105_->item(row)->isSelected() ? row : -1;
}

void ObjectsDialog::AddEntry(int at) {
    const AttachedObject &object = list_.objects[size_t(at)];
    // Inserted at the same index as the object, keeping entries_ parallel to list_.objects; the
    // copy starts empty and is written only on Activate.
    entries_.insert(entries_.begin() + at, Entry{ObjectPicture(object), ObjectCopy{}});
    auto *item = new QListWidgetItem;
    item->setSizeHint(QSize(300, kEntryHeight));
    item->setToolTip(object.IsLinked() ? QString::fromUtf8(object.path) : QString::fromUtf8(object.fileName));
    list105_->insertItem(at, item);
}

void ObjectsDialog::ShowSelected() {
    const int i = SelectedIndex();
    shown_ = i;
    if (i < 0) {
        ClearDisplay();
        return;
    }
    const AttachedObject &object = list_.objects[size_t(i)];
    edit106_->setText(FromCore(object.description));
    QString what = object.IsLinked() ? QStringLiteral("This is a linked ") : QStringLiteral("This is an embedded ");
    QString text = what + Readable(object) + QStringLiteral(" object");
    // The missing flag comes from the picture as built at insert or last activation, not from a
    // fresh check.
    if (object.IsLinked() && entries_[size_t(i)].picture.IsMissing()) text += QStringLiteral(" (file not found)");
    text101_->setText(text);
    edit106_->setEnabled(true);
    check112_->setEnabled(true);
    check112_->setChecked(object.printWithNotes != 0);
    delete332_->setEnabled(true);
}

void ObjectsDialog::ClearDisplay() {
    shown_ = -1;
    edit106_->clear();
    // A description typed with nothing selected would belong to no object.
    edit106_->setEnabled(false);
    text101_->clear();
    check112_->setChecked(false);
    check112_->setEnabled(false);
    delete332_->setEnabled(false);
}

void ObjectsDialog::StoreDescription() {
    // Nothing is shown, or the shown index is stale; the text then belongs to no object and is
    // dropped.
    if (shown_ < 0 || size_t(shown_) >= list_.objects.size()) return;
    std::string text(FirstChars(ToCore(edit106_->text()), kDescriptionLength));
    AttachedObject &object = list_.objects[size_t(shown_)];
    // Storing the same text again does not set changed_.
    if (text == object.description) return;
    object.description = text;
    changed_ = true;
    list105_->viewport()->update();
}

int ObjectsDialog::InsertionPlace() const {
    int i = SelectedIndex();
    return i >= 0 ? i : int(list_.objects.size());
}

void ObjectsDialog::InsertObject(int at, AttachedObject object) {
    StoreDescription();
    // The rows move: the shown description belongs to no row until the new one is shown.
    shown_ = -1;
    // Objects arriving from the clipboard have no name; each gets a new one here.
    object.name = NextObjectName();
    CutChars(object.description, kDescriptionLength);
    list_.objects.insert(list_.objects.begin() + at, std::move(object));
    AddEntry(at);
    changed_ = true;
    // Selecting the new row shows it; the selection signal stores nothing, because shown_ was
    // reset above.
    list105_->setCurrentRow(at);
    ShowSelected();
}

void ObjectsDialog::Insert() {
    InsertObjectDialog chooser(this);
    if (RunModal(chooser) != QDialog::Accepted) return;
    const QString file = ChooseObjectFile(this, chooser.ClassName());
    if (file.isEmpty()) return;
    AttachedObject object;
    object.mimeType = MimeTypeOfFile(file);
    // A link records the path and file name only; embedding reads the bytes now and stops here on
    // failure.
    if (chooser.LinkToFile()) {
        object.kind = uint8_t(ObjectKind::Linked);
        object.path = file.toStdString();
        object.fileName = QFileInfo(file).fileName().toStdString();
    } else {
        switch (ReadFileToEmbed(file.toStdString(), object)) {
        case EmbedResult::Read: break;
        case EmbedResult::TooLarge:
            Tell(this, QString::fromLatin1(kObjectTooLargeText), QStringLiteral("Insert object"));
            return;
        case EmbedResult::CannotRead:
            Tell(this, QStringLiteral("File error... Cannot open this file."), QStringLiteral("Insert object"));
            return;
        }
    }
    object.printWithNotes = 1;
    // The class name, for example "PNG image", becomes the first description; it is empty for an
    // unknown type.
    object.description = ToCore(Readable(object));
    InsertObject(InsertionPlace(), std::move(object));
}

void ObjectsDialog::RemoveAt(int index) {
    // The entry's private file is deleted before the entry that names it is erased.
    RemoveObjectCopy(entries_[size_t(index)].copy);
    entries_.erase(entries_.begin() + index);
    list_.objects.erase(list_.objects.begin() + index);
    shown_ = -1;
    delete list105_->takeItem(index);
    // Nothing stays selected after a removal, so Delete and Cut need a fresh selection.
    list105_->setCurrentRow(-1);
    list105_->clearSelection();
    ClearDisplay();
    changed_ = true;
}

void ObjectsDialog::Delete() {
    int i = SelectedIndex();
    if (i >= 0) RemoveAt(i);
}

void ObjectsDialog::CutOrCopy(bool cut) {
    const int i = SelectedIndex();
    if (i < 0) return;
    StoreDescription();
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Clearing first, then testing what the clipboard really holds, catches a copy that did not
    // take.
    clipboard->clear();
    clipboard->setMimeData(ObjectMimeData(list_.objects[size_t(i)]));
    if (!CanPasteObject(clipboard->mimeData())) {
        Tell(this, QStringLiteral("Error - Object not copied."),
             cut ? QStringLiteral("Cut object") : QStringLiteral("Copy object"));
        return;
    }
    // A cut removes the object only after the copy was confirmed, so a failed cut loses nothing.
    if (cut) RemoveAt(i);
}

void ObjectsDialog::Paste(bool link) {
    QStringList refused;
    std::vector<AttachedObject> objects =
        ObjectsFromMimeData(QGuiApplication::clipboard()->mimeData(), link, &refused);
    // The place is taken once; at++ keeps pasted objects in clipboard order, and the last one
    // inserted ends up selected.
    int at = InsertionPlace();
    for (AttachedObject &object : objects) InsertObject(at++, std::move(object));
    if (!refused.isEmpty())
        Tell(this, QString::fromLatin1(kObjectTooLargeText) + QStringLiteral("\n") + refused.join(u'\n'),
             QStringLiteral("Paste object"));
}

void ObjectsDialog::Activate(int verb) {
    const int i = SelectedIndex();
    if (i < 0 || verb < 0 || verb >= int(std::size(kVerbs))) return;
    StoreDescription();
    AttachedObject &object = list_.objects[size_t(i)];
    Entry &entry = entries_[size_t(i)];
    QString path;
    if (object.IsLinked()) {
        path = QString::fromUtf8(object.path);
        // The picture is rebuilt so that a linked file deleted or restored since the last check is
        // noticed before opening.
        entry.picture = ObjectPicture(object);
        if (entry.picture.IsMissing()) path.clear();
    } else if (object.IsEmbedded()) {
        // Edits made to an earlier copy come back before it is replaced.
        if (TakeBackCopy(entry.copy, object)) changed_ = true;
        RemoveObjectCopy(entry.copy);
        // A fresh copy on every activation, so the application opens the object's current bytes
        // under a new record.
        entry.copy = WriteObjectCopy(object);
        path = entry.copy.path;
    }
    if (path.isEmpty() || !OpenLocalFile(path))
        Tell(this, QStringLiteral("An error occurred involving the object's application."),
             QStringLiteral("OLE Operation Failed"));
    list105_->viewport()->update();
}

void ObjectsDialog::TakeBackEditedCopies() {
    bool any = false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Copies not written yet, or unchanged, return false and cost only a file check.
        if (TakeBackCopy(entries_[i].copy, list_.objects[i])) {
            // The picture is rebuilt from the new bytes, so an edited image shows as edited.
            entries_[i].picture = ObjectPicture(list_.objects[i]);
            any = true;
        }
    }
    if (!any) return;
    changed_ = true;
    list105_->viewport()->update();
}

bool ObjectsDialog::eventFilter(QObject *watched, QEvent *e) {
    if (watched == edit106_ && e->type() == QEvent::KeyPress) {
        // Enter ends the description; it must not reach the dialog's default button.
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            StoreDescription();
            // Moving the focus away ends editing without closing the dialog.
            list105_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    } else if (watched == list105_ && e->type() == QEvent::FocusIn) {
        // Reached from the keyboard, the entry with the focus frame is the selected one.
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        // Mouse and popup focus changes are left alone, since a click makes its own selection.
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && list105_->count() > 0 &&
            list105_->selectedItems().isEmpty()) {
            const int row = list105_->currentRow();
            // The row that already had the focus frame is selected, or the first row when none had
            // it.
            list105_->setCurrentRow(row < 0 ? 0 : row, QItemSelectionModel::ClearAndSelect);
        }
    }
    return QDialog::eventFilter(watched, e);
}

void ObjectsDialog::UpdateActions() {
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    const bool selected = SelectedIndex() >= 0;
    cut_->setEnabled(selected);
    copy_->setEnabled(selected);
    paste_->setEnabled(CanPasteObject(clip));
    // CanPasteLink also refuses our own embedded objects, whose file is only a temporary copy.
    pasteLink_->setEnabled(CanPasteLink(clip));
}

bool ObjectsDialog::event(QEvent *e) {
    // Coming back from the application that edited a copy.
    if (e->type() == QEvent::WindowActivate) TakeBackEditedCopies();
    return QDialog::event(e);
}

void ObjectsDialog::RunCommand(int command) {
    switch (command) {
    case CmCut: CutOrCopy(true); return;
    case CmCopy: CutOrCopy(false); return;
    case CmPaste: Paste(false); return;
    case CmPasteLink: Paste(true); return;
    default:
        // Verb commands run in steps of 16; for example 208 / 16 - 12 = 1 is Edit, and Activate
        // ignores anything outside kVerbs.
        if (command >= CmFirstVerb && command <= 511) Activate(command / 16 - 12);
    }
}

void ObjectsDialog::UpdateMenu(QMenu *menu) {
    menu->clear();
    UpdateActions();
    const int i = SelectedIndex();
    menu->addActions({cut_, copy_, paste_, pasteLink_});
    menu->addSeparator();
    const QString readable = i >= 0 ? Readable(list_.objects[size_t(i)]) : QString();
    // No selection or an unknown type gives a disabled placeholder item instead of the verb
    // submenu.
    if (readable.isEmpty()) {
        QAction *none = menu->addAction(QStringLiteral("&Object"));
        none->setObjectName(QStringLiteral("objectVerbs"));
        none->setEnabled(false);
        return;
    }
    QMenu *verbs = menu->addMenu(QStringLiteral("%1 &Object").arg(readable));
    verbs->menuAction()->setObjectName(QStringLiteral("objectVerbs"));
    for (int v = 0; v < int(std::size(kVerbs)); ++v) {
        const int command = (v + 12) * 16;
        QAction *a = verbs->addAction(QString::fromLatin1(kVerbs[v]), this, [this, command] { RunCommand(command); });
        a->setObjectName(QStringLiteral("command%1").arg(command));
    }
}

bool EditObjects(QWidget *owner, ObjectListData &list, const QString &title, bool displayLarge) {
    ObjectsDialog dialog(owner, list, title, displayLarge);
    RunModal(dialog);
    // A copy edited since the dialog last came to the front still counts.
    dialog.TakeBackEditedCopies();
    return dialog.Changed();
}
