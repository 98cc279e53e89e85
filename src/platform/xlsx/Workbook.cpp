/*
 * Builds the workbook model and turns it into an XLSX file through libxlsxwriter. Cells carry just
 * a style index, and the workbook interns the styles behind those indexes. save() opens a side
 * file, then writes each sheet as column settings, merged ranges and cells, with one FormatCache
 * shared by all sheets of that save. libxlsxwriter assembles the file in workbook_close(), so the
 * side file is committed only after that call succeeds. Failures to open, close or commit reach
 * the caller as XlsxError.
 */
#include "platform/xlsx/Workbook.h"

#include "platform/files/FileError.h"
#include "platform/files/SafeFileWriter.h"

#include "platform/xlsx/XlsxError.h"
#include "platform/xlsx/XlsxFileName.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace xlsx {

namespace {

uint8_t lxwAlign(HorizontalAlign align)
{
    switch (align) {
    case HorizontalAlign::Left:
        return LXW_ALIGN_LEFT;
    case HorizontalAlign::Center:
        return LXW_ALIGN_CENTER;
    case HorizontalAlign::Right:
        return LXW_ALIGN_RIGHT;
    case HorizontalAlign::General:
        break;
    }
    return LXW_ALIGN_NONE;
}

lxw_color_t lxwColor(const QColor& color)
{
    // Drops the alpha byte, as libxlsxwriter takes 0xRRGGBB: opaque red 0xFFFF0000 becomes
    // 0xFF0000.
    return lxw_color_t(color.rgb() & 0xFFFFFF);
}

// The libxlsxwriter formats of one save, made on first use per style.
class FormatCache
{
public:
    FormatCache(lxw_workbook* book, const Workbook& styles) : m_book(book), m_styles(styles) {}

    // nullptr for the default style of a cell that needs no format.
    lxw_format* format(int style, bool dateCell, bool hasTime)
    {
        // The two low bits hold the date flags, so a style used by both text and date cells gets
        // separate formats: style 3 with date and time gives 3 * 4 + 1 + 2 = 15.
        const int key = style * 4 + (dateCell ? 1 : 0) + (hasTime ? 2 : 0);
        auto it = m_formats.find(key);
        if (it != m_formats.end()) return it->second;
        lxw_format* made = make(m_styles.styleAt(style), dateCell, hasTime);
        m_formats.emplace(key, made);
        return made;
    }

private:
    lxw_format* make(const CellStyle& s, bool dateCell, bool hasTime)
    {
        QString numberFormat = s.numberFormat;
        // A number format of the style wins; without either, Excel would show the date as its bare
        // serial number.
        if (dateCell && numberFormat.isEmpty())
            numberFormat = hasTime ? QStringLiteral("dd.mm.yyyy hh:mm:ss") : QStringLiteral("dd.mm.yyyy");
        // Tested after the date default is filled in, so a date cell of the default style still
        // gets a format.
        if (s == CellStyle{} && numberFormat.isEmpty()) return nullptr;
        lxw_format* f = workbook_add_format(m_book);
        if (!s.fontName.isEmpty()) format_set_font_name(f, s.fontName.toUtf8().constData());
        if (s.fontSize > 0) format_set_font_size(f, s.fontSize);
        if (s.bold) format_set_bold(f);
        if (s.fontColor.isValid()) format_set_font_color(f, lxwColor(s.fontColor));
        if (s.background.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColor(s.background));
        }
        if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.toUtf8().constData());
        if (s.align != HorizontalAlign::General) format_set_align(f, lxwAlign(s.align));
        if (s.border != Border::None)
            format_set_border(f, s.border == Border::Double ? LXW_BORDER_DOUBLE : LXW_BORDER_THIN);
        if (s.wrap) format_set_text_wrap(f);
        return f;
    }

    // The book owns the formats and frees them in workbook_close(), so the cache must not be used
    // after that.
    lxw_workbook* m_book;
    const Workbook& m_styles;
    std::map<int, lxw_format*> m_formats;
};

// True for a cell covered by a merged range, except the range's top-left cell, which holds the
// value.
bool mergedAway(const Worksheet& sheet, int row, int column)
{
    for (const CellRange& range : sheet.merges()) {
        if (range.contains(row, column) && !(row == range.firstRow && column == range.firstColumn))
            return true;
    }
    return false;
}

void writeColumns(lxw_worksheet* ws, const Worksheet& sheet)
{
    // Columns past the last cell can have settings too, so 64 more are looked at: with 3 used
    // columns, 0 to 66.
    const int columns = std::max(sheet.columnCount(), 1) + 64;
    for (int column = 0; column < columns; ++column) {
        const Worksheet::ColumnSettings settings = sheet.columnSettings(column);
        if (!settings.width && !settings.hidden) continue;
        lxw_row_col_options options{};
        options.hidden = settings.hidden ? 1 : 0;
        worksheet_set_column_opt(ws, lxw_col_t(column), lxw_col_t(column),
                                 settings.width.value_or(LXW_DEF_COL_WIDTH), nullptr, &options);
    }
}

// Must run before the cells are written: worksheet_merge_range() writes the text to the first cell
// and formatted blanks to the rest. The cell loop then puts a number or date over the first cell
// and skips the others.
void writeMerges(lxw_worksheet* ws, const Worksheet& sheet, FormatCache& formats)
{
    for (const CellRange& range : sheet.merges()) {
        const Worksheet::Cell* first = sheet.cell(range.firstRow, range.firstColumn);
        const QByteArray text =
            first && first->type == Worksheet::CellType::Text ? first->text.toUtf8() : QByteArray();
        worksheet_merge_range(ws, lxw_row_t(range.firstRow), lxw_col_t(range.firstColumn),
                              lxw_row_t(range.lastRow), lxw_col_t(range.lastColumn), text.constData(),
                              formats.format(first ? first->style : 0, false, false));
    }
}

void writeCell(lxw_worksheet* ws, int row, int column, const Worksheet::Cell& cell, FormatCache& formats)
{
    const auto r = lxw_row_t(row);
    const auto c = lxw_col_t(column);
    switch (cell.type) {
    case Worksheet::CellType::Number:
        worksheet_write_number(ws, r, c, cell.number, formats.format(cell.style, false, false));
        break;
    case Worksheet::CellType::DateTime: {
        // A fractional serial day means a time of day: 45292.5 has one, 45292 (midnight) shows as
        // a date alone.
        const bool hasTime = cell.number != double(qint64(cell.number));
        worksheet_write_number(ws, r, c, cell.number, formats.format(cell.style, true, hasTime));
        break;
    }
    case Worksheet::CellType::Text:
        worksheet_write_string(ws, r, c, cell.text.toUtf8().constData(),
                               formats.format(cell.style, false, false));
        break;
    case Worksheet::CellType::Blank:
        // A blank cell matters only for its look, so one without a format is not written.
        if (lxw_format* f = formats.format(cell.style, false, false)) worksheet_write_blank(ws, r, c, f);
        break;
    }
}

void writeSheet(lxw_workbook* book, const Worksheet& sheet, FormatCache& formats)
{
    const QByteArray name = sheet.name().toUtf8();
    // nullptr lets libxlsxwriter pick a default name such as Sheet1; it returns null for a name it
    // rejects, for example a duplicate.
    lxw_worksheet* ws = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
    if (!ws) throw XlsxError(QStringLiteral("bad worksheet name: %1").arg(sheet.name()));
    writeColumns(ws, sheet);
    writeMerges(ws, sheet, formats);
    const bool anyMerge = !sheet.merges().empty();
    for (int row = 0; row < sheet.rowCount(); ++row) {
        for (int column = 0; column < sheet.columnCount(); ++column) {
            const Worksheet::Cell* cell = sheet.cell(row, column);
            if (!cell || (anyMerge && mergedAway(sheet, row, column))) continue;
            writeCell(ws, row, column, *cell, formats);
        }
    }
}

} // namespace

Workbook::Workbook()
{
    // Index 0 must be the default style, because new cells start with style 0.
    m_styles.emplace_back();
    m_styleIndex.insert(m_styles.front(), 0);
}

Workbook::~Workbook() = default;

Worksheet& Workbook::addSheet(const QString& name)
{
    // Sheets are held by pointer, so returned references stay valid as more are added. The
    // constructor is private to this friend, which rules out std::make_unique.
    m_sheets.push_back(std::unique_ptr<Worksheet>(new Worksheet(*this, name)));
    return *m_sheets.back();
}

int Workbook::styleIndex(const CellStyle& style)
{
    const auto it = m_styleIndex.constFind(style);
    if (it != m_styleIndex.constEnd()) return *it;
    // Styles are only appended, so indexes stay valid, but growth can invalidate references
    // obtained from styleAt().
    m_styles.push_back(style);
    const int index = int(m_styles.size()) - 1;
    m_styleIndex.insert(style, index);
    return index;
}

QString Workbook::save(const QString& fileName) const
{
    const QString path = xlsxFileName(fileName);
    std::optional<files::SafeFileWriter> writer;
    try {
        writer.emplace(path);
    } catch (const files::FileError& e) {
        throw XlsxError(e.message());
    }
    const QByteArray native = QFile::encodeName(writer->sideFilePath());
    lxw_workbook* book = workbook_new(native.constData());
    if (!book) throw XlsxError(QStringLiteral("cannot create %1").arg(path));
    {
        // Frees the book when writing a sheet throws; the exception then leaves before commit() is
        // reached.
        auto closeBook = qScopeGuard([book] { workbook_close(book); });
        FormatCache formats(book, *this);
        for (const auto& sheet : m_sheets)
            writeSheet(book, *sheet, formats);
        // The close below needs its error code checked, and closing twice would free the book
        // twice.
        closeBook.dismiss();
    }
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw XlsxError(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(lxw_strerror(error))));
    try {
        writer->commit();
    } catch (const files::FileError& e) {
        throw XlsxError(e.message());
    }
    return path;
}

} // namespace xlsx
