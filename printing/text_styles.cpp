/*
 * Turns the twenty stored text styles into Qt fonts and colours, and reads the page-setup values
 * that print jobs use. kNames maps style indexes to names and string numbers; the two style lists
 * for the Fonts dialog are built from it once, on first use. CreateStyleFont first writes into the
 * style the pixel height for the measuring device's vertical resolution, then FontFromStyle reads
 * the style's logical-font fields, that height included, so the height must be written before a
 * font is made. Margins are parsed from their text fields, and the footer text is joined with a
 * date.
 */
#include "printing/text_styles.h"

#include "model/date_value.h"
#include "model/unicode_text.h"
#include "persist/tree_options.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// One row of kNames: a style's name and the string-table number of that name.
struct StyleNaming {
    const char *name;
    int stringNumber;
};

// By style index 100 to 119.
const StyleNaming kNames[kTextStyleCount] = {
    {"Details/Census : Title", 7536},    {"Details/Census : Code", 7537},
    {"Details/Census : Headings", 7538}, {"Details/Census : Names", 7539},
    {"Details/Census : Notes", 7540},    {"Index : Title", 7542},
    {"Index : Text", 7543},              {"Revision footer", 7541},
    {"Tree layout : Text", 7544},        {"Desc/Anc tree : Names", 7546},
    {"Desc/Anc tree : Details", 7547},   {"Desc/Anc tree : Title", 7545},
    {"Timeline : Normal", 7568},         {"Timeline : Highlight", 7569},
    {"Timeline : Event", 7570},          {"Family summary text", 7571},
    {"Family rectangle text", 7572},     {"Timeline : Text", 7548},
    {"Timeline : Events", 7549},         {"Timeline : Title", 7550},
};

// Styles take kTextStyleCount consecutive indexes from kFirstTextStyle; subtracting
// kFirstTextStyle gives the kNames row.
bool IsStyleIndex(int index) {
    return index >= kFirstTextStyle && index < kFirstTextStyle + kTextStyleCount;
}

// The list is value-initialised, so slots past N keep string number 0 and are not shown: the
// printer list fills 15 of its 20 slots, the screen list 5.
template <std::size_t N> StyleList MakeList(const int (&indexes)[N]) {
    StyleList list{};
    for (std::size_t i = 0; i < N; ++i)
        list[i] = {TextStyleStringNumber(indexes[i]), indexes[i]};
    return list;
}

// Blanks and tabs around the number are trimmed and the whole rest must parse as a finite number,
// otherwise the margin is 0: " 1.5 " gives 1.5, "+2" gives 2, while "1.5in", "inf" and an empty
// field give 0.
double ReadMargin(const FixedText<21> &field) {
    const std::string text = field.Get();
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return 0;
    double value = 0;
    const char *first = text.data() + begin;
    const char *last = text.data() + end + 1;
    if (*first == '+') ++first;  // from_chars takes no plus sign
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) return 0;
    return value;
}

}  // namespace

const char *TextStyleName(int styleIndex) {
    return IsStyleIndex(styleIndex) ? kNames[styleIndex - kFirstTextStyle].name : "";
}

int TextStyleStringNumber(int styleIndex) {
    return IsStyleIndex(styleIndex) ? kNames[styleIndex - kFirstTextStyle].stringNumber : 0;
}

const StyleList &PrinterStyleList() {
    static const StyleList list =
        MakeList({111, 109, 110, 100, 101, 102, 103, 104, 105, 106, 119, 117, 118, 107, 108});
    return list;
}

const StyleList &ScreenStyleList() {
    static const StyleList list = MakeList({116, 115, 112, 113, 114});
    return list;
}

QString SubstituteFace(const std::string &faceName) {
    struct Pair {
        const char *from, *to;
    };
    static const Pair kFaces[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"Small Fonts", "DejaVu Sans"},
    };
    // Only exact, case-sensitive matches are replaced: "arial" is passed on as given.
    for (const Pair &p : kFaces)
        if (faceName == p.from) return QString::fromLatin1(p.to);
    // The options keep the face name as a UTF-8 text like every other.
    return QString::fromUtf8(faceName.data(), qsizetype(faceName.size()));
}

// Pixels per inch over 72, times points, rounded: 12 points at 600 dpi gives 100 and -12 gives
// -100, while 2000 points at 1200 dpi gives 33333 and is held at 32767.
int StyleFontHeight(int pointSize, int pixelsPerInchY) {
    // The style keeps the height in 16 bits: a huge size on a fine printer
    // is held at the largest height instead of wrapping round.
    const long height = std::lround(double(pixelsPerInchY) / 72.0 * pointSize);
    return int(std::clamp(height, -32767L, 32767L));
}

QFont FontFromStyle(const TextStyle &style) {
    QFont font(SubstituteFace(style.lfFaceName.Get()));
    // Negative: the em height; positive: the whole cell, leading included.
    int height = std::abs(int(style.lfHeight));
    // A height of 0 becomes 1, since a pixel size must be positive.
    if (height == 0) height = 1;
    font.setPixelSize(height);
    // A weight of zero or less means normal; any other is clamped into Qt's 1 to 1000 weight
    // scale.
    font.setWeight(style.lfWeight <= 0 ? QFont::Normal
                                       : QFont::Weight(std::clamp(int(style.lfWeight), 1, 1000)));
    font.setItalic(style.lfItalic != 0);
    font.setUnderline(style.lfUnderline != 0);
    font.setStrikeOut(style.lfStrikeOut != 0);
    // Only the high nibble of lfPitchAndFamily is looked at: 0x10 there gets the serif hint, and
    // every other value gets the sans-serif one.
    const int family = style.lfPitchAndFamily & 0xF0;
    font.setStyleHint(family == 0x10 ? QFont::Serif : QFont::SansSerif);
    // For a positive height the cell that QFontMetrics measures includes leading, so the pixel
    // size is scaled by height over cell: height 20 with a measured cell of 23 becomes 20 × 20 /
    // 23 = 17.4, rounded to 17.
    if (style.lfHeight > 0) {
        const int cell = QFontMetrics(font).height();
        if (cell > 0 && cell != height)
            font.setPixelSize(std::max(1, int(std::lround(double(height) * height / cell))));
    }
    return font;
}

QColor ColourFromStyle(std::uint32_t colour) {
    // 0x0000FF gives pure red and 0xFF0000 pure blue; the top byte is ignored.
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

StyleFont CreateStyleFont(TreeOptions &options, int styleIndex, const QPaintDevice &device,
                          const QPaintDevice *previewPrinter) {
    StyleFont result;
    // An index outside the styles gives a default StyleFont with isCreated false and leaves the
    // options untouched.
    if (!IsStyleIndex(styleIndex)) return result;
    const QPaintDevice &measured = previewPrinter ? *previewPrinter : device;
    TextStyle &style = options.Style(styleIndex);
    // The height is stored back into the options, so the style keeps the height for the device it
    // was last made for.
    style.lfHeight = std::int16_t(StyleFontHeight(style.pointSize, measured.logicalDpiY()));
    result.font = FontFromStyle(style);
    result.colour = ColourFromStyle(style.colour);
    result.isCreated = true;
    return result;
}

QFont SelectStyleFont(QPainter &painter, const StyleFont &font) {
    // The caller restores the returned font when done; the pen is not given back.
    QFont previous = painter.font();
    painter.setFont(font.font);
    painter.setPen(font.colour);
    return previous;
}

void DeleteStyleFont(StyleFont &font) {
    // Resetting to a default StyleFont also clears isCreated.
    font = StyleFont();
}

std::array<double, 4> MarginsInInches(const PageSetup &setup) {
    std::array<double, 4> margins = {ReadMargin(setup.leftMargin), ReadMargin(setup.topMargin),
                                     ReadMargin(setup.rightMargin), ReadMargin(setup.bottomMargin)};
    // With unitMillimetres 1, each margin is converted from millimetres to inches: 25.4 mm gives
    // about 1.0.
    if (setup.unitMillimetres == 1)
        for (double &m : margins) m *= 0.03937;
    return margins;
}

std::string RevisionText(const PageSetup &setup, const DateSettings &settings,
                         const DateValue &today) {
    // The footer text passes through FirstChars with a limit of 60; the date is joined with a
    // single space only when footerDate is 1.
    std::string text(FirstChars(setup.footerText.Get(), 60));
    if (setup.footerDate == 1)
        text += ' ' + DateValueToText(&today, settings.dateOutputFormat, false, kDateTextMax,
                                      settings);
    return text;
}

std::string RevisionText(const PageSetup &setup, const DateSettings &settings) {
    // Today's date is set according to the date settings and then formatted by the other overload.
    DateValue today;
    SetDateValueToToday(today, settings);
    return RevisionText(setup, settings, today);
}
