// The twenty text styles made into fonts on a paint device, their names and
// lists, and the page-setup values print jobs take (margins, revision text).
#pragma once

#include <QColor>
#include <QFont>

#include <array>
#include <cstdint>
#include <string>

class QPaintDevice;
class QPainter;
struct DateSettings;
struct PageSetup;
struct TextStyle;
struct TreeOptions;
class DateValue;

// Style indexes by role.
enum StyleIndex : int {
    kStyleDetailsTitle = 100, kStyleDetailsCode, kStyleDetailsHeadings, kStyleDetailsNames,
    kStyleDetailsNotes, kStyleIndexTitle, kStyleIndexText, kStyleRevisionFooter,
    kStyleTreeLayoutText, kStyleChartNames, kStyleChartDetails, kStyleChartTitle,
    kStyleTimelineNormal, kStyleTimelineHighlight, kStyleTimelineEvent, kStyleFamilySummary,
    kStyleFamilyRectangle, kStyleTimelineText, kStyleTimelineEvents, kStyleTimelineTitle,
};

// A font made from a style, with the style's colour.
struct StyleFont {
    QFont font;
    QColor colour;
    bool isCreated = false;
};

// The name of a style (100 to 119), empty for any other index.
const char *TextStyleName(int styleIndex);
// The string-table number of that name, 0 for any other index.
int TextStyleStringNumber(int styleIndex);

// One entry of the Fonts dialog's lists; string number 0 is not shown.
struct StyleListEntry {
    int stringNumber = 0;
    int styleIndex = 0;
};
using StyleList = std::array<StyleListEntry, 20>;
const StyleList &PrinterStyleList();
const StyleList &ScreenStyleList();

// The installed face that stands in for a face name of a style.
QString SubstituteFace(const std::string &faceName);
// The logical height for a point size at a vertical resolution (negative
// point sizes ask for the character height without internal leading).
int StyleFontHeight(int pointSize, int pixelsPerInchY);
// A QFont from the logical-font fields of a style, lfHeight included.
QFont FontFromStyle(const TextStyle &style);

// Writes the height for the device into the style and makes its font. While a
// preview runs, previewPrinter is the printer it measures for and is used
// in place of device.
StyleFont CreateStyleFont(TreeOptions &options, int styleIndex, const QPaintDevice &device,
                          const QPaintDevice *previewPrinter = nullptr);
// Sets font and text colour; returns the font that was in force.
QFont SelectStyleFont(QPainter &painter, const StyleFont &font);
void DeleteStyleFont(StyleFont &font);

// Style colours are RGB with red in the low byte.
QColor ColourFromStyle(std::uint32_t colour);

// Left, top, right, bottom in inches; a text that does not read as a number is 0.
std::array<double, 4> MarginsInInches(const PageSetup &setup);
// The footer text, with the date appended when the setup asks for it.
std::string RevisionText(const PageSetup &setup, const DateSettings &settings,
                         const DateValue &today);
// The same with today's date from the system clock.
std::string RevisionText(const PageSetup &setup, const DateSettings &settings);
