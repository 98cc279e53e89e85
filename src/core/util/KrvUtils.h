#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>

class QAbstractItemView;

namespace grid {
struct GridCellDraw;
}

// File dialogs through the UI services. Filter in either the Qt form
// ("XML Data (*.xml)") or the "|"-separated pairs of the original callers
// ("XML Data (*.xml)|*.xml"). Empty when cancelled.
QString SelectSaveFile(const QString& Filter, const QString& Title);
QString SelectOpenFile(const QString& Filter, const QString& Title);

// A new GUID as upper-case text without braces (36 characters).
QString NewGuidString();
// Fills Guid with a new GUID.
void CreateGuidValue(QUuid& Guid);

// The program's version: major, minor, release, build, as set by the build.
// Throws std::runtime_error when the build gave no valid version.
void GetFileVersionNumbers(std::array<int, 4>& Numbers);
// The four numbers joined by ".".
QString GetAppVersion();

// The computer name: the host name in upper case, as Windows computer names
// are. Empty when the system gives none.
QString GetComputerNameStr();

// Texts of one column: of every selected row, or of the focused row when none
// is selected, or none. A negative index counts as 0.
QStringList GetSelectedColumnValues(const QAbstractItemView* TableView, int ColumnIndex);

// Converts a Delphi dialog filter ("Text|*.txt|All|*.*") to the Qt form
// ("Text (*.txt);;All (*.*)"); a filter without "|" is returned as it is.
QString QtFileFilter(const QString& Filter);

// The cell-drawing handler of the older list grids (a GridTableView's cell-draw
// hook): a row selected in the grid's bookmark list keeps the grid's own
// drawing; other rows are filled with the window colour on odd record numbers
// and RGB(230, 230, 230) on even ones, in the window text colour, and then
// drawn as usual.
void DrawZebraRow(grid::GridCellDraw& Cell);
