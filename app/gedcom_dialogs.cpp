/*
 * Builds the GEDCOM import and export option dialogs, a read-only info viewer, and a prompt router
 * for imports. Each option dialog copies its block's fields into widgets in the constructor and
 * writes them back only in accept(), so Cancel leaves the block untouched. Named gives widgets
 * object names from control numbers, and StandardButtons adds OK, Cancel and an optional Help
 * wired to the dialog. Multi-line submitter fields pass through FromStored and ToStored, so they
 * are stored with CR LF ends but edited with plain newlines, and LimitLength caps them by stored
 * length. ImportPrompts sends an import's header and submitter messages to the info viewer.
 */
#include "app/gedcom_dialogs.h"

#include "guicommon/char_limit.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "persist/tree_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Control numbers become object names: radio101, check103, edit105.
template <class W> W *Named(W *widget, int id) {
    // The prefix comes from the widget's runtime type, and any widget that is neither radio button
    // nor check box counts as an edit, so a QPlainTextEdit numbered 101 becomes "edit101".
    const char *prefix = qobject_cast<QRadioButton *>(widget) ? "radio"
                         : qobject_cast<QCheckBox *>(widget)  ? "check"
                                                              : "edit";
    widget->setObjectName(QString::fromLatin1(prefix) + QString::number(id));
    return widget;
}

// A helpContext of 0 leaves out Help; otherwise Help calls ShowHelp with that context. OK, Cancel
// and Help are named button1, button2 and button998.
QDialogButtonBox *StandardButtons(QDialog *dialog, int helpContext) {
    auto flags = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    if (helpContext) flags |= QDialogButtonBox::Help;
    auto *buttons = new QDialogButtonBox(flags, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("button2"));
    if (helpContext) buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("button998"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog,
                     [helpContext] { ShowHelp(helpContext); });
    return buttons;
}

// Multi-line fields hold CR LF paragraph ends, as the export writes them.
QString FromStored(const std::string &text) {
    // CR LF pairs are replaced before lone CRs, so "a\r\nb" gives one newline rather than two.
    return FromCore(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}
std::string ToStored(const QString &text) {
    // replace changes the string in place, so the const argument is copied first.
    QString copy = text;
    return ToCore(copy.replace(u'\n', QStringLiteral("\r\n")));
}

// Characters as stored, each line break counting two.
qsizetype StoredChars(const QString &text) { return CodePointCount(text) + text.count(u'\n'); }

// Keeps a multi-line edit within its stored length.
void LimitLength(QPlainTextEdit *edit, int max) {
    // The edit itself is the context, so the connection dies with it. When the text grows too
    // long, code points are chopped from the end until it fits: with max 200, 199 code points
    // holding one line break count 200 and stay, and typing one more makes 201, so the last code
    // point goes. setPlainText fires textChanged again, but the text now fits and the handler
    // returns at once; it also resets the cursor, hence the move to the end.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, max] {
        if (StoredChars(edit->toPlainText()) <= max) return;
        QString text = edit->toPlainText();
        while (!text.isEmpty() && StoredChars(text) > max) ChopCodePoint(text);
        edit->setPlainText(text);
        edit->moveCursor(QTextCursor::End);
    });
}

}  // namespace

ImportGedcomDialog::ImportGedcomDialog(QWidget *parent, GedcomImportBlock &block)
    : QDialog(parent), block_(block) {
    setObjectName(QStringLiteral("dialog9501"));
    setWindowTitle(QStringLiteral("Import GEDCOM File"));
    auto *layout = new QVBoxLayout(this);
    // The control numbers run 101 to 106, but the layout puts 106 (dates) above 105 (header),
    // following the list below.
    createNew_ = Named(new QRadioButton(QStringLiteral("&Create new tree"), this), 101);
    importInto_ = Named(new QRadioButton(QStringLiteral("&Import into current tree"), this), 102);
    storeInNotes_ = Named(new QCheckBox(QStringLiteral("&Store extra data in notes"), this), 103);
    listInLog_ = Named(new QCheckBox(QStringLiteral("&List extra data in GEDERR.TXT"), this), 104);
    convertDates_ = Named(new QCheckBox(QStringLiteral("Con&vert invalid dates to text"), this), 106);
    displayHeader_ = Named(new QCheckBox(QStringLiteral("&Display file header and submitter"), this), 105);
    for (QWidget *w : {static_cast<QWidget *>(createNew_), static_cast<QWidget *>(importInto_),
                       static_cast<QWidget *>(storeInNotes_), static_cast<QWidget *>(listInLog_),
                       static_cast<QWidget *>(convertDates_), static_cast<QWidget *>(displayHeader_)})
        layout->addWidget(w);
    // Help context 22 belongs to the import dialog.
    layout->addWidget(StandardButtons(this, 22));
    (block.importIntoCurrentTree ? importInto_ : createNew_)->setChecked(true);
    storeInNotes_->setChecked(block.storeExtraInNotes);
    listInLog_->setChecked(block.listExtraInLog);
    convertDates_->setChecked(block.convertInvalidDates);
    displayHeader_->setChecked(block.displayHeader);
}

void ImportGedcomDialog::accept() {
    // Both radio flags are written; the buttons share a parent and are auto-exclusive, and the
    // constructor checks one, so exactly one is true.
    block_.createNewTree = createNew_->isChecked();
    block_.importIntoCurrentTree = importInto_->isChecked();
    block_.storeExtraInNotes = storeInNotes_->isChecked();
    block_.listExtraInLog = listInLog_->isChecked();
    block_.convertInvalidDates = convertDates_->isChecked();
    block_.displayHeader = displayHeader_->isChecked();
    QDialog::accept();
}

GedcomInfoDialog::GedcomInfoDialog(QWidget *parent, const QString &caption, const QString &text)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dialog9500"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *edit = Named(new QPlainTextEdit(this), 101);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // One tab stop at 70 dialog units (a dialog unit is a quarter of an average
    // character), further out when a label is wider in this font, so that the
    // values stand in one column.
    const QString plain = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFontMetrics metrics = edit->fontMetrics();
    // With an average character width of 8 pixels, the stop starts at 70 × 8 / 4 = 140 pixels; a
    // wider label plus a space pushes it further right.
    qreal stop = 70.0 * metrics.averageCharWidth() / 4.0;
    for (const QString &line : plain.split(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        // tab > 0 skips lines without a tab (-1) and lines that begin with one (0).
        if (tab > 0) stop = std::max(stop, qreal(metrics.horizontalAdvance(line.left(tab) + u' ')));
    }
    edit->setTabStopDistance(stop);
    edit->setPlainText(plain);
    edit->setMinimumSize(460, 220);
    layout->addWidget(edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("button1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void ImportPrompts::Tell(std::string_view text, std::string_view caption, PromptIcon icon) {
    // Only information prompts with exactly these two captions go to the info dialog, which runs
    // modally before returning; everything else passes through unchanged.
    if (icon == PromptIcon::Information &&
        (caption == "GEDCOM File Header" || caption == "GEDCOM File Submitter")) {
        GedcomInfoDialog info(parent_, FromCore(caption), FromCore(text));
        RunModal(info);
        return;
    }
    usual_.Tell(text, caption, icon);
}

// Questions always go to the usual prompts.
PromptAnswer ImportPrompts::Ask(std::string_view text, std::string_view caption,
                                PromptButtons buttons, PromptAnswer defaultButton) {
    return usual_.Ask(text, caption, buttons, defaultButton);
}

ExportGedcomDialog::ExportGedcomDialog(QWidget *parent, GedcomExportBlock &block, bool &writeUtf8,
                                       bool &gedcom7, bool treeNeedsUtf8)
    : QDialog(parent), block_(block), writeUtf8_(writeUtf8), gedcom7_(gedcom7) {
    setObjectName(QStringLiteral("dialog9502"));
    setWindowTitle(QStringLiteral("Export GEDCOM file"));
    auto *layout = new QVBoxLayout(this);
    // The three scope buttons share the group box as parent, so they exclude only one another.
    auto *scope = new QGroupBox(this);
    auto *scopeLayout = new QVBoxLayout(scope);
    all_ = Named(new QRadioButton(QStringLiteral("All &families"), scope), 101);
    selected_ = Named(new QRadioButton(QStringLiteral("&Selected families"), scope), 102);
    onePerson_ = Named(new QRadioButton(QStringLiteral("&One person"), scope), 103);
    scopeLayout->addWidget(all_);
    scopeLayout->addWidget(selected_);
    scopeLayout->addWidget(onePerson_);
    layout->addWidget(scope);
    programData_ = Named(new QCheckBox(QStringLiteral("&Tarvish specific data"), this), 109);
    objects_ = Named(new QCheckBox(QStringLiteral("&Include objects"), this), 104);
    utf8_ = Named(new QCheckBox(QStringLiteral("&UTF-8 character set"), this), 110);
    utf8_->setToolTip(QStringLiteral("Write the file in UTF-8 (1 CHAR UTF-8), which current programs read "
                                     "without loss, instead of the Windows character set (ANSI)"));
    version_ = new QComboBox(this);
    version_->setObjectName(QStringLiteral("combo111"));
    version_->addItem(QStringLiteral("GEDCOM 5.5.1"));
    version_->addItem(QStringLiteral("GEDCOM 7.0"));
    version_->setToolTip(QStringLiteral("GEDCOM 7.0 files are always UTF-8"));
    auto *versionRow = new QFormLayout;
    versionRow->addRow(QStringLiteral("GEDCOM &version"), version_);
    layout->addLayout(versionRow);
    layout->addWidget(programData_);
    layout->addWidget(objects_);
    layout->addWidget(utf8_);
    auto *submitter = new QGroupBox(QStringLiteral("Submitter"), this);
    auto *form = new QFormLayout(submitter);
    name_ = Named(new QLineEdit(submitter), 105);
    LimitChars(name_, 60);
    address_ = Named(new QPlainTextEdit(submitter), 106);
    address_->setFixedHeight(60);
    phone_ = Named(new QLineEdit(submitter), 107);
    LimitChars(phone_, 60);
    comments_ = Named(new QPlainTextEdit(submitter), 108);
    comments_->setFixedHeight(60);
    // Address and comments are each capped at 200 stored characters, line breaks counting two.
    LimitLength(address_, 200);
    LimitLength(comments_, 200);
    // Tab leaves the field, as in every other field of the dialog.
    address_->setTabChangesFocus(true);
    comments_->setTabChangesFocus(true);
    form->addRow(QStringLiteral("&Name"), name_);
    form->addRow(QStringLiteral("&Address"), address_);
    form->addRow(QStringLiteral("&Phone"), phone_);
    form->addRow(QStringLiteral("&Comments"), comments_);
    layout->addWidget(submitter);
    layout->addWidget(StandardButtons(this, 23));

    (block.onePerson ? onePerson_ : block.selectedFamilies ? selected_ : all_)->setChecked(true);
    programData_->setChecked(block.programData);
    objects_->setChecked(block.includeObjects);
    // UTF-8 starts ticked when the caller last chose it or when the tree needs it.
    utf8_->setChecked(writeUtf8 || treeNeedsUtf8);
    version_->setCurrentIndex(gedcom7 ? 1 : 0);
    // GEDCOM 7.0 knows no other character set.
    auto showVersion = [this] {
        const bool seven = version_->currentIndex() == 1;
        if (seven) utf8_->setChecked(true);
        utf8_->setEnabled(!seven);
    };
    showVersion();
    connect(version_, &QComboBox::currentIndexChanged, this, showVersion);
    name_->setText(FromCore(block.submitterName.Get()));
    address_->setPlainText(FromStored(block.address.Get()));
    phone_->setText(FromCore(block.phone.Get()));
    // The comments belong to one export only.
    comments_->clear();
    // The objects box is usable only while program data is ticked; clicked fires on user clicks,
    // not on setChecked, so the starting state is set here by hand.
    objects_->setEnabled(programData_->isChecked());
    connect(programData_, &QCheckBox::clicked, this,
            [this] { objects_->setEnabled(programData_->isChecked()); });
}

void ExportGedcomDialog::accept() {
    block_.allFamilies = all_->isChecked();
    block_.selectedFamilies = selected_->isChecked();
    block_.onePerson = onePerson_->isChecked();
    block_.programData = programData_->isChecked();
    block_.includeObjects = objects_->isChecked();
    // Index 1 is "GEDCOM 7.0", second in the combo's item order.
    gedcom7_ = version_->currentIndex() == 1;
    // The choice for 5.5.1 stays as it was when 7.0 forced UTF-8.
    if (!gedcom7_) writeUtf8_ = utf8_->isChecked();
    // Address and comments go back to CR LF line ends before storing; name and phone are single
    // lines.
    block_.submitterName.Set(ToCore(name_->text()));
    block_.address.Set(ToStored(address_->toPlainText()));
    block_.phone.Set(ToCore(phone_->text()));
    block_.comments.Set(ToStored(comments_->toPlainText()));
    QDialog::accept();
}
