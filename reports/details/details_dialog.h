// Dialog 907: the scope and switches of the family and person details.
#pragma once

#include <QDialog>

class FamilyTree;
class QCheckBox;
class ScopeControls;
struct DetailsOptions;

// Edits a DetailsOptions held by reference, and ExportText has meaning only after accept has run.
class DetailsDialog : public QDialog {
public:
    DetailsDialog(QWidget *parent, const QString &caption, bool preview, bool familyDetails,
                  DetailsOptions &options, const FamilyTree &tree);
    bool ExportText() const { return exportText_; }
    void accept() override;

private:
    DetailsOptions &options_;
    const FamilyTree &tree_;
    // Chooses the range bound and whether accept stores the Details Everywhere switch.
    bool familyDetails_;
    ScopeControls *scope_;
    QCheckBox *codes_, *aliases_, *everywhere_, *export_;
    bool exportText_ = false;
};
