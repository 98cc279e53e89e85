/*
 * Builds the address book's label and envelope layouts in code and saves them as report files. A
 * TAddressDesign value picks a row of measurements from a table, and one builder turns this row
 * into a page with a single data band holding five text lines, one below the other.
 * EnsureAddressDesign runs the builder just when the report folder has no file of that name, so an
 * existing file takes precedence over the measurements here.
 */
#include "forms/addressbook/AddressDesigns.h"

#include "platform/files/ProgramFolderFiles.h"
#include "platform/report/model/Band.h"
#include "platform/report/model/MemoView.h"
#include "platform/report/model/Report.h"
#include "platform/report/model/ReportPage.h"
#include "platform/report/model/Units.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One row of measurements per design. For both envelopes BandHeight is the paper height less the
// two margins, e.g. 110 - 2 * 5 = 100 for "KZarf", so one band fills the page; change these values
// together.
struct TDesignShape
{
    const char* Name;
    double PaperWidth, PaperHeight; // mm
    double Margin;                  // mm, every side
    double BandHeight;              // mm
    double TextLeft, TextTop;       // mm within the band
    double TextWidth;               // mm
    bool PagePerRow;
};

// A4 labels of 38 mm; a DL and a C4 envelope, landscape, the address right of centre.
const TDesignShape Shapes[] = {
    {"Etiket", 210, 297, 10, 38, 4, 4, 90, false},
    {"KZarf", 220, 110, 5, 100, 100, 45, 110, true},
    {"BZarf", 324, 229, 10, 209, 150, 100, 160, true},
};

// Memo name and expression, one line each.
const struct
{
    // The names become the memo names in the report. The "frDB" inside the expressions must match
    // the data set name given to the band.
    const char* Name;
    const char* Text;
} AddressLines[] = {
    {"AdiSoyadi", "[<frDB.\"ADISOYADI\">]"},
    {"Firma", "[<frDB.\"FIRMA\">]"},
    {"IsAdres", "[<frDB.\"ISADRES\">]"},
    {"IsAdres2", "[<frDB.\"ISADRES2\">]"},
    {"IsAdres3", "[<frDB.\"ISPKODU\">] [<frDB.\"ISADRES3\">]"},
};

// Five lines take 30 mm, so on a label they end at 4 + 30 = 34 mm, inside the 38 mm band.
constexpr double LineHeightMm = 6;

const TDesignShape& shapeOf(TAddressDesign Design)
{
    // The enum value is used as the index without a range check: the rows of Shapes must stay in
    // the order of TAddressDesign.
    return Shapes[int(Design)];
}

} // namespace

QString AddressDesignFileName(TAddressDesign Design)
{
    return QLatin1String(shapeOf(Design).Name) + QStringLiteral(".FR3");
}

void BuildAddressDesign(TAddressDesign Design, report::Report& Report)
{
    using report::mmToPixels;
    const TDesignShape& shape = shapeOf(Design);
    report::ReportPage* page = Report.addPage(QStringLiteral("Page1"));
    page->setPaperWidth(shape.PaperWidth);
    page->setPaperHeight(shape.PaperHeight);
    // The four margin setters share one signature, so the loop calls them through member pointers
    // with the same value.
    for (auto setMargin : {&report::ReportPage::setLeftMargin, &report::ReportPage::setTopMargin,
                           &report::ReportPage::setRightMargin, &report::ReportPage::setBottomMargin})
        (page->*setMargin)(shape.Margin);
    report::Band* band = page->addBand(report::BandType::MasterData, QStringLiteral("MasterData1"));
    band->setDataSetName(QStringLiteral("frDB"));
    band->setHeight(mmToPixels(shape.BandHeight));
    // Envelopes start a new page for each row; labels follow one another down the sheet.
    band->setStartNewPage(shape.PagePerRow);
    double top = shape.TextTop;
    for (const auto& line : AddressLines) {
        auto* memo = band->addObject<report::MemoView>(QLatin1String(line.Name));
        memo->setText(QString::fromUtf8(line.Text));
        memo->setGeometry(QRectF(mmToPixels(shape.TextLeft), mmToPixels(top), mmToPixels(shape.TextWidth),
                                 mmToPixels(LineHeightMm)));
        memo->setWordWrap(false);
        top += LineHeightMm;
    }
}

void EnsureAddressDesign(TAddressDesign Design, const QString& Folder)
{
    const QString path = QDir(Folder).filePath(AddressDesignFileName(Design));
    // An existing file is left untouched, which keeps changes made to it. Changed measurements
    // thus reach a folder only after its old file is removed.
    if (QFileInfo::exists(path)) return;
    files::createFolders(Folder);
    report::Report design;
    BuildAddressDesign(Design, design);
    design.saveToFile(path);
}
