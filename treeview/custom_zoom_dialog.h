// The Custom zoom dialog: the canvas scale as a whole percentage.
#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;

class CustomZoomDialog : public QDialog {
    Q_OBJECT

public:
    CustomZoomDialog(QWidget *parent, double currentScale);
    // The accepted percentage.
    int Percent() const { return percent_; }

    void accept() override;

private:
    QLineEdit *edit_;
    int percent_ = 100;
};

// A whole number from 10 to 100, or nothing.
std::optional<int> ParseZoomPercent(const QString &text);

// Runs the dialog; the new scale, or nothing when cancelled.
std::optional<double> AskCustomZoom(QWidget *parent, double currentScale);
