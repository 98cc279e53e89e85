// Report designs as users exchange them: XML, or gzip-compressed XML.
#include "FuzzInput.h"
#include "platform/report/ReportError.h"
#include "platform/report/model/Report.h"

#include <QGuiApplication>

// Bytes that load as a report are saved again, and a ReportError from either step is an ordinary
// refusal. The application object is made once, after its platform is chosen, and serves all
// inputs.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    report::Report report;
    try {
        report.loadFromBytes(fuzz::bytes(data, size));
        report.saveToBytes();
    } catch (const report::ReportError&) {
    }
    return 0;
}
