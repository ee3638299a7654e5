// The aliases dialog (a person's other names) and the startup-family dialog.
#pragma once

#include <QDialog>

class Person;
struct EditingContext;

// Edits the person's aliases in place; they become final or are undone with
// the person dialog that opened this one.
void EditAliases(QWidget *owner, EditingContext &context, Person &person);
// The family the canvas scrolls to when the tree is opened; OK or Cancel.
int EditStartupFamily(QWidget *owner, EditingContext &context);
