/*
 * Runs the Fonts dialog, which edits the text styles of a TreeOptions in place and keeps every
 * change when it closes. Two radio buttons choose the printer or the screen style list; the
 * selected line sets current_, which the sample and the Change button follow. Change converts the
 * style to a QFont with FontForChoice, runs a QFontDialog with a colour combo added by
 * AddColourChoice, and writes the choice back with WriteChosenFont. screenFactor_, the logical
 * vertical resolution over 72, converts between a style's points and its pixel height in both
 * directions.
 */
#include "printing/fonts_dialog.h"

#include "guicommon/modal.h"
#include "guicommon/qt_text.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"
#include "printing/printer_selection.h"
#include "printing/text_styles.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kHelpContext = 10;
const QString kSampleText = QStringLiteral("AaBbYyZz");

// The sixteen colours the font choice offers, RGB with red in the low byte.
struct NamedColour {
    const char *name;
    std::uint32_t rgb;
};
// Each rgb value is also the combo item's data, so findData can match a style's colour to one of
// these names.
constexpr NamedColour kColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},  {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},   {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
};

// A 24 by 12 swatch; drawRect(0, 0, 23, 11) draws its one-pixel black border along the last row
// and column.
QPixmap Swatch(std::uint32_t rgb) {
    QPixmap swatch(24, 12);
    swatch.fill(ColourFromStyle(rgb));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 23, 11);
    return swatch;
}

// The style list: reached by the keyboard with nothing selected, no line is
// current either, so the first arrow key selects the first line.
class StyleListWidget : public QListWidget {
protected:
    void focusInEvent(QFocusEvent *event) override {
        QListWidget::focusInEvent(event);
        // Clearing the current index after the base handler means the first arrow key selects the
        // first line instead of moving past it.
        if (selectedItems().isEmpty() && selectionModel()) selectionModel()->clearCurrentIndex();
    }
};

}  // namespace

QFont FontForChoice(const TextStyle &style) {
    QFont font = FontFromStyle(style);
    // The point size is taken from pointSize, sign dropped and at least 1: -10 gives 10 points.
    font.setPointSize(std::max(1, std::abs(int(style.pointSize))));
    // The chooser lists installed faces and their own style names: a face
    // that is not installed shows as the face that stands in for it, in the
    // style nearest to the weight and slant (the chooser would take its
    // first style, often an oblique one, for a name it does not list).
    QString family = font.family();
    // QFontInfo reports the family actually resolved for a face that is not in the installed list.
    if (!QFontDatabase::families().contains(family)) family = QFontInfo(font).family();
    const bool italic = style.lfItalic != 0;
    QString best;
    int bestDistance = 0;
    for (const QString &name : QFontDatabase::styles(family)) {
        // Oblique counts as slanted (the database's italic() says no to it);
        // among equals the plainest name wins ("Book" before "Condensed").
        const QFont candidate = QFontDatabase::font(family, name, font.pointSize());
        // Each point of weight difference costs 1000 and each character of the name 1: wanting
        // weight 400 upright, "Book" at 400 scores 4, "Regular" 7, "Bold" at 700 300004.
        int distance = std::abs(int(candidate.weight()) - int(font.weight())) * 1000 + int(name.size());
        // A slant mismatch adds ten million, more than any weight gap in the 1 to 1000 range, so
        // the slant always decides first.
        if ((candidate.style() != QFont::StyleNormal) != italic) distance += 10000000;
        // Only a strictly smaller distance replaces the best, so among equal scores the earlier
        // style name stays.
        if (best.isEmpty() || distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    font.setFamily(family);
    // A family with no listed styles keeps the font's own style.
    if (!best.isEmpty()) font.setStyleName(best);
    return font;
}

void WriteChosenFont(TextStyle &style, const QFont &font, std::uint32_t colour, double screenFactor) {
    // The height is a negative pixel height: 12 points at a factor of 96/72 gives -16; a font
    // sized in pixels uses its pixel size, at least 1.
    int height = font.pointSizeF() > 0 ? -int(std::lround(font.pointSizeF() * screenFactor))
                                       : -std::max(1, font.pixelSize());
    // A tiny point size can round to zero; -1 keeps it a height.
    if (height == 0) height = -1;
    style.lfHeight = std::int16_t(height);
    style.lfWidth = 0;
    style.lfEscapement = 0;
    style.lfOrientation = 0;
    style.lfWeight = std::int16_t(std::clamp(int(font.weight()), 1, 1000));
    style.lfItalic = font.italic() ? 1 : 0;
    style.lfUnderline = font.underline() ? 1 : 0;
    style.lfStrikeOut = font.strikeOut() ? 1 : 0;
    style.lfCharSet = 0;
    style.lfOutPrecision = 0;
    style.lfClipPrecision = 0;
    style.lfQuality = 2;
    const QFontInfo info(font);
    const bool serif = font.styleHint() == QFont::Serif || info.styleHint() == QFont::Serif;
    // Fixed pitch gives 0x01, otherwise 0x02; serif gives 0x10, otherwise 0x20, so a proportional
    // sans face gives 0x22, the TextStyle default.
    style.lfPitchAndFamily = std::uint8_t((info.fixedPitch() ? 0x01 : 0x02) | (serif ? 0x10 : 0x20));
    // The field holds 31 bytes: a long face name loses whole characters.
    style.lfFaceName.Set(FitBytes(ToCore(font.family()), FixedText<32>::kSize - 1));
    // The points are read back from the height: -16 over 96/72 gives -12, keeping TextStyle's
    // negative sign; zero becomes -1.
    style.pointSize = std::int16_t(std::lround(height / screenFactor));
    if (style.pointSize == 0) style.pointSize = -1;
    // The top byte is masked off, so only the three colour bytes are stored.
    style.colour = colour & 0xFFFFFF;
}

void AddColourChoice(QFontDialog &dialog, std::uint32_t colour) {
    auto *combo = new QComboBox;
    // ChosenColour finds the combo by this object name.
    combo->setObjectName(QStringLiteral("fontColour"));
    for (const NamedColour &c : kColours)
        combo->addItem(Swatch(c.rgb), QString::fromLatin1(c.name), uint(c.rgb));
    // A colour outside the sixteen gets a "Custom" entry holding it, so OK without touching the
    // combo gives the same colour back.
    int index = combo->findData(uint(colour & 0xFFFFFF));
    if (index < 0) {
        combo->addItem(Swatch(colour), QStringLiteral("Custom"), uint(colour & 0xFFFFFF));
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
    auto *label = new QLabel(QStringLiteral("Co&lour"));
    label->setBuddy(combo);
    // Among the effects (strike-out, underline) where the dialog has them.
    QGroupBox *effects = nullptr;
    // The first group box holding a button is taken as the effects box.
    for (QGroupBox *box : dialog.findChildren<QGroupBox *>())
        if (!box->findChildren<QWidget *>().isEmpty() && box->findChild<QAbstractButton *>()) {
            effects = box;
            break;
        }
    if (effects && effects->layout()) {
        effects->layout()->addWidget(label);
        effects->layout()->addWidget(combo);
    } else if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
    } else if (dialog.layout()) {
        dialog.layout()->addWidget(label);
        dialog.layout()->addWidget(combo);
    }
}

std::uint32_t ChosenColour(const QFontDialog &dialog) {
    const auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("fontColour"));
    // With no colour combo found, black (0) is returned.
    return combo ? std::uint32_t(combo->currentData().toUInt()) : 0;
}

StyleSample::StyleSample(TreeOptions &options, QWidget *parent) : QWidget(parent), options_(options) {
    setObjectName(QStringLiteral("static341"));
    setFixedSize(218, 68);
}

void StyleSample::SetStyle(int styleIndex) {
    styleIndex_ = styleIndex;
    update();
}

void StyleSample::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const QRect box = rect();
    painter.fillRect(box, Qt::white);
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(Qt::white);
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
    // Style 0 means nothing selected: only the frame is drawn, grey top and left, white bottom and
    // right.
    if (!styleIndex_) return;
    // Made for the screen: the height follows from this widget's resolution.
    const StyleFont font = CreateStyleFont(options_, styleIndex_, *this);
    painter.setBackgroundMode(Qt::TransparentMode);
    SelectStyleFont(painter, font);
    painter.drawText(box.adjusted(1, 1, -1, -1), Qt::AlignCenter, kSampleText);
}

FontsDialog::FontsDialog(QWidget *parent, TreeOptions &options, const PrinterSelection *selection)
    : QDialog(parent), options_(options) {
    setObjectName(QStringLiteral("dialog2003"));
    setWindowTitle(QStringLiteral("Fonts"));
    // printerOpen_ is set only when a printer selection is given.
    if (selection) printerOpen_ = selection->OpenPrinter() != nullptr;
    // At 96 logical dots per inch the factor is 96 / 72, about 1.333.
    screenFactor_ = logicalDpiY() / 72.0;

    printerRadio_ = new QRadioButton(QStringLiteral("Printer"));
    printerRadio_->setObjectName(QStringLiteral("radio201"));
    printerRadio_->setToolTip(QStringLiteral("The styles of printed reports and charts"));
    screenRadio_ = new QRadioButton(QStringLiteral("Screen"));
    screenRadio_->setObjectName(QStringLiteral("radio202"));
    screenRadio_->setToolTip(QStringLiteral("The styles of the tree and the timeline windows"));
    printerRadio_->setChecked(true);
    // Both radios run FillList, which reads which one is checked.
    connect(printerRadio_, &QRadioButton::clicked, this, &FontsDialog::FillList);
    connect(screenRadio_, &QRadioButton::clicked, this, &FontsDialog::FillList);

    list_ = new StyleListWidget;
    list_->setObjectName(QStringLiteral("list203"));
    QFont listFont(SubstituteFace("MS Sans Serif"));
    listFont.setPointSize(8);
    list_->setFont(listFont);
    // Wide enough for 22 "W" characters of the list's font.
    list_->setMinimumWidth(list_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 22);
    // Room for the fifteen printer styles without scrolling.
    list_->setMinimumHeight(QFontMetrics(listFont).lineSpacing() * 16 + 2 * list_->frameWidth());
    // The selected line, not the current one: the list makes its first line
    // current on getting the focus without selecting it.
    connect(list_, &QListWidget::itemSelectionChanged, this, &FontsDialog::SelectionChanged);
    // A double-click acts on current_, which the selection change has already set.
    connect(list_, &QListWidget::itemDoubleClicked, this, &FontsDialog::Change);

    sample_ = new StyleSample(options_, this);
    auto *sampleLabel = new QLabel(QStringLiteral("  Sample"));

    change_ = new QPushButton(QStringLiteral("Change"));
    change_->setObjectName(QStringLiteral("button340"));
    change_->setToolTip(QStringLiteral("Choose a font for the selected style"));
    auto *close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("button333"));
    close->setToolTip(QStringLiteral("Close the dialog; changed fonts stay (Esc)"));
    auto *help = new QPushButton(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("button998"));
    connect(change_, &QPushButton::clicked, this, &FontsDialog::Change);
    connect(close, &QPushButton::clicked, this, &FontsDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(kHelpContext); });
    close->setDefault(true);

    auto *radios = new QHBoxLayout;
    radios->addWidget(printerRadio_);
    radios->addWidget(screenRadio_);
    radios->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(radios);
    left->addWidget(list_, 1);
    left->addWidget(sampleLabel);
    left->addWidget(sample_);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(change_);
    buttons->addWidget(close);
    buttons->addWidget(help);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    FillList();
    list_->setFocus();
}

FontsDialog::~FontsDialog() = default;

void FontsDialog::FillList() {
    const StyleList &styles = screenRadio_->isChecked() ? ScreenStyleList() : PrinterStyleList();
    // Signals are blocked while the list is rebuilt, so SelectionChanged does not run; the state
    // is reset by hand below.
    list_->blockSignals(true);
    list_->clear();
    for (const StyleListEntry &entry : styles) {
        // Entries with a stringNumber of 0 get no line.
        if (entry.stringNumber == 0) continue;
        auto *item = new QListWidgetItem(QString::fromLatin1(TextStyleName(entry.styleIndex)));
        item->setData(Qt::UserRole, entry.styleIndex);
        list_->addItem(item);
    }
    list_->setCurrentRow(-1);
    list_->clearSelection();
    list_->blockSignals(false);
    // After a refill nothing is selected: no style, a blank sample and Change disabled until a
    // line is selected.
    current_ = 0;
    sample_->SetStyle(0);
    change_->setEnabled(false);
}

void FontsDialog::SelectionChanged() {
    const QList<QListWidgetItem *> selected = list_->selectedItems();
    // current_ is the style index from the item's UserRole, such as 100 to 119, or 0 with no
    // selection.
    current_ = selected.isEmpty() ? 0 : selected.constFirst()->data(Qt::UserRole).toInt();
    sample_->SetStyle(current_);
    change_->setEnabled(current_ != 0);
}

void FontsDialog::Change() {
    if (!current_) return;
    TextStyle &style = options_.Style(current_);
    TextStyle shown = style;
    // A copy gets lfHeight from the points, so the chooser sees the screen size without touching
    // the stored style: -10 at 96/72 gives -13.
    shown.lfHeight = std::int16_t(std::lround(screenFactor_ * style.pointSize));
    QFontDialog chooser(FontForChoice(shown), this);
    chooser.setObjectName(QStringLiteral("chooseFont"));
    chooser.setOption(QFontDialog::DontUseNativeDialog);
    chooser.setWindowTitle(QStringLiteral("Font"));
    AddColourChoice(chooser, style.colour);
    // The font and colour as offered are read before the chooser runs, for the comparison below.
    const QFont offered = chooser.currentFont();
    const std::uint32_t offeredColour = ChosenColour(chooser);
    if (RunModal(chooser) != QDialog::Accepted) return;
    const QFont chosen = chooser.selectedFont();
    // OK on the choice as offered keeps the style as it is, its own face
    // included, where writing would put the stand-in face in its place.
    if (chosen.family() == offered.family() && chosen.styleName() == offered.styleName() &&
        chosen.pointSize() == offered.pointSize() && chosen.weight() == offered.weight() &&
        chosen.italic() == offered.italic() && chosen.underline() == offered.underline() &&
        chosen.strikeOut() == offered.strikeOut() && ChosenColour(chooser) == offeredColour)
        return;
    // The style is written in place through the options reference; the sample repaints from it.
    WriteChosenFont(style, chosen, ChosenColour(chooser), screenFactor_);
    sample_->update();
}

void ShowFonts(QWidget *parent, TreeOptions &options, const PrinterSelection *selection) {
    // Changes are already in options when this returns, whatever the dialog's result.
    FontsDialog dialog(parent, options, selection);
    RunModal(dialog);
}
