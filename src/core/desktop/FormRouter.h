#pragma once

#include "core/state/ProgramGlobals.h"

#include <QString>

class QAction;
class QObject;
class TDDSet;
class QWidget;

// The form router: windows are opened by class name (the form factory's
// names), named after their class ("TFStdDev" gives "FSTDDEV") and found
// again by that name. In MDI mode a non-modal window stays open, gets a tab
// on the main window's tab bar and is reused by the next open; otherwise
// every window is modal and freed when it closes.

// SelectedRecordKey: rows of core/state/ProgramGlobals.def.

// The statement a list data set runs: its own command text or the SELECT it builds.
QString ListCommandText(const TDDSet& DataSet);

// The name of a router window of a class: upper case, without the first letter.
QString RoutedFormName(const QString& FormClass);

// Opens a window of FormClass. Mode 0 lists, -1 opens an empty list inserting
// a new record, 1 the records matching Filter in edit; for list forms with
// pages |Mode| is the start page. The modal result, 0 when shown non-modally
// or not shown. Form is the window while it lives (null once freed).
int OpenForm(const QString& FormClass, QWidget*& Form, int Mode = 0, QWidget* Sender = nullptr,
             bool Modal = false, const QString& Filter = {});
inline int OpenForm(const QString& FormClass, int Mode = 0, QWidget* Sender = nullptr, bool Modal = false,
                    const QString& Filter = {})
{
    QWidget* form = nullptr;
    return OpenForm(FormClass, form, Mode, Sender, Modal, Filter);
}

// A list form modally for choosing a record: 99 when one was chosen
// (SelectedRecordKey holds it).
int ShowSelectForm(const QString& FormClass, QWidget*& Form, const QString& Filter = {});
// A dialog modally after the open right; PageIndex is the active page of its "PC".
int ShowFormWithRight(const QString& FormClass, QWidget*& Form, int PageIndex = 0, QWidget* Sender = nullptr);
inline int ShowFormWithRight(const QString& FormClass, int PageIndex = 0, QWidget* Sender = nullptr)
{
    QWidget* form = nullptr;
    return ShowFormWithRight(FormClass, form, PageIndex, Sender);
}

// Shows the open window named by Sender's name from its fifth character on.
void ShowNavForm(const QObject* Sender);

// The configured shortcut of a standard form's bar item: CONFIG Sistem/
// "Standart Form " + caption + " Kısayolu"; its hint gets " (" + text + ")".
void CreateFormShortcut(QAction* BarItem);

// Whether the skin controller skins a window class.
bool dxSkinCSkinForm(const QString& FormClassName);

// Saves the window's state, size and position into its FORMLAR row (key: its class name).
void FormBoyutlariniKaydet(QWidget* Form);
