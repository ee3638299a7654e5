// A tree with the context the editing dialogs need, answers for message
// boxes, and helpers that work a dialog's controls by their numbers.
#pragma once

#include "guicommon/message_box.h"
#include "guicommon/modal.h"
#include "dialogs/editing_context.h"
#include "model/date_value.h"
#include "model/family_tree.h"
#include "model/model_context.h"
#include "model/program_strings.h"
#include "model/records.h"
#include "persist/options_file.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace dlg {

// The month and day names must be loaded into model.dates before Add codes any birth date; message
// boxes are reset and made quiet, and queued dialog actions are cleared here and in the
// destructor, so nothing carries from one test to the next.
struct Tree {
    Tree() {
        LoadMonthAndDayNames(model.dates, kStringJanuary, 0, nullptr);
        SetDefaultOptions(options);
        tree.SetPrompts(&prompts);
        MessageBoxSeam::Reset();
        MessageBoxSeam::SetQuiet(true);
        ClearDialogActions();
    }
    ~Tree() { ClearDialogActions(); }
    Person *Add(const char *surname, const char *first, int sex, const char *born = nullptr) {
        Person *p = tree.AddPerson();
        p->SetNames(surname, first);
        p->SetSex(std::uint8_t(sex));
        if (born) {
            DateValue d;
            std::string message;
            // The birth date is read in format 1 with blanks and is not required; the message is
            // ignored, so text that fails to parse simply gives no date.
            TextToDateValue(d, born, DateFormat{1, ' '}, message, false, model.dates);
            p->SetEvent(1, &d, "");
        }
        return p;
    }
    Family *Couple(Person *father, Person *mother) {
        Family *f = tree.AddFamily();
        if (father) tree.LinkParent(father, f, kAppendPosition);
        if (mother) tree.LinkParent(mother, f, kAppendPosition);
        return f;
    }
    FamilyTree tree;
    ModelContext model;
    ProgramOptions options;
    GuiPrompts prompts;
    // Declared after the members it refers to, which are built first because members are built in
    // declaration order.
    EditingContext context{tree, model, options, prompts, {}, {}, {}, 0, {}};
};

// Controls are found by their object names, "button" followed by the number, so a missing control
// gives a null pointer.
inline QAbstractButton *Button(QDialog &d, int id) {
    return d.findChild<QAbstractButton *>(QStringLiteral("button%1").arg(id));
}
inline void Click(QDialog &d, int id) {
    QAbstractButton *b = Button(d, id);
    // On failure QVERIFY2 returns from this helper only, so the click is skipped while the caller
    // keeps running.
    QVERIFY2(b, qPrintable(QStringLiteral("no button %1").arg(id)));
    QVERIFY2(b->isEnabled(), qPrintable(QStringLiteral("button %1 disabled").arg(id)));
    b->click();
}
inline QLineEdit *Edit(QDialog &d, int id) {
    return d.findChild<QLineEdit *>(QStringLiteral("edit%1").arg(id));
}
inline void Type(QDialog &d, int id, const QString &text) {
    QLineEdit *e = Edit(d, id);
    QVERIFY(e);
    e->setText(text);
}
inline QListWidget *List(QDialog &d, int id) {
    return d.findChild<QListWidget *>(QStringLiteral("list%1").arg(id));
}
// The code-selection dialog answers with a typed code.
inline void ChooseCode(int number) {
    // The action runs on the next dialog shown: it types the code and accepts the dialog directly,
    // without going through a button.
    SetNextDialogAction([number](QDialog &d) {
        Type(d, 160, QString::number(number));
        d.accept();
    });
}
// A person dialog that gets names (and a birth date) and OK.
inline void NamePerson(const QString &surname, const QString &first, const QString &born = {}) {
    // Captures by value because the action runs later, after the arguments are gone. A null
    // surname leaves the field as it is, while an empty but non-null one clears it.
    SetNextDialogAction([=](QDialog &d) {
        if (!surname.isNull()) Type(d, 130, surname);
        Type(d, 131, first);
        if (!born.isEmpty()) Type(d, 155, born);
        Click(d, 1);
    });
}
// Matches the whole text of a box exactly; a partial match does not count.
inline bool Shown(const std::vector<MessageBoxSeam::Shown> &shown, const QString &text) {
    for (const auto &box : shown)
        if (box.text == text) return true;
    return false;
}

}  // namespace dlg
