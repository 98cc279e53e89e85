#pragma once

#include "platform/grid/print/PageSettings.h"

#include <QDate>
#include <QString>

// Rules of the standard list form's print and export actions.

// True when CONFIG " Sistem"/"<ClassName> RaporSecDb Kullan" is "1": the form
// class prints through the database report chooser.
bool UsesDatabaseReportChooser(const QString& ClassName);
// False when this computer's " Sistem"/"<ComponentName> RaporSecDb Kullan"
// (default "1") is not "1": the kept file chooser is freed after printing.
bool KeepsFileReportChooser(const QString& FirstComponentName);

// A window caption as one file name: "/" and "\" become "_".
QString ListExportCaption(const QString& Caption);
// The spreadsheet export's name: caption (cut to 25 characters), "_", year,
// "_", month, "_", day, the random number, ".xlsx" (".xls" when Xlsx is false;
// the writer turns it into ".xlsx").
QString ListExcelFileName(const QString& Caption, const QDate& Date, int Random, bool Xlsx);

// The list print's paper from this computer's settings "Liste Yazdir Kagit
// Boyutu(A4,A5,Letter,Custom)" and its custom width and height (thousandths of
// a millimetre); false for an unknown value (the link's design paper stays).
bool ListPrintPaper(const QString& Value, const QString& Width, const QString& Height,
                    grid::PageSettings& Page);
