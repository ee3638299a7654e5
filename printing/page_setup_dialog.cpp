/*
 * Edits a page setup (four margins, the unit they are typed in, and the revision footer) and
 * writes it back only when OK passes the margin checks. The constructor reads the current
 * printer's resolution and paper size once, if it can open one. CheckMargins is the one gate:
 * UnitClicked runs it before converting the four texts to the other unit, and accept runs it
 * before storing them. When it fails, the offending field gets the focus with its text selected,
 * and the dialog stays open. The margins are stored as the texts shown, not as the parsed numbers.
 */
#include "printing/page_setup_dialog.h"

#include "guicommon/dialog_buttons.h"
#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "persist/tree_options.h"
#include "printing/printer_selection.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace {

constexpr int kHelpContext = 16;
// Caps typed margin and footer text at 20 characters. FormatMargin keeps to the same limit.
constexpr int kFieldMax = 20;

QLineEdit *MakeEdit(int id, const std::string &text) {
    auto *edit = new QLineEdit(FromCore(text));
    edit->setObjectName(QStringLiteral("edit%1").arg(id));
    edit->setMaxLength(kFieldMax);
    return edit;
}

// The page picture in the margins frame: a sheet with its margin box.
QPixmap PagePicture() {
    // The picture is 44 by 58 pixels. A grey shadow sits 3 pixels down and right of a 40 by 54
    // white sheet with a black border. A dotted blue margin box is drawn on the sheet, with nine
    // grey text lines (y = 10, 14, …, 42) inside it.
    QPixmap picture(44, 58);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.fillRect(QRect(3, 3, 40, 54), QColor(128, 128, 128));
    painter.fillRect(QRect(0, 0, 40, 54), Qt::white);
    painter.drawRect(QRect(0, 0, 39, 53));
    painter.setPen(QPen(QColor(0, 0, 128), 1, Qt::DotLine));
    painter.drawRect(QRect(6, 6, 27, 41));
    painter.setPen(QColor(128, 128, 128));
    for (int y = 10; y < 44; y += 4) painter.drawLine(9, y, 30, y);
    return picture;
}

QString FormatMargin(double value, int decimals) {
    // "%5.*f" pads to at least five characters, so 12.7 becomes " 12.7". ReadMarginText trims that
    // padding when the text is read back.
    QString text = QString::asprintf("%5.*f", decimals, value);
    // Only a margin that fits no page can be this long.
    if (text.size() > kFieldMax) text = QString::number(value, 'g', 6);
    return text;
}

}  // namespace

std::optional<double> PageSetupDialog::ReadMarginText(const QString &text) {
    // Non-ASCII characters become multi-byte UTF-8, which from_chars rejects.
    const std::string bytes = text.trimmed().toStdString();
    if (bytes.empty()) return std::nullopt;
    const char *first = bytes.data();
    const char *last = bytes.data() + bytes.size();
    // std::from_chars refuses a leading '+', so one is skipped here. "+-1" then parses as -1,
    // which CheckMargins turns away as negative.
    if (*first == '+') ++first;
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be consumed, so "1.5mm" is refused. isfinite turns away "inf" and "nan",
    // which from_chars would otherwise accept.
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

PageSetupDialog::PageSetupDialog(QWidget *parent, PageSetup &setup,
                                 const PrinterSelection *selection)
    : QDialog(parent), setup_(setup) {
    setObjectName(QStringLiteral("dialog2009"));
    setWindowTitle(QStringLiteral("Page setup"));
    // Any value other than 1 means inches.
    millimetres_ = setup.unitMillimetres == 1;
    // The same page a print job measures.
    if (selection) {
        // When there is no selection or no printer opens, the page size stays 0 and CheckMargins
        // skips its page-size tests. The printer lives only inside this block.
        if (std::unique_ptr<QPrinter> printer = selection->OpenPrinter()) {
            resolutionX_ = printer->logicalDpiX();
            resolutionY_ = printer->logicalDpiY();
            const QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
            pageWidth_ = paper.width();
            pageHeight_ = paper.height();
        }
    }

    margins_ = {MakeEdit(101, setup.leftMargin.Get()), MakeEdit(102, setup.topMargin.Get()),
                MakeEdit(103, setup.rightMargin.Get()), MakeEdit(104, setup.bottomMargin.Get())};
    const QString labels[] = {QStringLiteral("&Left"), QStringLiteral("&Top"),
                              QStringLiteral("&Right"), QStringLiteral("&Bottom")};
    QLabel *marginLabels[4];
    for (int i = 0; i < 4; ++i) {
        marginLabels[i] = new QLabel(labels[i]);
        marginLabels[i]->setBuddy(margins_[i]);
        // Each field is about nine digits wide.
        margins_[i]->setMaximumWidth(margins_[i]->fontMetrics().horizontalAdvance(u'0') * 9);
    }
    auto *picture = NumberedButton(nullptr, 344, QString());
    picture->setIcon(PagePicture());
    picture->setIconSize(QSize(44, 58));
    picture->setFocusPolicy(Qt::NoFocus);
    picture->setFlat(true);
    picture->setToolTip(QStringLiteral("The page and its margins"));

    auto *marginBox = new QGroupBox(QStringLiteral("  Margins"));
    auto *grid = new QGridLayout(marginBox);
    auto labelled = [](QLabel *label, QLineEdit *edit) {
        auto *row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(edit);
        return row;
    };
    // The four margin fields sit around the page picture, each on the side it names: top above,
    // left and right beside it, bottom below.
    grid->addLayout(labelled(marginLabels[1], margins_[1]), 0, 1, Qt::AlignHCenter);
    grid->addLayout(labelled(marginLabels[0], margins_[0]), 1, 0);
    grid->addWidget(picture, 1, 1, Qt::AlignCenter);
    grid->addLayout(labelled(marginLabels[2], margins_[2]), 1, 2);
    grid->addLayout(labelled(marginLabels[3], margins_[3]), 2, 1, Qt::AlignHCenter);

    inches_ = new QRadioButton(QStringLiteral("&Inches"));
    inches_->setObjectName(QStringLiteral("radio105"));
    mmRadio_ = new QRadioButton(QStringLiteral("&Millimetres"));
    mmRadio_->setObjectName(QStringLiteral("radio106"));
    (millimetres_ ? mmRadio_ : inches_)->setChecked(true);
    auto *unitBox = new QGroupBox(QStringLiteral("  Units"));
    auto *unitLayout = new QVBoxLayout(unitBox);
    unitLayout->addWidget(inches_);
    unitLayout->addWidget(mmRadio_);
    unitLayout->addStretch();
    connect(inches_, &QRadioButton::clicked, this, [this] { UnitClicked(false); });
    connect(mmRadio_, &QRadioButton::clicked, this, [this] { UnitClicked(true); });

    include_ = new QCheckBox(QStringLiteral("I&nclude"));
    include_->setObjectName(QStringLiteral("check107"));
    include_->setChecked(setup.footerInclude == 1);
    date_ = new QCheckBox(QStringLiteral("&Date"));
    date_->setObjectName(QStringLiteral("check109"));
    date_->setChecked(setup.footerDate == 1);
    footerText_ = MakeEdit(115, setup.footerText.Get());
    auto *textLabel = new QLabel(QStringLiteral("Te&xt"));
    textLabel->setBuddy(footerText_);
    auto *footerBox = new QGroupBox(QStringLiteral("  Revision footer"));
    auto *footerLayout = new QGridLayout(footerBox);
    footerLayout->addWidget(include_, 0, 0);
    footerLayout->addWidget(date_, 0, 1);
    footerLayout->addWidget(textLabel, 1, 0);
    footerLayout->addWidget(footerText_, 1, 1);

    // Help context 16 is passed to the OK/Cancel/Help column.
    const ButtonColumn column = OkCancelHelpColumn(this, kHelpContext, QStringLiteral("Keep these settings"),
                                                QStringLiteral("Close without changes (Esc)"));

    auto *left = new QVBoxLayout;
    left->addWidget(marginBox);
    auto *lower = new QHBoxLayout;
    lower->addWidget(unitBox);
    lower->addWidget(footerBox, 1);
    left->addLayout(lower);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(column.layout);
    // Tab order follows the fields' order in the settings.
    setTabOrder(margins_[0], margins_[1]);
    setTabOrder(margins_[1], margins_[2]);
    setTabOrder(margins_[2], margins_[3]);
    setTabOrder(margins_[3], inches_);
    setTabOrder(inches_, mmRadio_);
    setTabOrder(mmRadio_, include_);
    setTabOrder(include_, date_);
    setTabOrder(date_, footerText_);
    setTabOrder(footerText_, column.ok);
    margins_[0]->setFocus();
}

PageSetupDialog::~PageSetupDialog() = default;

void PageSetupDialog::Refuse(const QString &text, const QString &caption, QLineEdit *edit) {
    MessageBox(this, text, caption, PromptIcon::Exclamation, PromptButtons::Ok, PromptAnswer::Ok);
    edit->setFocus();
    edit->selectAll();
}

std::optional<std::array<double, 4>> PageSetupDialog::CheckMargins(const QString &caption) {
    std::array<double, 4> values{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = ReadMarginText(margins_[i]->text());
        // Negative margins and unparsable text get the same message, and the check stops at the
        // first bad field in left, top, right, bottom order.
        if (!value || *value < 0) {
            Refuse(QStringLiteral("Invalid margin."), caption, margins_[i]);
            return std::nullopt;
        }
        values[i] = *value;
    }
    // Only this copy is converted to inches for the page tests. The returned values stay in the
    // unit currently shown, which UnitClicked relies on when converting.
    std::array<double, 4> inches = values;
    if (millimetres_)
        for (double &v : inches) v *= kMmToInches;
    // Without a printer there is no page to compare with.
    if (pageWidth_ > 0 && (inches[0] + inches[2]) * resolutionX_ > pageWidth_) {
        Refuse(QStringLiteral("Total of left and right margins is more than the width of the page."),
               caption, margins_[0]);
        return std::nullopt;
    }
    if (pageHeight_ > 0 && (inches[1] + inches[3]) * resolutionY_ > pageHeight_) {
        Refuse(QStringLiteral("Total of top and bottom margins is more than the height of the page."),
               caption, margins_[1]);
        return std::nullopt;
    }
    return values;
}

void PageSetupDialog::UnitClicked(bool toMillimetres) {
    // Clicking the radio that is already checked changes nothing.
    if (toMillimetres == millimetres_) return;
    const auto values = CheckMargins(toMillimetres ? QStringLiteral("Change to mm")
                                                   : QStringLiteral("Change to inches"));
    if (!values) {
        (millimetres_ ? mmRadio_ : inches_)->setChecked(true);
        return;
    }
    for (int i = 0; i < 4; ++i)
        margins_[i]->setText(toMillimetres ? FormatMargin((*values)[i] * kInchesToMm, 1)
                                           : FormatMargin((*values)[i] * kMmToInches, 2));
    millimetres_ = toMillimetres;
}

void PageSetupDialog::accept() {
    // A refused margin keeps the dialog open and leaves setup_ untouched.
    if (!CheckMargins(QStringLiteral("Margins"))) return;
    FixedText<21> *fields[] = {&setup_.leftMargin, &setup_.topMargin, &setup_.rightMargin,
                               &setup_.bottomMargin};
    for (int i = 0; i < 4; ++i) fields[i]->Set(ToCore(margins_[i]->text()));
    // The two unit flags are always written as a complementary pair.
    setup_.unitInches = millimetres_ ? 0 : 1;
    setup_.unitMillimetres = millimetres_ ? 1 : 0;
    setup_.footerInclude = include_->isChecked() ? 1 : 0;
    setup_.footerDate = date_->isChecked() ? 1 : 0;
    setup_.footerText.Set(ToCore(footerText_->text()));
    QDialog::accept();
}

bool ShowPageSetup(QWidget *parent, PageSetup &setup, const PrinterSelection *selection) {
    PageSetupDialog dialog(parent, setup, selection);
    return RunModal(dialog) == QDialog::Accepted;
}
