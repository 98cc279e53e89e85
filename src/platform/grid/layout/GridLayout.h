#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace ini {
class IniFile;
}

namespace grid {

class GridTableView;

// What a stored layout carries besides the columns' order, width,
// visibility, caption, sorting and grouping.
struct GridLayoutOptions
{
    bool filter = false;
    bool summaries = false;
};

// A stored layout that cannot be read (the view is left as it was), or a
// layout that cannot be written.
struct GridLayoutError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Layouts of views, by view name, in one INI file or in bytes (INI text).
// Sections: "<view>" for the view itself and "<view>/<column component
// name>" for each column. Saving rewrites only that view's sections.
// Restoring matches columns by component name, then by field name, creates
// the columns the view lacks (skipping fields an open dataset does not
// have), keeps the columns the layout lacks, and applies everything or
// nothing: a damaged layout throws GridLayoutError and leaves the view
// unchanged.
class GridLayout
{
public:
    static void save(const GridTableView& view, ini::IniFile& file, const QString& viewName,
                     GridLayoutOptions options = {});
    // False when the file holds no layout of the view (nothing changes).
    static bool restore(GridTableView& view, const ini::IniFile& file, const QString& viewName,
                        GridLayoutOptions options = {});
    static QByteArray saveToBytes(const GridTableView& view, GridLayoutOptions options = {});
    static bool restoreFromBytes(GridTableView& view, const QByteArray& bytes,
                                 GridLayoutOptions options = {});
    // Fields of the last restore that the dataset lacked (their sections were skipped).
    static QStringList lastSkippedFields();
};

} // namespace grid
