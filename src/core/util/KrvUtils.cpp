/*
 * Collects small independent helpers: file dialogs, GUIDs, the build version, the host name,
 * reading cells of a view and striping grid rows. None of them keeps state between calls. Both
 * file dialogs pass their filter through QtFileFilter and turn a cancelled choice into an empty
 * string. GetAppVersion relies on GetFileVersionNumbers for its checks, so an invalid build
 * version throws from both.
 */
#include "core/util/KrvUtils.h"

#include "core/util/BuildVersion.h"
#include "platform/grid/view/GridViewStyles.h"
#include "platform/stop/UserError.h"
#include "platform/ui/UiServices.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QSysInfo>
#include <set>
#include <stdexcept>
#include <string>

namespace {

constexpr int MaxComputerNameLength = 255;

// The selection lists cells, so a row with several selected cells turns up several times; the set
// keeps it once and in ascending order. A view without a selection model gives an empty set.
std::set<int> selectedRows(const QAbstractItemView& view)
{
    std::set<int> rows;
    if (const QItemSelectionModel* selection = view.selectionModel())
        for (const QModelIndex& index : selection->selectedIndexes())
            rows.insert(index.row());
    return rows;
}

} // namespace

QString QtFileFilter(const QString& Filter)
{
    if (!Filter.contains(u'|')) return Filter;
    const QStringList parts = Filter.split(u'|');
    QStringList filters;
    // Takes caption and pattern in pairs: "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt
    // *.log);;All (*.*)". Qt separates patterns by blanks, hence the replaced semicolons.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        const QString& caption = parts[i];
        // "XML Data (*.xml)|*.xml" already names its patterns.
        filters << (caption.contains(u'(') ? caption : caption + QStringLiteral(" (") + patterns + u')');
    }
    // An odd piece at the end has no pattern of its own and is kept as a filter; the empty piece
    // after a trailing "|" is dropped.
    if (parts.size() % 2 == 1 && !parts.last().isEmpty()) filters << parts.last();
    return filters.join(QStringLiteral(";;"));
}

QString SelectSaveFile(const QString& Filter, const QString& Title)
{
    return ui::uiServices().chooseSaveFile(Title, QString(), QtFileFilter(Filter)).value_or(QString());
}

QString SelectOpenFile(const QString& Filter, const QString& Title)
{
    return ui::uiServices().chooseOpenFile(Title, QString(), QtFileFilter(Filter)).value_or(QString());
}

QString NewGuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void CreateGuidValue(QUuid& Guid)
{
    Guid = QUuid::createUuid();
}

// Each part must be a whole number from 0 to 65535, so "1.2.3" and "1.2.3.70000" both throw.
// Numbers is assigned only after all four parts pass, which leaves the caller's array untouched on
// failure.
void GetFileVersionNumbers(std::array<int, 4>& Numbers)
{
    const QStringList parts = QString::fromLatin1(KorvanaBuildVersion).split(u'.');
    std::array<int, 4> numbers{};
    bool valid = parts.size() == 4;
    for (qsizetype i = 0; valid && i < 4; ++i) {
        numbers[i] = parts[i].toInt(&valid);
        valid = valid && numbers[i] >= 0 && numbers[i] <= 0xFFFF;
    }
    if (!valid)
        throw stop::UserError(QStringLiteral("The program has no valid version number: ") +
                              QString::fromUtf8(KorvanaBuildVersion));
    Numbers = numbers;
}

QString GetAppVersion()
{
    std::array<int, 4> numbers{};
    GetFileVersionNumbers(numbers);
    return QStringLiteral("%1.%2.%3.%4").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]).arg(numbers[3]);
}

QString GetComputerNameStr()
{
    // Host names are ASCII; upper-case them by the ASCII rule, as Windows does.
    return QSysInfo::machineHostName().left(MaxComputerNameLength).toUpper();
}

QStringList GetSelectedColumnValues(const QAbstractItemView* TableView, int ColumnIndex)
{
    QStringList values;
    if (!TableView || !TableView->model()) return values;
    const QAbstractItemModel& model = *TableView->model();
    const int column = ColumnIndex < 0 ? 0 : ColumnIndex;
    // The values follow the row order of the model, not the order in which the user selected the
    // rows.
    std::set<int> rows = selectedRows(*TableView);
    if (rows.empty() && TableView->currentIndex().isValid()) rows.insert(TableView->currentIndex().row());
    for (int row : rows)
        values << model.data(model.index(row, column)).toString();
    return values;
}

void DrawZebraRow(grid::GridCellDraw& Cell)
{
    if (Cell.selected) return;
    const QPalette& palette = Cell.option.palette;
    Cell.option.backgroundBrush =
        Cell.recordNumber % 2 == 1 ? palette.color(QPalette::Base) : QColor(230, 230, 230);
    Cell.option.palette.setColor(QPalette::Text, palette.color(QPalette::Text));
    // Without this flag the style draws the cell with its normal colours instead of the highlight.
    Cell.option.state &= ~QStyle::State_Selected;
}
