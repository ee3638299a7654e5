// The "&All" / "&Selection" / "&Range" group with its From and To fields,
// shared by the details and census dialogs.
#pragma once

#include <QObject>

#include <cstdint>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
template <std::size_t N> struct FixedText;

struct ScopeIds {
    int all, selection, range, from, to, fromLabel, toLabel;
};

class ScopeControls : public QObject {
public:
    // selectionAllowed false: "&Selection" is disabled and, when stored as
    // chosen, "&All" takes its place.
    ScopeControls(QWidget *dialog, const ScopeIds &ids, bool all, bool selection, bool range,
                  const std::string &from, const std::string &to, bool selectionAllowed);
    QGroupBox *Box() const { return box_; }
    QRadioButton *AllRadio() const { return all_; }
    QLineEdit *FromEdit() const { return from_; }
    QLineEdit *ToEdit() const { return to_; }
    bool Range() const;
    bool Selection() const;
    // With "&Range": the codes checked against highest; otherwise true. A
    // bad code is told with this caption and the dialog's focus goes back.
    bool Check(std::uint16_t highest, const QString &caption);
    void Store(std::uint16_t &all, std::uint16_t &selection, std::uint16_t &range,
               FixedText<21> &from, FixedText<21> &to) const;

private:
    void Follow();

    QWidget *dialog_;
    QGroupBox *box_;
    QRadioButton *all_, *selection_, *range_;
    QLineEdit *from_, *to_;
    QLabel *fromLabel_, *toLabel_;
};
