#pragma once

#include <QList>
#include <QString>

namespace db {
class Dataset;
}
class TReportHost;

// The data module's report services: the runners of FR3 designs on the
// first-generation host, the automatic download of designs, the export of a
// design to PDF or HTML, the default text template of a grid and the report
// file names of the legacy query form.

// Runs a design of the FR3 folder over DataSet (the legacy query form, the
// text engine's ".FR3" layouts): preview, or for users above level 5 the
// output question; a missing design is offered for creation.
void RunFormReport(const QString& FileName, db::Dataset* DataSet);

// Opens the designer on a design of the FR3 folder over DataSet (frDB),
// after the list-right rule; a missing design is created from the built-in
// one. The report's conditions and title texts are cleared afterwards.
void DesignFormReport(const QString& FileName, db::Dataset* DataSet);

// Runs a design of the FR3 folder over up to six data sets (frDB6 defaults
// to the branches); Direct prints, Mail mails, else preview or the question.
void RunFR3Report(const QString& FileName, db::Dataset* DataSet1 = nullptr, db::Dataset* DataSet2 = nullptr,
                  db::Dataset* DataSet3 = nullptr, db::Dataset* DataSet4 = nullptr,
                  db::Dataset* DataSet5 = nullptr, db::Dataset* DataSet6 = nullptr, bool Direct = false,
                  bool Mail = false);

// Fetches FileName from the FTP server's Folder when it is missing or its
// recorded version ("Rapor Versiyon") differs from Version.
void UpdateReportFromFtp(const QString& FileName, const QString& Folder, const QString& Version);

// Name upper-cased with the text after its last "." replaced by NewExt.
QString ReportFileName(const QString& Name, const QString& NewExt);

// One column of a grid for TextReportHeader.
struct TTextReportColumn
{
    QString FieldName;
    QString Caption;
    int WidthPixels = 0;
    bool Numeric = false;
};

// Writes the default text template Tsr\FileName for the grid's columns when
// that file does not exist.
void TextReportHeader(const QList<TTextReportColumn>& Columns, const QString& FileName, const QString& Title);
// The template's lines (what TextReportHeader writes).
QStringList TextReportHeaderLines(const QList<TTextReportColumn>& Columns, const QString& Title);

// Exports the design FR3\FRName over the data sets to Export\FlName: PDF, or
// HTML when ExportType is "HTML". FlName must be a plain file name.
void FRExport(const QString& FRName, const QString& FlName, const QString& ExportType, db::Dataset* tFR,
              db::Dataset* tFR2 = nullptr, db::Dataset* tFR3 = nullptr);

// The objects of a loaded design that take the installation's texts: the
// logo pictures named, "Unvan1", "Unvan2", "Kosullar", "Baslik" and the
// user's name in "YetkiliAdi", "Yetkili" and "Yetkili2". Errors are ignored.
void FillReportDesign(TReportHost& Host, const QStringList& PictureNames);
// The parts of it: the logo into the named pictures; the title memos.
void FillLogoPictures(TReportHost& Host, const QStringList& PictureNames);
void FillReportTitles(TReportHost& Host);
