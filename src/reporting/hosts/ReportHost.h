#pragma once

#include "reporting/hosts/TemplateLayout.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace report {
class DataSet;
class Report;
class ReportDesigner;
} // namespace report

// Where the mail export sends its next report. "." means "not set".
struct TMailExportInfo
{
    QString Address = QStringLiteral(".");
    QString Subject = QStringLiteral(".");
    QString Message = QStringLiteral(".");
    QString SenderMail = QStringLiteral(".");
    QString SenderName = QStringLiteral(".");
};

// What the two report host forms share: a hidden window that owns the report
// `fr` with its data-set links, the built-in design, the script functions
// both generations offer, the rules applied when a document begins, the
// mail export and the default layout builder. Never shown itself. Designs
// run no script: the host's functions (Yaziyla, GetRecordId, AdoExec, ...)
// are expression functions, those without arguments also called without brackets.
class TReportHost : public QWidget
{
    Q_OBJECT

public:
    ~TReportHost() override;

    report::Report* fr;
    // File name of the text template in Tsr that Duzenle reads.
    QString TSRFile;

    // Binds a report data-set link ("frDB" ... "frDB7", "Subeler"); nullptr unbinds.
    void BindDataSet(const QString& UserName, report::DataSet* DataSet);
    report::DataSet* BoundDataSet(const QString& UserName) const;
    // Binds a data set the host keeps until it goes.
    void BindOwnedDataSet(const QString& UserName, std::unique_ptr<report::DataSet> DataSet);

    // Replaces the design by the built-in one.
    void LoadBuiltInDesign();
    static void BuildBuiltInDesign(report::Report& Report);

    // Prepares the report (document-start rules first); true when pages were made.
    bool PrepareReport();
    // Prepares and previews; false when preparing failed.
    bool ShowReport();
    // Previews the prepared pages.
    void ShowPreparedReport();
    // Prints the prepared pages on fr's printer (the dialog asks when it is empty).
    bool PrintPrepared();
    // Writes the prepared pages to a file; the folder must exist.
    void ExportPreparedToPdf(const QString& Path);
    void ExportPreparedToHtml(const QString& Path);
    // Exports the prepared pages as PDF through the mail export.
    void ExportByMail();
    // The designer, modal, on fr. The save hook decides what saving means.
    void DesignReport();
    using SaveHook = std::function<bool(report::Report& Report, bool SaveAs)>;
    void SetDesignerSaveHook(SaveHook Hook) { FDesignerSaveHook = std::move(Hook); }

    // The preview offers the design button ("FR Rapor Görüntüleri Değiştirilebilsin").
    bool PreviewAllowsEdit() const { return FPreviewAllowsEdit; }
    // True after the invoice-code rule replaced the script (AdoExec runs nothing then).
    bool ScriptCleared() const { return FScriptCleared; }

    // The default layout from the text template TSRFile.
    void Duzenle();
    void DizayniOku();
    void AlanlariSifirla();
    void AlanlariBelirle();
    void AlanlariYarat();

    // SetMailExportInfo(a, b, c, d) of the designs: address, subject, text; d is not used.
    void ApplyMailExportInfo(const QString& Address, const QString& Subject, const QString& Text);
    const TMailExportInfo& MailExportInfo() const { return FMailExport; }
    // The mail export's send: the first exported file to the recipients of the rules.
    void frxMailExport1SendMail(const QStringList& Files);

protected:
    TReportHost(const QString& Name, QWidget* Parent);

    // Registers the script functions (category "Korvana"); subclasses add theirs.
    virtual void RegisterScriptFunctions();
    // Rules applied before each preparation.
    virtual void frBeginDoc();
    // The text of "Yetkili" (and "YetkiliAdi") the layout builder writes.
    virtual TTemplateDesignTexts LayoutTexts() const;
    // The builder's state, kept per host class.
    virtual TTemplateLayoutState& LayoutState() const = 0;

    void AddScriptFunction(const QString& Name, int MinArgs, int MaxArgs,
                           std::function<QVariant(const QVariantList&)> F, const char* Declaration,
                           const char* Description);

    bool FPreviewAllowsEdit = false;

private:
    QStringList MailRecipients() const;

    TMailExportInfo FMailExport;
    SaveHook FDesignerSaveHook;
    bool FScriptCleared = false;
    std::vector<std::unique_ptr<report::DataSet>> FOwnedDataSets;
};
