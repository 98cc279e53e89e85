/*
 * Writes the column layout of a grid view as INI text and applies such a text back to a view.
 * WriteGridDesign lets writeColumn fill a TDesignIni, one section per field name, and turns it
 * into bytes. ReadGridDesign parses the bytes into the same class and runs applySection for each
 * section, which reads through a TSectionReader and hands the editor and summary keys to
 * applyEditor and applySummaries. Default values and summary items live in TKrvGridDesignParts
 * beside the view, so both directions need the two together. A reading error travels as an
 * exception up to ReadGridDesign, which turns it into a false result.
 */
#include "reporting/tool/definition/GridDesignText.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/stop/UserError.h"

#include <QRegularExpression>
#include <optional>
#include <stdexcept>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

// An INI text in memory: sections and keys in text order, names compared
// without case, the first "=" splits key from value.
class TDesignIni
{
public:
    explicit TDesignIni(const QByteArray& Bytes)
    {
        QByteArray Body = Bytes.startsWith(Utf8Bom) ? Bytes.mid(Utf8Bom.size()) : Bytes;
        // Points into m_sections, where an append may move the sections. It stays usable because
        // section() is called just for a header line, and its result replaces the pointer at once.
        Section* Current = nullptr;
        for (const QString& Line :
             QString::fromUtf8(Body).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
            const QString Trimmed = Line.trimmed();
            if (Trimmed.startsWith(QLatin1Char('[')) && Trimmed.endsWith(QLatin1Char(']'))) {
                Current = &section(Trimmed.mid(1, Trimmed.size() - 2));
                continue;
            }
            const qsizetype Equals = Line.indexOf(QLatin1Char('='));
            // Lines before the first header, without "=" or with nothing before it are dropped.
            // The key is trimmed but the value is kept as it stands, since blanks may belong to a
            // caption or format.
            if (Current && Equals > 0) set(*Current, Line.left(Equals).trimmed(), Line.mid(Equals + 1));
        }
    }
    TDesignIni() = default;

    QStringList sections() const
    {
        QStringList Names;
        for (const Section& S : m_sections)
            Names << S.Name;
        return Names;
    }
    std::optional<QString> value(const QString& SectionName, const QString& Key) const
    {
        // An absent key gives nullopt, a key with nothing after "=" an empty string;
        // TSectionReader treats the two differently.
        for (const Section& S : m_sections)
            if (S.Name.compare(SectionName, Qt::CaseInsensitive) == 0)
                for (const auto& Entry : S.Keys)
                    if (Entry.first.compare(Key, Qt::CaseInsensitive) == 0) return Entry.second;
        return std::nullopt;
    }
    void write(const QString& SectionName, const QString& Key, const QString& Value)
    {
        set(section(SectionName), Key, Value);
    }
    // Each section followed by an empty line, CR LF line ends, with the byte-order mark.
    QByteArray toBytes() const
    {
        QString Text;
        for (const Section& S : m_sections) {
            Text += QLatin1Char('[') + S.Name + QStringLiteral("]\r\n");
            for (const auto& Entry : S.Keys)
                Text += Entry.first + QLatin1Char('=') + Entry.second + QStringLiteral("\r\n");
            Text += QStringLiteral("\r\n");
        }
        return Utf8Bom + Text.toUtf8();
    }

private:
    struct Section
    {
        QString Name;
        QList<QPair<QString, QString>> Keys;
    };
    // Finds the section or appends it, so a header that occurs twice continues the first section
    // under its first spelling. The reference holds until the next append.
    Section& section(const QString& Name)
    {
        for (Section& S : m_sections)
            if (S.Name.compare(Name, Qt::CaseInsensitive) == 0) return S;
        m_sections.append(Section{Name, {}});
        return m_sections.last();
    }
    static void set(Section& S, const QString& Key, const QString& Value)
    {
        // A repeated key keeps its place and its first spelling, and the last value wins.
        for (auto& Entry : S.Keys)
            if (Entry.first.compare(Key, Qt::CaseInsensitive) == 0) {
                Entry.second = Value;
                return;
            }
        S.Keys.append({Key, Value});
    }
    QList<Section> m_sections;
};

// Typed reads of one section; a damaged number stops the reading.
class TSectionReader
{
public:
    // Keeps a reference to Ini, which must outlive the reader.
    TSectionReader(const TDesignIni& Ini, const QString& Section) : m_ini(Ini), m_section(Section) {}

    QString text(const char* Key, const QString& Default = {}) const
    {
        // The default stands in for an absent key alone; an empty value is returned as empty, so a
        // caption can be cleared by the text.
        return m_ini.value(m_section, QLatin1String(Key)).value_or(Default);
    }
    int integer(const char* Key, int Default) const
    {
        const std::optional<QString> Value = m_ini.value(m_section, QLatin1String(Key));
        // Unlike text(), a blank value counts as absent here, because it holds no number.
        if (!Value || Value->trimmed().isEmpty()) return Default;
        bool Ok = false;
        const int Number = Value->trimmed().toInt(&Ok);
        // The exception carries the key name, but ReadGridDesign passes on just the section name.
        if (!Ok) throw stop::UserError(QString::fromLatin1(Key));
        return Number;
    }

private:
    const TDesignIni& m_ini;
    QString m_section;
};

QString captionOf(grid::GridTableView& View, const grid::GridColumn* Column)
{
    // Falls back from the column's own caption to the field's display label, and to the bare field
    // name when the view has no data set or the data set lacks the field.
    if (!Column->caption().isEmpty()) return Column->caption();
    db::Dataset* Data = View.dataset();
    const db::Field* Field = Data ? Data->findField(Column->fieldName()) : nullptr;
    return Field ? Field->displayLabel() : Column->fieldName();
}

bool hasEditorProperties(const grid::GridColumn* Column)
{
    return Column->editorKind() != grid::EditorKind::None;
}

// The row number is the summary position: TKrvGridSumItem::Position when writing,
// grid::SummaryPosition when reading. Changing the order of the rows would swap footer and group
// summaries in stored texts.
const char* const SummaryKeys[3][2] = {{"Summary.FooterKind", "Summary.FooterFormat"},
                                       {"Summary.GroupFooterKind", "Summary.GroupFooterFormat"},
                                       {"Summary.GroupKind", "Summary.GroupFormat"}};

void writeColumn(TDesignIni& Ini, grid::GridTableView& View, grid::GridColumn* Column,
                 const TKrvGridDesignParts& Parts)
{
    using grid::EditorKind;
    // The field name is the section name, by which applySection finds the column again.
    const QString S = Column->fieldName();
    const auto number = [](int Value) { return QString::number(Value); };
    const grid::EditorSettings& Editor = Column->editor();
    const bool Lookup = Editor.kind == EditorKind::LookupCombo;
    const bool Formatted = hasEditorProperties(Column) && Editor.kind != EditorKind::CheckBox;
    Ini.write(S, QStringLiteral("Index"), number(Column->index()));
    Ini.write(S, QStringLiteral("ID"), number(Column->id()));
    Ini.write(S, QStringLiteral("Caption"), captionOf(View, Column));
    Ini.write(S, QStringLiteral("FieldName"), Column->fieldName());
    Ini.write(S, QStringLiteral("Visible"), Column->isVisible() ? QStringLiteral("1") : QStringLiteral("0"));
    Ini.write(S, QStringLiteral("Width"), number(Column->width()));
    Ini.write(S, QStringLiteral("GroupIndex"), number(Column->groupIndex()));
    Ini.write(S, QStringLiteral("SortOrder"), number(int(Column->sortOrder())));
    Ini.write(S, QStringLiteral("SortIndex"), number(Column->sortIndex()));
    Ini.write(S, QStringLiteral("AlternateCaption"), Column->headerHint());
    Ini.write(S, QStringLiteral("Tag"), number(Column->tag()));
    Ini.write(S, QStringLiteral("DefaultValue1"), DefaultValueOf(Parts.DefaultValues, Column));
    Ini.write(S, QStringLiteral("DefaultValue2"), DefaultValueOf(Parts.DefaultValues2, Column));
    Ini.write(S, QStringLiteral("Properties"), grid::editorKindName(Editor.kind));
    // Keys that don't apply to the editor kind are still written, but empty; applyEditor ignores
    // empty texts, so reading them back changes nothing.
    Ini.write(S, QStringLiteral("Properties.KeyFieldNames"), Lookup ? Editor.keyFieldNames : QString());
    Ini.write(S, QStringLiteral("Properties.ListFieldNames"), Lookup ? Editor.listFieldNames : QString());
    Ini.write(S, QStringLiteral("Properties.DisplayFormat"), Formatted ? Editor.displayFormat : QString());
    // -1 says that the column has no date editor, and applyEditor skips it. Alignment below uses
    // -1 in the same way for a column without editor properties.
    Ini.write(S, QStringLiteral("Properties.Kind"),
              number(Editor.kind == EditorKind::Date ? int(Editor.dateKind) : -1));
    Ini.write(S, QStringLiteral("Properties.Alignment"),
              number(hasEditorProperties(Column) ? int(Editor.alignment) : -1));
    for (const TKrvGridSumItem& Item : Parts.SummaryItems) {
        // Items belong to a column by its object name, not its field name. The range test also
        // guards the index into SummaryKeys.
        if (Item.ColumnName != Column->objectName() || Item.Position < 0 || Item.Position > 2) continue;
        Ini.write(S, QLatin1String(SummaryKeys[Item.Position][0]), number(Item.Kind));
        Ini.write(S, QLatin1String(SummaryKeys[Item.Position][1]), Item.Format);
    }
}

void applyEditor(const TSectionReader& R, grid::GridColumn* Column, db::Dataset* Data)
{
    using grid::EditorKind;
    // Works on a copy that is set at the very end, so a key that cannot be read leaves the
    // column's editor settings as they were.
    grid::EditorSettings Editor = Column->editor();
    const QString ClassName = R.text("Properties");
    if (!ClassName.isEmpty()) {
        const EditorKind Kind = grid::editorKindFromName(ClassName);
        // A class name that maps to no editor kind ends the reading instead of silently dropping
        // the editor.
        if (Kind == EditorKind::None) throw stop::UserError(QStringLiteral("Properties"));
        Editor.kind = Kind;
    }
    const QString Keys = R.text("Properties.KeyFieldNames");
    const QString List = R.text("Properties.ListFieldNames");
    if (Editor.kind == EditorKind::LookupCombo) {
        if (!Keys.isEmpty()) Editor.keyFieldNames = Keys;
        if (!List.isEmpty()) Editor.listFieldNames = List;
    }
    const QString Format = R.text("Properties.DisplayFormat");
    if (!Format.isEmpty()) {
        Editor.displayFormat = Format;
        // The format goes to the data set's field too, but just for integer, float, date and time
        // kinds; a text field keeps its own.
        db::Field* Field = Data ? Data->findField(Column->fieldName()) : nullptr;
        if (Field && (db::isIntegerKind(Field->kind()) || db::isFloatKind(Field->kind()) ||
                      Field->kind() == db::FieldKind::Date || Field->kind() == db::FieldKind::DateTime ||
                      Field->kind() == db::FieldKind::Time))
            Field->setDisplayFormat(Format);
    }
    const int DateKind = R.integer("Properties.Kind", -1);
    // 1 stands for date with time; other values except -1 give a plain date.
    if (DateKind != -1 && Editor.kind == EditorKind::Date)
        Editor.dateKind = DateKind == 1 ? grid::DateEditorKind::DateTime : grid::DateEditorKind::Date;
    const int Alignment = R.integer("Properties.Alignment", -1);
    // The range is checked before the cast, so an unknown number keeps the present alignment.
    if (Alignment >= 0 && Alignment <= 2) Editor.alignment = grid::ColumnAlignment(Alignment);
    Column->setEditor(Editor);
}

void applySummaries(const TSectionReader& R, grid::GridColumn* Column, TKrvGridDesignParts& Parts)
{
    for (int Position = 0; Position < 3; ++Position) {
        const int Kind = R.integer(SummaryKeys[Position][0], 0);
        const QString Format = R.text(SummaryKeys[Position][1]);
        // Set for kind 0 as well, so a position without a summary in the text overwrites the one
        // the column had. Parts receives the nonzero kinds alone.
        Column->setSummary(grid::SummaryPosition(Position),
                           grid::SummarySetting{grid::summaryKindFromCode(Kind), Format});
        if (Kind != 0)
            Parts.SummaryItems.append(
                TKrvGridSumItem::CreateItem(Column->objectName(), Format, Position, Kind));
    }
}

void applySection(const TDesignIni& Ini, const QString& Section, grid::GridTableView& View,
                  TKrvGridDesignParts& Parts)
{
    const TSectionReader R(Ini, Section);
    grid::GridColumns& Columns = View.columns();
    grid::GridColumn* Column = Columns.byFieldName(Section);
    // A section for a field the view doesn't show yet creates the column, so a design can be
    // applied to an empty view.
    if (!Column) Column = Columns.add(Section);
    // Here and below the column's present value is the default, so a key missing from the text
    // leaves that setting alone.
    Column->setCaption(R.text("Caption", Column->caption()));
    Columns.move(Column, R.integer("Index", Column->index()));
    Column->setVisible(R.integer("Visible", Column->isVisible() ? 1 : 0) != 0);
    Column->setGroupIndex(R.integer("GroupIndex", Column->groupIndex()));
    const int Order = R.integer("SortOrder", int(Column->sortOrder()));
    // A sort order outside 0 to 2 becomes None rather than an invalid enum value.
    Column->setSorting(Order >= 0 && Order <= 2 ? grid::SortOrder(Order) : grid::SortOrder::None,
                       R.integer("SortIndex", Column->sortIndex()));
    Column->setWidth(R.integer("Width", Column->width()));
    Column->setHeaderHint(R.text("AlternateCaption", Column->headerHint()));
    Column->setTag(R.integer("Tag", Column->tag()));
    // Default values have no such fallback: a missing key sets an empty text.
    SetDefaultValue(Parts.DefaultValues, Column, R.text("DefaultValue1"));
    SetDefaultValue(Parts.DefaultValues2, Column, R.text("DefaultValue2"));
    // Runs after the settings above have reached the column, so an error in the editor or summary
    // keys leaves this section partly applied.
    applyEditor(R, Column, View.dataset());
    applySummaries(R, Column, Parts);
}

} // namespace

QByteArray WriteGridDesign(grid::GridTableView& View, const TKrvGridDesignParts& Parts)
{
    TDesignIni Ini;
    for (grid::GridColumn* Column : View.columns().all())
        writeColumn(Ini, View, Column, Parts);
    return Ini.toBytes();
}

bool ReadGridDesign(const QByteArray& Design, grid::GridTableView& View, TKrvGridDesignParts& Parts,
                    QString& FailedSection)
{
    // applySummaries appends, so without this the items of an earlier design would remain. The
    // list is emptied even if the reading then fails; an empty Design leaves it empty and returns
    // true.
    Parts.SummaryItems.clear();
    const TDesignIni Ini(Design);
    // Sections are applied in text order, which matters because each one moves its column when its
    // turn comes.
    for (const QString& Name : Ini.sections()) {
        try {
            applySection(Ini, Name, View, Parts);
        } catch (const std::exception&) {
            FailedSection = Name;
            return false;
        }
    }
    return true;
}
