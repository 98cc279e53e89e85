#pragma once

#include <QString>
#include <QStringList>

// Lists of codes as the branch and company filters expect them: every code
// between commas, with a leading and a trailing comma (",A,C,").

// An item's code: its text up to the first blank (all of it without one).
QString CheckListCode(const QString& Item);
// True when the item's code is in the code list.
bool IsCodeListed(const QString& Item, const QString& CodeList);
// "," + the codes joined by "," + ","; empty for no code.
QString CodeListOf(const QStringList& Codes);

// Lets the operator check items of the check-list dialog (class TFLCSecim),
// starting with those listed in Current. On OK (either button, or Escape),
// Result becomes the code list of the checked items; when the window is
// closed otherwise it is Current.
void ChooseCodesFromList(const QStringList& Items, const QString& Current, QString& Result);
// The same over the first column of the rows of SQL.
void ChooseFromCheckList(const QString& SQL, const QString& Current, QString& Result);
