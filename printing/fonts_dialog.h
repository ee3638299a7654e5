// Dialog 2003 "Fonts": the printer and screen text styles in two lists, a
// sample of the selected style, and "Change", which picks a font and colour
// for it and writes the choice straight into the style (there is no undo).
#pragma once

#include <QDialog>
#include <QFont>

#include <cstdint>

class PrinterSelection;
class QFontDialog;
class QListWidget;
class QPushButton;
class QRadioButton;
struct TextStyle;
struct TreeOptions;

// The sample area (341): a sunken white box with "AaBbYyZz" in the style.
class StyleSample : public QWidget {
public:
    explicit StyleSample(TreeOptions &options, QWidget *parent = nullptr);
    void SetStyle(int styleIndex);
    int StyleIndex() const { return styleIndex_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TreeOptions &options_;
    int styleIndex_ = 0;
};

class FontsDialog : public QDialog {
public:
    FontsDialog(QWidget *parent, TreeOptions &options, const PrinterSelection *selection);
    ~FontsDialog() override;

    // The screen's points-to-pixels factor (LOGPIXELSY / 72).
    double ScreenFactor() const { return screenFactor_; }
    bool PrinterOpen() const { return printerOpen_; }
    // The style selected in the list, 0 when none.
    int CurrentStyle() const { return current_; }
    QListWidget *List() const { return list_; }

    void FillList();
    void Change();

private:
    void SelectionChanged();

    TreeOptions &options_;
    QRadioButton *printerRadio_, *screenRadio_;
    QListWidget *list_;
    QPushButton *change_;
    StyleSample *sample_;
    double screenFactor_ = 96.0 / 72.0;
    bool printerOpen_ = false;
    int current_ = 0;
};

// The font a style shows in the font-choice dialog: its face and effects at
// its point size.
QFont FontForChoice(const TextStyle &style);
// Writes a chosen font and colour into a style: every logical-font field,
// the colour, and the point size from the height on a screen of this factor.
void WriteChosenFont(TextStyle &style, const QFont &font, std::uint32_t colour, double screenFactor);
// The font-choice dialog with a colour list among its effects ("fontColour").
void AddColourChoice(QFontDialog &dialog, std::uint32_t colour);
std::uint32_t ChosenColour(const QFontDialog &dialog);

// Runs the dialog modally; the chosen fonts are in the styles when it returns.
void ShowFonts(QWidget *parent, TreeOptions &options, const PrinterSelection *selection);
