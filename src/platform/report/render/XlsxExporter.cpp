/*
 * Maps the texts of stacked pages onto worksheet cells. exportToXlsx collects PlacedText entries
 * page by page; writeTexts then turns their distinct tops and lefts into row and column numbers
 * with two Axis objects, fills the cells and sets the widths. Numbering needs all positions at
 * once, so the workbook is created only after the last page is collected.
 */
#include "platform/report/render/XlsxExporter.h"

#include "platform/report/ReportError.h"
#include "platform/report/engine/PreparedReport.h"
#include "platform/report/engine/Progress.h"
#include "platform/xlsx/Workbook.h"
#include "platform/xlsx/XlsxError.h"

#include <algorithm>
#include <map>
#include <vector>

namespace report {

namespace {

// Report pixels per character of the sheet's default font.
constexpr double kPixelsPerCharacter = 7.0;

// A text item with its place on the stacked pages, in whole report pixels.
struct PlacedText
{
    int top;
    int left;
    int right;
    // Points into the prepared report, which must stay alive and unchanged until writeTexts is
    // done.
    const PreparedItem* item;
};

// Distinct values in ascending order, each mapped to its index.
class Axis
{
public:
    // A repeated value is ignored. Indexes stay 0 until number runs, so add everything first, then
    // number, then look up: 40, 10, 40 gives 10 the index 0 and 40 the index 1.
    void add(int value) { m_index.emplace(value, 0); }
    void number()
    {
        int next = 0;
        for (auto& [value, index] : m_index)
            index = next++;
    }
    // Throws std::out_of_range for a value that was never added.
    int indexOf(int value) const { return m_index.at(value); }
    int count() const { return int(m_index.size()); }
    std::vector<int> values() const
    {
        std::vector<int> out;
        for (const auto& entry : m_index)
            out.push_back(entry.first);
        return out;
    }

private:
    std::map<int, int> m_index;
};

void placePage(const PreparedPage& page, double offset, std::vector<PlacedText>& placed)
{
    for (const PreparedItem& item : page.items) {
        if (item.kind != ItemKind::Text || item.text.trimmed().isEmpty()) continue;
        // Rounding brings nearly equal positions together: tops of 99.8 and 100.3 both become 100
        // and share a row.
        placed.push_back(
            {qRound(offset + item.rect.top()), qRound(item.rect.left()), qRound(item.rect.right()), &item});
    }
}

// Each column as wide as the gap to the next column; the last one as wide
// as its widest text.
void setColumnWidths(xlsx::Worksheet& sheet, const Axis& columns, const std::vector<PlacedText>& placed)
{
    // The list must not be empty because back() is used; writeTexts checks the count before
    // calling.
    const std::vector<int> lefts = columns.values();
    int lastRight = lefts.back();
    for (const PlacedText& text : placed)
        if (text.left == lefts.back()) lastRight = std::max(lastRight, text.right);
    for (size_t i = 0; i < lefts.size(); ++i) {
        const int end = i + 1 < lefts.size() ? lefts[i + 1] : lastRight;
        // Lefts of 10 and 80 are 70 pixels apart, which makes 10 characters. The minimum of 1
        // keeps a narrow gap from giving a column too thin to see.
        sheet.setColumnWidth(int(i), std::max(1.0, (end - lefts[i]) / kPixelsPerCharacter));
    }
}

void writeTexts(xlsx::Worksheet& sheet, const std::vector<PlacedText>& placed)
{
    Axis rows, columns;
    for (const PlacedText& text : placed) {
        rows.add(text.top);
        columns.add(text.left);
    }
    rows.number();
    columns.number();
    for (const PlacedText& text : placed) {
        const int row = rows.indexOf(text.top);
        const int column = columns.indexOf(text.left);
        // Texts that share a cell are kept side by side.
        const QString before = sheet.text(row, column);
        // Joined in the order of the items, with a space between them.
        sheet.setText(row, column,
                      before.isEmpty() ? text.item->text : before + QLatin1Char(' ') + text.item->text);
        // One bold text makes the whole cell bold, including other texts joined into it.
        if (text.item->font.style.testFlag(FontStyle::Bold))
            sheet.changeStyle(xlsx::CellRange::cell(row, column),
                              [](xlsx::CellStyle& style) { style.bold = true; });
    }
    // Without any texts the sheet stays empty and no widths are set.
    if (columns.count() > 0) setColumnWidths(sheet, columns, placed);
}

} // namespace

QString exportToXlsx(const PreparedReport& prepared, const QString& path, ProgressListener* listener)
{
    if (prepared.isEmpty()) throw ReportError(QStringLiteral("The report has no pages to export"));
    const ProgressScope progress(listener, ProgressKind::Exporting);
    std::vector<PlacedText> placed;
    double offset = 0;
    for (int i = 0; i < prepared.pageCount(); ++i) {
        if (listener && listener->cancelRequested()) return {};
        const PreparedPage& page = prepared.pages().at(i);
        placePage(page, offset, placed);
        // The offset is summed unrounded, so rounding errors do not build up over many pages.
        offset += page.sizePixels.height();
        if (listener) listener->progressChanged(ProgressKind::Exporting, i + 1, prepared.pageCount());
    }
    xlsx::Workbook book;
    writeTexts(book.addSheet(QStringLiteral("Rapor")), placed);
    try {
        return book.save(path);
    } catch (const xlsx::XlsxError& error) {
        throw ReportError(QStringLiteral("Excel file cannot be written: %1 (%2)")
                              .arg(path, QString::fromUtf8(error.what())));
    }
}

} // namespace report
