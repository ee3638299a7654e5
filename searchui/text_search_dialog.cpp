/*
 * Edits the text search part of the program options: the search text and thirteen flags, namely
 * case sensitivity plus the fields to search. The constructor loads the widgets from
 * options_.tree.textSearch and takes the user field captions from the preferences. accept refuses
 * an empty text; otherwise it writes back the text, cut to kSearchTextMax, and every flag before
 * closing. Index i of checks_, of the caption table and of Flags all stand for check id
 * kFirstCheck + i.
 */
#include "searchui/text_search_dialog.h"

#include "analysis/search_results.h"
#include "analysis/text_search.h"
#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/char_limit.h"
#include "guicommon/qt_text.h"
#include "model/unicode_text.h"
#include "persist/options_file.h"
#include "searchui/search_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cstdint>

namespace {

// Help topic handed to ShowHelp by the Help button.
constexpr int kHelpContext = 6;

// The flags of the block in the order of checks 102 to 114.
std::array<std::uint16_t *, 13> Flags(TextSearchOptions &o) {
    // Index i also picks caption texts[i] and checks_[i], so reordering this list means reordering
    // those too.
    return {&o.searchCaseSensitive, &o.searchMarriage, &o.searchDivorce, &o.searchFamilyNotes,
            &o.searchName, &o.searchAliases, &o.searchBirth, &o.searchBaptism,
            &o.searchDeath, &o.searchBurial, &o.searchUserField1, &o.searchUserField2,
            &o.searchPersonNotes};
}

// An empty user field name shows the fallback caption; a set name has its '&' doubled so it shows
// as typed and adds no access key.
QString UserCaption(const std::string &name, const char *fallback) {
    return name.empty() ? QString::fromLatin1(fallback) : searchui::Literal(FromCore(name));
}

}  // namespace

TextSearchDialog::TextSearchDialog(QWidget *parent, ProgramOptions &options)
    : QDialog(parent), options_(options) {
    setObjectName(QStringLiteral("dialog2000"));
    setWindowTitle(QStringLiteral("Text search"));
    const TextSearchOptions &search = options_.tree.textSearch;
    const PreferencesOptions &prefs = options_.tree.preferences;

    // Starts from the search text last stored in the options.
    text_ = new QLineEdit(FromCore(search.searchText.Get()), this);
    text_->setObjectName(QStringLiteral("edit101"));
    // The typing limit is the same kSearchTextMax that accept cuts the text to.
    LimitChars(text_, int(kSearchTextMax));
    const QString texts[13] = {
        QStringLiteral("&Case sensitive"), QStringLiteral("&Marriage"), QStringLiteral("Di&vorce"),
        QStringLiteral("N&otes"), QStringLiteral("&Name"), QStringLiteral("A&liases"),
        QStringLiteral("&Birth"), QStringLiteral("Ba&ptism"), QStringLiteral("&Death"),
        QStringLiteral("B&urial"), UserCaption(prefs.userField1Name.Get(), "(user 1)"),
        UserCaption(prefs.userField2Name.Get(), "(user 2)"), QStringLiteral("No&tes")};
    auto flags = Flags(options_.tree.textSearch);
    for (int i = 0; i < 13; ++i) {
        checks_[i] = new QCheckBox(texts[i], this);
        // Object names are "check" followed by kFirstCheck + i.
        checks_[i]->setObjectName(QStringLiteral("check%1").arg(kFirstCheck + i));
        // Any nonzero stored flag shows as checked.
        checks_[i]->setChecked(*flags[std::size_t(i)] != 0);
    }
    // The user fields' captions are the user's own and carry no access key.
    checks_[112 - kFirstCheck]->setToolTip(QStringLiteral("Search user field 1"));
    checks_[113 - kFirstCheck]->setToolTip(QStringLiteral("Search user field 2"));

    auto *label = new QLabel(QStringLiteral("&Search for"), this);
    label->setBuddy(text_);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(text_, 1);

    auto *family = new QGroupBox(QStringLiteral("  Family"), this);
    auto *familyLayout = new QVBoxLayout(family);
    // Checks 103 to 105 (marriage, divorce and family notes) make up the Family group.
    for (int id = 103; id <= 105; ++id) familyLayout->addWidget(checks_[id - kFirstCheck]);
    familyLayout->addStretch();
    auto *person = new QGroupBox(QStringLiteral("  Person"), this);
    auto *personLayout = new QGridLayout(person);
    // The nine person checks fill a grid column by column, five rows deep: i % 5 is the row and i
    // / 5 the column. So 106 to 110 form column 0 and 111 to 114 column 1; 113 gives i = 7, row 2,
    // column 1.
    for (int id = 106; id <= 114; ++id) {
        const int i = id - 106;
        personLayout->addWidget(checks_[id - kFirstCheck], i % 5, i / 5);
    }
    auto *groups = new QHBoxLayout;
    groups->addWidget(family);
    groups->addWidget(person, 1);

    auto *buttons = new QHBoxLayout;
    QPushButton *ok = NumberedButton(this, 1, QStringLiteral("OK"));
    ok->setDefault(true);
    ok->setToolTip(QStringLiteral("Search (Enter)"));
    QPushButton *cancel = NumberedButton(this, 2, QStringLiteral("Cancel"));
    cancel->setToolTip(QStringLiteral("Close without searching (Esc)"));
    QPushButton *help = NumberedButton(this, 998, QStringLiteral("&Help"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    connect(ok, &QPushButton::clicked, this, &TextSearchDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TextSearchDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(kHelpContext); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    // Case sensitive, at index 0, sits on its own above both groups.
    layout->addWidget(checks_[0]);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    text_->setFocus();
}

// An empty text is refused with a warning, the focus goes back to the field and the dialog stays
// open; nothing is saved.
void TextSearchDialog::accept() {
    if (text_->text().isEmpty()) {
        MessageBox(this, QString::fromLatin1(kNoSearchText), QString::fromLatin1(kResultsCaption),
                   PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
        text_->setFocus();
        text_->selectAll();
        return;
    }
    TextSearchOptions &search = options_.tree.textSearch;
    // FirstChars cuts the text to kSearchTextMax, the same limit the edit enforces.
    search.searchText.Set(FirstChars(ToCore(text_->text()), kSearchTextMax));
    auto flags = Flags(search);
    // Flags are stored as 0 or 1.
    for (int i = 0; i < 13; ++i) *flags[std::size_t(i)] = checks_[i]->isChecked() ? 1 : 0;
    QDialog::accept();
}
