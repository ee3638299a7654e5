// The tree statistics dialog: every figure in a read-only field beside its label.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class FamilyTree;
struct ModelContext;

class StatisticsDialog : public QDialog {
public:
    // today: the day number living persons' ages count to; unset, the current date.
    StatisticsDialog(QWidget *parent, const FamilyTree &tree, const ModelContext &context,
                     std::optional<std::int32_t> today = std::nullopt);
};
