// The relationship dialog: one person, the phrase, the other person.
#pragma once

#include <QDialog>

class Person;
struct ModelContext;

class RelationshipDialog : public QDialog {
public:
    // a: the person chosen first, b: the second.
    RelationshipDialog(QWidget *parent, const Person &a, const Person &b, const ModelContext &context);
};
