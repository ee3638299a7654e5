// Dialog 908 "Print Index": by name or by code, and what the family and
// person indexes show.
#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;
struct IndexOptions;

class IndexDialog : public QDialog {
public:
    IndexDialog(QWidget *parent, const QString &caption, bool preview, IndexOptions &options);
    bool ExportText() const { return exportText_; }
    void accept() override;

private:
    void Follow();

    IndexOptions &options_;
    QRadioButton *byName_, *byCode_;
    QCheckBox *families_, *familyCodes_, *marriage_;
    QCheckBox *people_, *personCodes_, *birth_, *death_, *aliases_;
    QCheckBox *export_;
    bool exportText_ = false;
};
