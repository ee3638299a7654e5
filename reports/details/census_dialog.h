// Dialog 2020 "Print census report": the scope, the census date and the
// switches of the census.
#pragma once

#include <QDialog>

class FamilyTree;
class QCheckBox;
class QLineEdit;
class ScopeControls;
struct CensusOptions;
struct DateSettings;

class CensusDialog : public QDialog {
public:
    CensusDialog(QWidget *parent, const QString &caption, bool preview, CensusOptions &options,
                 const FamilyTree &tree, const DateSettings &dates);
    bool ExportText() const { return exportText_; }
    void accept() override;

private:
    CensusOptions &options_;
    const FamilyTree &tree_;
    const DateSettings &dates_;
    ScopeControls *scope_;
    QLineEdit *date_;
    QCheckBox *codes_, *aliases_, *notes_, *perPage_, *export_;
    bool exportText_ = false;
};
