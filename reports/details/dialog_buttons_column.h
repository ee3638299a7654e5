// OK, Cancel and Help down the right side of the report dialogs.
#pragma once

class QDialog;
class QVBoxLayout;

QVBoxLayout *ReportDialogButtons(QDialog *dialog, int helpContext);
