#pragma once

#include <QDate>
#include <QString>

// Report globals of the data module (defined in SDM.cpp beside
// CurrentReportName and ReportConditionsText).

// The report title ("Baslik" memos) and the printer of direct report printing
// (empty: the print dialog asks).
extern QString ReportTitleText;
extern QString ReportPrinterName;
// Periods of the personnel and accounting modules that report designs read;
// nothing here writes them.
extern int PersonnelPeriodMonth;
extern int PersonnelPeriodYear;
extern int PersonnelPeriodCompanyId;
extern QString PersonnelDepartment;
extern QString PersonnelWeekStart;
extern QDate AccountingPeriodStart;
extern QDate AccountingPeriodEnd;
