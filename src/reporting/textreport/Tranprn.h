#pragma once

#include "platform/print/RawPrintTarget.h"

#include <QString>

#include <functional>
#include <memory>

class TTranPrn;
using TTranPrnEvent = std::function<void(TTranPrn* Sender)>;
using TRawTargetFactory = std::function<std::unique_ptr<print::RawPrintTarget>()>;

// Prints a file byte for byte on a printer queue as a raw job (no driver
// rendering). Failures go to the matching event, else to a message box while
// DefaultMessage is set; Print never raises.
class TTranPrn
{
public:
    TTranPrn();

    QString FileName() const { return f_FileName; }
    void SetFileName(const QString& Value) { f_FileName = Value; }
    QString PrinterName() const { return f_PrinterName; }
    void SetPrinterName(const QString& Value) { f_PrinterName = Value; }
    // The job's name; the file name when empty.
    QString DocumentName() const { return f_DocumentName; }
    void SetDocumentName(const QString& Value) { f_DocumentName = Value; }
    bool DefaultMessage() const { return f_DefaultMessage; }
    void SetDefaultMessage(bool Value) { f_DefaultMessage = Value; }

    TTranPrnEvent OnBeforePrint;
    TTranPrnEvent OnAfterPrint;
    TTranPrnEvent OnAfterReadByte; // after each block read from the file
    TTranPrnEvent OnOpenPrinterError;
    TTranPrnEvent OnOpenFileError;
    TTranPrnEvent OnStartDocPrinterError;
    TTranPrnEvent OnWritePrinterError;

    // True when the job ended normally.
    bool Print();

    // The error text of the step that failed in the last Print ("Error:OpenPrinter!", ...);
    // empty after a successful one.
    QString LastError() const { return FLastError; }
    // The spooler's own words on that failure.
    QString LastErrorDetail() const { return FLastErrorDetail; }

    // Where jobs go; the CUPS server unless set (tests use a file sink).
    void SetTargetFactory(TRawTargetFactory Factory) { FTargetFactory = std::move(Factory); }

private:
    void reportError(const QString& Text, const TTranPrnEvent& Handler, const print::RawPrintTarget* Target);

    QString f_FileName;
    QString f_PrinterName;
    QString f_DocumentName;
    bool f_DefaultMessage = true;
    QString FLastError;
    QString FLastErrorDetail;
    TRawTargetFactory FTargetFactory;
};
