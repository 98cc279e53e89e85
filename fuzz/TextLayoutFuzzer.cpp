// Lines of text report layouts (the Tsr files): printer-code groups decoded,
// then header markers filled from a record. Filling keeps every column where
// the layout put it: the line keeps its length and no whole marker is left.
#include "FuzzInput.h"
#include "platform/db/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "reporting/textreport/TextLayout.h"

#include <QTemporaryDir>

#include <cstdio>

namespace {

// Made once and never freed: the driver's statics are gone when exit handlers run.
const db::Dataset& header()
{
    static QTemporaryDir& folder = *new QTemporaryDir;
    static db::Connection& connection = *new db::Connection(QStringLiteral("DB"));
    static db::Dataset& dataset = *new db::Dataset(QStringLiteral("qBaslik"));
    if (!dataset.isActive()) {
        connection.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                       folder.filePath(QStringLiteral("K.db")));
        connection.execute(QStringLiteral("CREATE TABLE H (KODU NVARCHAR(10), ADI NVARCHAR(30), TUTAR FLOAT, "
                                          "TARIH DATETIME, GSAAT DATETIME)"));
        connection.execute(QStringLiteral("INSERT INTO H VALUES ('A1', 'Ayşe [O''Neil]', -1234567.891, "
                                          "'2024-12-31 10:00:00', '2024-01-01 23:59:00')"));
        dataset.setConnection(&connection);
        dataset.setSql(QStringLiteral("SELECT * FROM H"));
        dataset.open();
    }
    return dataset;
}

bool holdsWholeMarker(const QString& line)
{
    const qsizetype open = line.indexOf(u'[');
    return open >= 0 && line.indexOf(u']', open) >= 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const bool skipMissingFields = data[0] & 1;
    TTextReportContext context;
    context.LayoutName = QStringLiteral("FATURA.TXT");
    context.UserCode = QStringLiteral("ADMIN");
    context.ProgramDate = QDate(2024, 3, 5);
    context.Now = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    context.InstallationName = QStringLiteral("Otel");
    context.ShowMessage = [](const QString&) {};
    context.AskYesNo = [skipMissingFields](const QString&) { return skipMissingFields; };
    for (QString line : fuzz::text(data + 1, size - 1).split(u'\n')) {
        DecodePrinterCodes(line, context);
        const QString decoded = line;
        try {
            FillHeaderMarkers(line, &header(), context);
        } catch (const TTextReportError&) {
            continue;
        }
        if (line.size() != decoded.size() || holdsWholeMarker(line)) {
            std::fprintf(stderr, "a header line lost its columns:\n<%s>\n<%s>\n",
                         decoded.toUtf8().constData(), line.toUtf8().constData());
            __builtin_trap();
        }
    }
    return 0;
}
