/*
 * Turns a grid view's columns, sorting, grouping, summaries and filter into INI sections and back.
 * Writing goes from sectionsOf either into an IniFile or through iniText into bytes; reading
 * gathers the same kind of Section list with sectionsFromFile or parseIniText. readLayout then
 * checks and converts that list into a ViewLayout, and only afterwards does applyLayout touch the
 * view, so this order is what keeps a damaged layout from being half applied. The fields a restore
 * leaves out go into one static list shared by all views.
 */
#include "platform/grid/layout/GridLayout.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/columns/GridColumns.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ini/IniFile.h"

#include <QHeaderView>
#include <QTableView>
#include <optional>

namespace grid {

namespace {

using Values = QList<QPair<QString, QString>>;

struct Section
{
    QString name;
    Values values;

    // The first entry wins when a key occurs twice. A missing key and an empty value look the same
    // here, so has() tells them apart.
    QString value(const QString& key) const
    {
        for (const auto& kv : values)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) return kv.second;
        return {};
    }
    bool has(const QString& key) const
    {
        for (const auto& kv : values)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
};

// Row p holds the key names for SummaryPosition(p). sectionsOf and readLayout both index this
// table, so a reordered row or a changed key would no longer match layouts already stored.
const char* const summaryKeys[SummaryPositionCount][2] = {
    {"Summary.FooterKind", "Summary.FooterFormat"},
    {"Summary.GroupFooterKind", "Summary.GroupFooterFormat"},
    {"Summary.GroupKind", "Summary.GroupFormat"}};

QStringList& skipped()
{
    static QStringList fields;
    return fields;
}

// --- writing ---

QList<Section> sectionsOf(const GridTableView& view, const QString& name, GridLayoutOptions options)
{
    const GridColumns& columns = view.columns();
    const QHeaderView* header = view.tableView()->horizontalHeader();
    QList<Section> out;
    Section head{name, {{"Version", "1"}, {"ColumnCount", QString::number(columns.count())}}};
    if (options.filter) {
        head.values << qMakePair(QStringLiteral("Filter"), view.filterCriteria().filterText());
        head.values << qMakePair(QStringLiteral("FilterActive"),
                                 QString::number(int(view.filterCriteria().active)));
    }
    out << head;
    for (const GridColumn* c : columns.all()) {
        Section s{name + QLatin1Char('/') + c->objectName(), {}};
        // The visual index is the place on screen, which differs from the logical index once
        // columns have been moved. If the header gives no place (a negative number), the logical
        // index is stored instead.
        const int visual = header->visualIndex(c->index());
        s.values = {{"FieldName", c->fieldName()},
                    {"Caption", c->caption()},
                    {"Index", QString::number(visual < 0 ? c->index() : visual)},
                    {"Width", QString::number(c->width())},
                    {"Visible", QString::number(int(c->isVisible()))},
                    {"Band", QString::number(c->band())},
                    {"SortOrder", QString::number(int(c->sortOrder()))},
                    {"SortIndex", QString::number(c->sortIndex())},
                    {"GroupIndex", QString::number(c->groupIndex())}};
        if (options.summaries) {
            for (int p = 0; p < SummaryPositionCount; ++p) {
                const SummarySetting& summary = c->summary(SummaryPosition(p));
                s.values << qMakePair(QString::fromLatin1(summaryKeys[p][0]),
                                      QString::number(int(summary.kind)));
                s.values << qMakePair(QString::fromLatin1(summaryKeys[p][1]), summary.format);
            }
        }
        out << s;
    }
    return out;
}

// The slash is part of the prefix test, so view "Orders" owns "Orders" and "orders/colId" but not
// "Orders2/colId".
bool belongsTo(const QString& section, const QString& viewName)
{
    return section.compare(viewName, Qt::CaseInsensitive) == 0 ||
           section.startsWith(viewName + QLatin1Char('/'), Qt::CaseInsensitive);
}

QByteArray iniText(const QList<Section>& sections)
{
    QByteArray out;
    for (const Section& s : sections) {
        out += '[' + s.name.toUtf8() + "]\r\n";
        for (const auto& kv : s.values)
            out += kv.first.toUtf8() + '=' + kv.second.toUtf8() + "\r\n";
        out += "\r\n";
    }
    return out;
}

QList<Section> parseIniText(const QByteArray& bytes)
{
    QList<Section> out;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Lines as a layout file reads them: blanks around keys and values dropped,
    // other white space kept.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            out << Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}};
            continue;
        }
        // Only the first '=' splits the line, so "Filter=A=1" gives the key "Filter" and the value
        // "A=1".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? QString() : ini::blankTrimmed(line.left(eq));
        if (key.isEmpty() || out.isEmpty())
            throw GridLayoutError("Layout: line outside a section or without '=': " + trimmed.toStdString());
        out.last().values << qMakePair(key, ini::blankTrimmed(line.mid(eq + 1)));
    }
    return out;
}

QList<Section> sectionsFromFile(const ini::IniFile& file, const QString& viewName)
{
    QList<Section> out;
    for (const QString& name : file.sections()) {
        if (!belongsTo(name, viewName)) continue;
        Section s{name, {}};
        for (const QString& key : file.keys(name))
            s.values << qMakePair(key, file.readString(name, key, {}));
        out << s;
    }
    return out;
}

// --- reading ---

struct ColumnLayout
{
    QString componentName;
    QString fieldName;
    // An optional stays empty when its key is absent, and applyLayout then leaves that property of
    // the column alone. Sorting and grouping have plain defaults instead: without their keys the
    // column gets group index -1 and stays out of the sort list.
    std::optional<QString> caption;
    int index = -1;
    std::optional<int> width;
    std::optional<bool> visible;
    std::optional<int> band;
    SortOrder sortOrder = SortOrder::None;
    int sortIndex = -1;
    int groupIndex = -1;
    std::optional<SummarySetting> summaries[SummaryPositionCount];
};

struct ViewLayout
{
    std::optional<QString> filter;
    bool filterActive = true;
    QList<ColumnLayout> columns;
};

// An absent key gives the fallback, but a present one must be a whole number from min to max, or
// the restore stops with an error. "Width=" with nothing after it therefore throws, and so does
// "SortOrder=3", where the limits are 0 and 2.
int integer(const Section& s, const char* key, int fallback, int min, int max)
{
    if (!s.has(QString::fromLatin1(key))) return fallback;
    bool ok = false;
    const int v = s.value(QString::fromLatin1(key)).trimmed().toInt(&ok);
    if (!ok || v < min || v > max)
        throw GridLayoutError(QStringLiteral("Layout section [%1]: %2 is not valid")
                                  .arg(s.name, QString::fromLatin1(key))
                                  .toStdString());
    return v;
}

ViewLayout readLayout(const QList<Section>& sections, const QString& viewName, GridLayoutOptions options)
{
    ViewLayout layout;
    for (const Section& s : sections) {
        if (s.name.compare(viewName, Qt::CaseInsensitive) == 0) {
            integer(s, "Version", 1, 1, 1);
            if (options.filter && s.has("Filter")) layout.filter = s.value("Filter");
            layout.filterActive = integer(s, "FilterActive", 1, 0, 1) == 1;
            continue;
        }
        ColumnLayout c;
        // Any section other than the view's own is taken for a column and must start with the view
        // name and a slash, as belongsTo ensures. For view "Main", "Main/colId" is cut at position
        // 5 and gives "colId".
        c.componentName = s.name.mid(viewName.size() + 1);
        c.fieldName = s.value("FieldName").trimmed();
        if (c.fieldName.isEmpty())
            throw GridLayoutError(
                QStringLiteral("Layout section [%1] names no field").arg(s.name).toStdString());
        if (s.has("Caption")) c.caption = s.value("Caption");
        c.index = integer(s, "Index", -1, -1, 100000);
        if (s.has("Width")) c.width = integer(s, "Width", 0, 0, 100000);
        if (s.has("Visible")) c.visible = integer(s, "Visible", 1, 0, 1) == 1;
        if (s.has("Band")) c.band = integer(s, "Band", 0, 0, 1000);
        c.sortOrder = SortOrder(integer(s, "SortOrder", 0, 0, 2));
        c.sortIndex = integer(s, "SortIndex", -1, -1, 100000);
        c.groupIndex = integer(s, "GroupIndex", -1, -1, 100000);
        if (options.summaries) {
            for (int p = 0; p < SummaryPositionCount; ++p) {
                // The kind key decides: without it the column keeps its present summary at this
                // position, while a missing format beside a present kind is read as an empty
                // format.
                if (!s.has(QString::fromLatin1(summaryKeys[p][0]))) continue;
                c.summaries[p] = SummarySetting{SummaryKind(integer(s, summaryKeys[p][0], 0, 0, 5)),
                                                s.value(QString::fromLatin1(summaryKeys[p][1]))};
            }
        }
        layout.columns << c;
    }
    // The text is parsed once into a throwaway FilterCriteria, so a syntax error shows up while
    // the view is still untouched, not at the end of applyLayout after the columns have changed.
    if (layout.filter && !layout.filter->isEmpty()) {
        FilterCriteria check;
        try {
            check.setFilterText(*layout.filter);
        } catch (const FilterTextError& e) {
            throw GridLayoutError(std::string("Layout filter: ") + e.what());
        }
    }
    return layout;
}

void applyLayout(GridTableView& view, const ViewLayout& layout)
{
    GridColumns& columns = view.columns();
    const db::Dataset* d = view.dataset();
    skipped().clear();
    QList<QPair<GridColumn*, int>> placed;
    QList<SortedColumn> sorted;
    QList<QPair<int, SortedColumn>> sortPlaces;
    for (const ColumnLayout& c : layout.columns) {
        GridColumn* column = columns.byComponentName(c.componentName);
        // A column whose component name matches but whose field differs is dropped here and the
        // field name decides instead, so settings stored for one field do not land on another.
        if (column && column->fieldName().compare(c.fieldName, Qt::CaseInsensitive) != 0) column = nullptr;
        if (!column) column = columns.byFieldName(c.fieldName);
        if (!column) {
            // Only an open dataset can tell that a field is missing. With no dataset, or a closed
            // one, the column is created anyway.
            if (d && d->isActive() && !d->findField(c.fieldName)) {
                skipped() << c.fieldName;
                continue;
            }
            column = columns.add(c.fieldName);
        }
        if (c.caption) column->setCaption(*c.caption);
        if (c.width) column->setWidth(*c.width);
        if (c.visible) column->setVisible(*c.visible);
        if (c.band) column->setBand(*c.band);
        column->setGroupIndex(c.groupIndex);
        for (int p = 0; p < SummaryPositionCount; ++p)
            if (c.summaries[p]) column->setSummary(SummaryPosition(p), *c.summaries[p]);
        if (c.sortOrder != SortOrder::None)
            sortPlaces << qMakePair(c.sortIndex, SortedColumn{column, c.sortOrder});
        if (c.index >= 0) placed << qMakePair(column, c.index);
    }
    // Sort keys go by their stored index, not by section order. Equal ones, such as several
    // missing indexes at -1, keep the order of the sections.
    std::stable_sort(sortPlaces.begin(), sortPlaces.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : sortPlaces)
        sorted << p.second;
    view.setSorting(sorted);
    // Visual order: the stored positions first, the columns the layout lacks after them.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    QHeaderView* header = view.tableView()->horizontalHeader();
    // Places are filled from the left, so bringing a column in from further right does not disturb
    // the places already filled. i is the rank among the stored indexes, not the index itself:
    // stored 0, 2 and 5 land at 0, 1 and 2.
    for (int i = 0; i < placed.size(); ++i) {
        const int logical = placed[i].first->index();
        const int from = header->visualIndex(logical);
        if (from >= 0 && from != i && i < header->count()) header->moveSection(from, i);
    }
    if (layout.filter) {
        view.filterCriteria().setFilterText(*layout.filter);
        view.filterCriteria().active = layout.filterActive;
        view.applyFilter();
    }
}

} // namespace

void GridLayout::save(const GridTableView& view, ini::IniFile& file, const QString& viewName,
                      GridLayoutOptions options)
{
    // The old sections go first, so a column since removed from the view leaves no section behind
    // that a restore would bring back.
    for (const QString& name : file.sections())
        if (belongsTo(name, viewName)) file.eraseSection(name);
    for (const Section& s : sectionsOf(view, viewName, options))
        for (const auto& kv : s.values)
            file.writeString(s.name, kv.first, kv.second);
}

bool GridLayout::restore(GridTableView& view, const ini::IniFile& file, const QString& viewName,
                         GridLayoutOptions options)
{
    const QList<Section> sections = sectionsFromFile(file, viewName);
    if (sections.isEmpty()) return false;
    applyLayout(view, readLayout(sections, viewName, options));
    return true;
}

QByteArray GridLayout::saveToBytes(const GridTableView& view, GridLayoutOptions options)
{
    // restoreFromBytes reads the view name from the first section header, so an unnamed view still
    // needs a name to write.
    const QString name = view.objectName().isEmpty() ? QStringLiteral("View") : view.objectName();
    return iniText(sectionsOf(view, name, options));
}

bool GridLayout::restoreFromBytes(GridTableView& view, const QByteArray& bytes, GridLayoutOptions options)
{
    const QList<Section> all = parseIniText(bytes);
    if (all.isEmpty()) return false;
    // The name comes from the bytes and not from the view, so a layout saved from one view can be
    // restored into another. A first header "Main/colId" gives "Main".
    const QString name = all.first().name.section(QLatin1Char('/'), 0, 0);
    QList<Section> own;
    for (const Section& s : all)
        if (belongsTo(s.name, name)) own << s;
    applyLayout(view, readLayout(own, name, options));
    return true;
}

// Only applyLayout clears this list, so a restore that finds no layout or fails in readLayout
// leaves the fields of an earlier one in it.
QStringList GridLayout::lastSkippedFields()
{
    return skipped();
}

} // namespace grid
