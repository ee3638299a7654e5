/*
 * Builds the Preferences and Startup File dialogs, which both edit a ProgramOptions held by
 * reference. Preferences lays out check boxes, a text percentage, two user fields and two date
 * format rows. Each row is a Format: its combo lists the format codes written with the row's
 * one-character separator, and its label shows a fixed sample date in the chosen code. Typing in a
 * separator refills both combos and redraws that row's sample. accept checks the separators and
 * the percentage and only then writes the remaining fields back; Startup File changes a working
 * copy of the path and copies it into the options only on accept.
 */
#include "app/preferences_dialog.h"

#include "guicommon/char_limit.h"
#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "model/date_value.h"
#include "model/unicode_text.h"
#include "persist/options_file.h"
#include "printing/file_name_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Help contexts passed to ShowHelp by the Help button of each dialog.
constexpr int kPreferencesHelp = 5;
constexpr int kStartupFileHelp = 13;
constexpr int kSampleDayNumber = 5111654;  // 25 December 1995

// Object names are "edit" followed by the caller's id, and LimitChars caps the text at maxLength.
QLineEdit *MakeEdit(QWidget *parent, int id, int maxLength, const QString &text) {
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    LimitChars(edit, maxLength);
    return edit;
}

// The buddy lets the label's & mnemonic move the focus to that widget.
QLabel *MakeLabel(QWidget *parent, const QString &text, QWidget *buddy) {
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// OK, Cancel and Help; Enter on another focused button clicks that one.
QHBoxLayout *MakeButtonRow(QDialog *dialog, int helpContext, QList<QPushButton *> extra = {}) {
    // OK, Cancel and Help are numbered 1, 2 and 998; any extra buttons sit between Cancel and
    // Help.
    auto *row = new QHBoxLayout;
    QPushButton *ok = NumberedButton(dialog, 1, QStringLiteral("OK"));
    ok->setDefault(true);
    QPushButton *cancel = NumberedButton(dialog, 2, QStringLiteral("Cancel"));
    cancel->setToolTip(QStringLiteral("Close without changes (Esc)"));
    QPushButton *help = NumberedButton(dialog, 998, QStringLiteral("&Help"));
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    for (QPushButton *button : extra) row->addWidget(button);
    row->addWidget(help);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The context is captured by value, so each dialog's Help passes its own context.
    QObject::connect(help, &QPushButton::clicked, dialog, [helpContext] { ShowHelp(helpContext); });
    return row;
}

// The separator when the edit holds exactly one character.
std::optional<char> OneCharacter(const QLineEdit *edit) {
    // The text must be one QChar and its ToCore form must be one byte; anything else, empty text
    // included, yields no separator.
    const QString text = edit->text();
    if (text.size() != 1) return std::nullopt;
    const std::string bytes = ToCore(text);
    return bytes.size() == 1 ? std::optional<char>(bytes[0]) : std::nullopt;
}

}  // namespace

PreferencesDialog::PreferencesDialog(QWidget *parent, ProgramOptions &options,
                                     const MonthEntry *months, const DayName *days)
    : QDialog(parent), options_(options), months_(months), days_(days) {
    setObjectName(QStringLiteral("dialog2002"));
    setWindowTitle(QStringLiteral("Preferences"));
    const PreferencesOptions &prefs = options_.tree.preferences;

    // Index i of the texts, the stored values and checks_ all describe the same option, and accept
    // writes them back by the same index.
    const char *checkTexts[3] = {"&Marriage produces", "&Display large objects", "&Sort children/marriages"};
    const uint16_t checkValues[3] = {prefs.wifeAliasOnMarriage, prefs.displayLargeObjects,
                                     prefs.sortChildrenMarriages};
    // The check boxes are named check101 to check103 and start checked when the stored value is
    // nonzero.
    for (int i = 0; i < 3; ++i) {
        checks_[i] = new QCheckBox(QString::fromLatin1(checkTexts[i]), this);
        checks_[i]->setObjectName(QStringLiteral("check%1").arg(101 + i));
        checks_[i]->setChecked(checkValues[i] != 0);
    }
    auto *general = new QGridLayout;
    auto *aliasRow = new QHBoxLayout;
    aliasRow->addWidget(checks_[0]);
    aliasRow->addWidget(new QLabel(QStringLiteral("wife's alias"), this));
    aliasRow->addStretch();
    general->addLayout(aliasRow, 0, 0, 1, 2);
    general->addWidget(checks_[1], 1, 0, 1, 2);
    general->addWidget(checks_[2], 2, 0, 1, 2);
    // The percentage edit holds at most three characters, enough for 100; its width fits four
    // zeros plus a margin.
    percent_ = MakeEdit(this, 118, 3, FromCore(prefs.displayTextPercent.Get()));
    percent_->setFixedWidth(percent_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    auto *percentRow = new QHBoxLayout;
    percentRow->addWidget(MakeLabel(this, QStringLiteral("Display te&xt to"), percent_));
    percentRow->addWidget(percent_);
    percentRow->addWidget(new QLabel(QStringLiteral("%"), this));
    percentRow->addStretch();
    general->addLayout(percentRow, 3, 0, 1, 2);

    auto *userBox = new QGroupBox(QStringLiteral("User fields"), this);
    auto *userGrid = new QGridLayout(userBox);
    const FixedText<21> *names[2] = {&prefs.userField1Name, &prefs.userField2Name};
    const FixedText<5> *tags[2] = {&prefs.userField1Tag, &prefs.userField2Tag};
    for (int i = 0; i < 2; ++i) {
        // Each edit takes one character fewer than its FixedText size: 20 for names, 4 for tags.
        userNames_[i] = MakeEdit(this, 114 + i, 20, FromCore(names[i]->Get()));
        userTags_[i] = MakeEdit(this, 116 + i, 4, FromCore(tags[i]->Get()));
        userTags_[i]->setFixedWidth(userTags_[i]->fontMetrics().horizontalAdvance(QStringLiteral("MMMMM")) + 12);
        userGrid->addWidget(MakeLabel(this, i == 0 ? QStringLiteral("&1") : QStringLiteral("&2"), userNames_[i]), i, 0);
        userGrid->addWidget(userNames_[i], i, 1);
        userGrid->addWidget(MakeLabel(this, QStringLiteral("GEDCOM tag"), userTags_[i]), i, 2);
        userGrid->addWidget(userTags_[i], i, 3);
    }
    userGrid->setColumnStretch(1, 1);

    auto *dateBox = new QGroupBox(QStringLiteral("Dates"), this);
    auto *dateGrid = new QGridLayout(dateBox);
    QFont comboFont(QStringLiteral("Arial"));
    comboFont.setPixelSize(11);
    comboFont.setStyleHint(QFont::SansSerif);
    // format binds to input_ or output_. The lambdas connected below capture it by reference, so
    // they still reach those members after the constructor returns and rows is gone.
    struct Row {
        Format &format;
        int comboId, separatorId, sampleId, entries;
        const char *comboLabel, *separatorLabel;
        DateFormat current;
    };
    // The input combo lists 6 format codes and the output combo 10; the numbers are the
    // object-name ids of the combo, the separator edit and the sample label.
    Row rows[2] = {
        {input_, 104, 113, 109, 6, "&Input format", "S&eparator", options_.dateInputFormat},
        {output_, 105, 106, 108, 10, "&Output format", "Se&parator", options_.dateOutputFormat},
    };
    for (int r = 0; r < 2; ++r) {
        Format &format = rows[r].format;
        format.entries = rows[r].entries;
        format.combo = new QComboBox(this);
        format.combo->setObjectName(QStringLiteral("combo%1").arg(rows[r].comboId));
        format.combo->setFont(comboFont);
        format.combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // The separator edit starts with the stored separator and takes one character.
        format.separator = MakeEdit(this, rows[r].separatorId, 1,
                                    FromCore(std::string(1, rows[r].current.Separator)));
        format.separator->setFixedWidth(format.separator->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
        format.sample = new QLabel(this);
        format.sample->setObjectName(QStringLiteral("static%1").arg(rows[r].sampleId));
        format.sample->setMinimumWidth(format.sample->fontMetrics().horizontalAdvance(
            QStringLiteral("Wednesday September 25 1995")));
        const int row = 2 * r;
        dateGrid->addWidget(MakeLabel(this, QString::fromLatin1(rows[r].comboLabel), format.combo), row, 0);
        dateGrid->addWidget(format.combo, row, 1);
        dateGrid->addWidget(MakeLabel(this, QString::fromLatin1(rows[r].separatorLabel), format.separator), row, 2);
        dateGrid->addWidget(format.separator, row, 3);
        dateGrid->addWidget(new QLabel(QStringLiteral("Sample:"), this), row + 1, 0, Qt::AlignRight);
        dateGrid->addWidget(format.sample, row + 1, 1, 1, 4);
        // The combo is empty here, so FillCombo selects entry 1. The stored code then replaces it
        // when in range; for example, code 7 on the 6-entry input combo falls back to 1.
        FillCombo(format);
        const int index = rows[r].current.FormatCode;
        format.combo->setCurrentIndex(index < format.combo->count() ? index : 1);
        // Drawn by hand because the index was set before the signals below were connected.
        DrawSample(format);
        connect(format.combo, &QComboBox::currentIndexChanged, this, [this, &format] { DrawSample(format); });
        connect(format.separator, &QLineEdit::textChanged, this, [this, &format] { SeparatorEdited(format); });
    }
    dateGrid->setColumnStretch(4, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(general);
    layout->addWidget(userBox);
    layout->addWidget(dateBox);
    layout->addLayout(MakeButtonRow(this, kPreferencesHelp));
    checks_[0]->setFocus();
}

// Entry i is the text GETDATEFORMATSTR writes for format code i with the current separator, so the
// combo index equals the format code.
void PreferencesDialog::FillCombo(Format &format) {
    const std::optional<char> separator = OneCharacter(format.separator);
    // With no valid separator the old entries stay.
    if (!separator) return;
    // Blocking the combo's signals stops clear and addItem from redrawing the sample with a
    // half-filled list; the callers redraw it afterwards.
    const QSignalBlocker block(format.combo);
    const int selected = format.combo->currentIndex();
    format.combo->clear();
    for (int i = 0; i < format.entries; ++i) {
        const DateFormat value{uint8_t(i), *separator};
        char text[QL_DATE_STRING_SIZE] = {};
        GETDATEFORMATSTR(text, &value);
        format.combo->addItem(FromCore(text));
    }
    // The previous selection survives the refill; -1, from an empty combo, becomes entry 1.
    format.combo->setCurrentIndex(selected >= 0 ? selected : 1);
}

void PreferencesDialog::DrawSample(const Format &format) {
    const std::optional<char> separator = OneCharacter(format.separator);
    // The sample is cleared rather than drawn when the separator is invalid or nothing is
    // selected.
    if (!separator || format.combo->currentIndex() < 0) {
        format.sample->clear();
        return;
    }
    // The sample is a fully known date with no qualifier, formatted with the month and day tables
    // given to the constructor.
    DateValue sample;
    sample.DayNumber = kSampleDayNumber;
    sample.Qualifier = QL_QUALIFIER_NONE;
    sample.DayUnknown = sample.MonthUnknown = sample.YearUnknown = 0;
    const DateFormat value{uint8_t(format.combo->currentIndex()), *separator};
    char text[QL_DATE_STRING_SIZE] = {};
    GETDATESTR(&sample, text, &value, 0, kDateTextMax, months_, days_);
    format.sample->setText(FromCore(text));
}

void PreferencesDialog::SeparatorEdited(Format &format) {
    // Refills both combos, then redraws this row's sample, since FillCombo blocked the combo
    // signal that would otherwise redraw it.
    FillCombo(input_);
    FillCombo(output_);
    DrawSample(format);
}

bool PreferencesDialog::StoreFormat(const Format &format, DateFormat &target) {
    const std::optional<char> separator = OneCharacter(format.separator);
    if (!separator) {
        MessageBox(this, QStringLiteral("Must have a date separator."), QStringLiteral("Invalid entry"),
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        format.separator->setFocus();
        format.separator->selectAll();
        return false;
    }
    // With no selection the index is -1, so code 0 is stored.
    target = DateFormat{uint8_t(std::max(0, format.combo->currentIndex())), *separator};
    return true;
}

void PreferencesDialog::accept() {
    // Each format is stored as soon as it is valid, even if a later check keeps the dialog open.
    if (!StoreFormat(input_, options_.dateInputFormat)) return;
    if (!StoreFormat(output_, options_.dateOutputFormat)) return;
    bool isNumber = false;
    // Spaces around the number are ignored. For example, " 50" passes and sets textThreshold to
    // 0.5, while 5 or 150 keep the dialog open with the edit's text selected.
    const int percent = percent_->text().trimmed().toInt(&isNumber, 10);
    if (!isNumber || percent < 10 || percent > 100) {
        MessageBox(this, QStringLiteral("Scale must be a percentage between 10 and 100"),
                   QStringLiteral("Invalid scale"), PromptIcon::Exclamation, PromptButtons::Ok,
                   PromptAnswer::Ok);
        percent_->setFocus();
        percent_->selectAll();
        return;
    }
    options_.textThreshold = percent / 100.0;
    PreferencesOptions &prefs = options_.tree.preferences;
    // Stored as 1 or 0 rather than as the check state.
    prefs.wifeAliasOnMarriage = checks_[0]->isChecked() ? 1 : 0;
    prefs.displayLargeObjects = checks_[1]->isChecked() ? 1 : 0;
    prefs.sortChildrenMarriages = checks_[2]->isChecked() ? 1 : 0;
    // The edit's own text is stored, not the parsed number.
    prefs.displayTextPercent.Set(ToCore(percent_->text()));
    prefs.userField1Name.Set(ToCore(userNames_[0]->text()));
    prefs.userField2Name.Set(ToCore(userNames_[1]->text()));
    prefs.userField1Tag.Set(ToCore(userTags_[0]->text()));
    prefs.userField2Tag.Set(ToCore(userTags_[1]->text()));
    QDialog::accept();
}

// workingCopy_ starts as the stored path. The options change only in accept, so Cancel leaves them
// as they were.
StartupFileDialog::StartupFileDialog(QWidget *parent, ProgramOptions &options)
    : QDialog(parent), options_(options), workingCopy_(options.tree.startupFile) {
    setObjectName(QStringLiteral("dialog2007"));
    setWindowTitle(QStringLiteral("Startup File"));
    // The path label can be selected with the mouse but not edited.
    file_ = new QLabel(this);
    file_->setObjectName(QStringLiteral("static100"));
    file_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Wide enough for 50 M characters.
    file_->setMinimumWidth(file_->fontMetrics().horizontalAdvance(QString(50, u'M')));
    file_->setFrameShape(QFrame::StyledPanel);
    QPushButton *change = NumberedButton(this, 341, QStringLiteral("&Change"));
    change->setToolTip(QStringLiteral("Choose the tree opened at start-up"));
    QPushButton *none = NumberedButton(this, 332, QStringLiteral("&None"));
    none->setToolTip(QStringLiteral("Start with an empty tree"));
    connect(change, &QPushButton::clicked, this, &StartupFileDialog::Change);
    connect(none, &QPushButton::clicked, this, &StartupFileDialog::None);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Tree opened at start-up:"), this));
    layout->addWidget(file_);
    // Change and None sit between Cancel and Help.
    layout->addLayout(MakeButtonRow(this, kStartupFileHelp, {change, none}));
    ShowFile();
    change->setFocus();
}

void StartupFileDialog::ShowFile() {
    file_->setText(workingCopy_.empty() ? QStringLiteral("<None selected>") : FromLocalPath(workingCopy_));
}

void StartupFileDialog::Change() {
    // chosen starts as the *.tre pattern and, after a true return, is read as the selected path.
    QString chosen = QStringLiteral("*.tre");
    if (FileNameDialog(this, FileDialogKind::Open, QStringLiteral("Select Startup File"), chosen,
                       TreeFileTypes())) {
        const std::string path = ToLocalPath(chosen);
        // A cut path would name another file; the options keep at most 79
        // characters, in Windows-1252, where any other character becomes "*".
        if (CharCount(path) > kStartupFileMax) {
            MessageBox(this,
                       QStringLiteral("The path of this file is longer than %1 characters and cannot be kept "
                                      "as the startup file. Move the file to a shorter path.")
                           .arg(kStartupFileMax),
                       QStringLiteral("Select Startup File"), PromptIcon::Exclamation, PromptButtons::Ok,
                       PromptAnswer::Ok);
        } else if (!FitsWindows1252(path)) {
            MessageBox(this,
                       QStringLiteral("The path of this file holds characters that cannot be kept as the "
                                      "startup file. Move the file to a path without them."),
                       QStringLiteral("Select Startup File"), PromptIcon::Exclamation, PromptButtons::Ok,
                       PromptAnswer::Ok);
        } else {
            workingCopy_ = path;
            // Enter now confirms the choice.
            findChild<QPushButton *>(QStringLiteral("button1"))->setFocus();
        }
    }
    // Runs on every path, so the label also refreshes after a cancelled or rejected choice.
    ShowFile();
}

void StartupFileDialog::None() {
    // An empty working copy means no startup file and shows as <None selected>.
    workingCopy_.clear();
    ShowFile();
}

void StartupFileDialog::accept() {
    options_.tree.startupFile = workingCopy_;
    QDialog::accept();
}
