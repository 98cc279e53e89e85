// The older list form's layout file: reading it into the grids, the filter
// row and the tabs, saving the grids into it and choosing the list columns.
#include "forms/ado/StdADO.h"

#include "core/data/Config.h"
#include "core/data/ConfigFlag.h"
#include "core/data/DDSet.h"
#include "core/data/SQLHelpers.h"
#include "core/helpers/ExternalPrograms.h"
#include "core/security/Passwords.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/FormClasses.h"
#include "core/windows/StatusText.h"
#include "forms/ado/AdoLayoutValue.h"
#include "forms/ado/AdoRequiredFields.h"
#include "forms/dialogs/AlanSec.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/FieldKindSet.h"
#include "platform/files/ProgramFolderFiles.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ini/IniFile.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/GuardedHandler.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace {

// Treats the layout file as the master copy of what the form shows. AlanlariOku reads the
// settings, rebuilds the grids, the filter row and the tabs from them, and writes a default for
// many keys it doesn't find, so reading also completes the file. The commands that save or choose
// columns change the file first and then call AlanlariOku again. A column entry is keyed by field
// name and holds "caption,width". The list grid's columns and the filter row are built in step:
// ClearFilterRow resets PMargin, and BuildFilterEdit moves it right by one column at a time.
const QString Genel = QStringLiteral("Genel");
const QString Alanlar = QStringLiteral("Alanlar");
const QString ZorunluAlanlarSection = QStringLiteral("Zorunlu Alanlar");
const QString Baslik = QStringLiteral("Başlık");
const QString DetayAlanlar = QStringLiteral("Detay Alanlar");
const QString RecordAlanlar = QStringLiteral("Record Form Detay Alanlar");
const QString RecordParametreleri = QStringLiteral("Record Form Detay Parametreleri");
const QString TabAyarlari = QStringLiteral("Ilk Formdaki Tab Ayarlari");
// The highest numbered key that BuildFilterTabs looks up when the file gives no SQL for the tabs.
constexpr int MaxFilterTabs = 100;

// The value of a key; a missing key gets Default, written into the file.
QString valueOrDefault(ini::IniFile& File, const QString& Section, const QString& Key, const QString& Default)
{
    // The test is for the key and not its value, so a setting that is present is not replaced by
    // the default in the file.
    if (File.valueExists(Section, Key)) return File.readString(Section, Key, Default);
    File.writeString(Section, Key, Default);
    return Default;
}

// Columns whose editors align right.
constexpr db::FieldKindSet RightAlignedKinds{db::FieldKind::SmallInt, db::FieldKind::Integer,
                                             db::FieldKind::Float, db::FieldKind::Currency,
                                             db::FieldKind::AutoInc};

grid::GridStyle titleStyle(const QColor& Background)
{
    grid::GridStyle style;
    style.background = Background;
    style.textColor = Qt::white;
    QFont font(QStringLiteral("Arial"), 9);
    // Only the dark red titles that ReadListColumns asks for are bold; the blue titles of the two
    // other grids keep the normal weight.
    font.setBold(Background == QColor(Qt::darkRed));
    style.font = font;
    return style;
}

// Opens a closed dataset without fields on "1=0" for a moment, so that its
// fields are known; the filter and the closed state come back at the end.
class FieldsProbe
{
public:
    explicit FieldsProbe(TDDSet& DataSet) : FDataSet(DataSet)
    {
        // A dataset that is open or already has fields is left alone. FOpened stays false, so the
        // destructor then does nothing.
        if (DataSet.isActive() || DataSet.fieldCount() > 0) return;
        FFilter = DataSet.eFilter;
        DataSet.eFilter = QStringLiteral("1=0");
        FOpened = true;
        // If open() throws, the object was never fully constructed and its destructor won't run,
        // so the filter has to be put back here.
        try {
            DataSet.open();
        } catch (...) {
            DataSet.eFilter = FFilter;
            throw;
        }
    }
    ~FieldsProbe()
    {
        if (!FOpened) return;
        FDataSet.close();
        FDataSet.eFilter = FFilter;
    }
    // A copy would close the dataset and restore the filter a second time.
    FieldsProbe(const FieldsProbe&) = delete;
    FieldsProbe& operator=(const FieldsProbe&) = delete;

private:
    TDDSet& FDataSet;
    QString FFilter;
    bool FOpened = false;
};

} // namespace

// The folder is created on each call, so callers can write to the returned path without checking
// for it.
QString TFStdAdo::TnmFileName() const
{
    const QString folder = FileInFolder(ProgramFolder(), QStringLiteral("Tnm"));
    files::createFolders(folder);
    return FileInFolder(folder, Name8() + QStringLiteral(".tnm"));
}

void TFStdAdo::AlanlariOku()
{
    ini::IniFile file(TnmFileName());
    // The creation step may have made the file for its own keys already: a
    // file without columns counts as missing.
    const bool exists = file.sectionExists(Alanlar);
    TarihFiltresiAktif = false;
    // Without stored columns the grid keeps the ones it has, because WriteLayoutFromGrid takes
    // them as the source of the new file.
    if (exists) DBG->columns().clear();
    // Must come before the columns are prepared: PrepareColumn adds one filter edit per list
    // column, starting at the PMargin set here.
    ClearFilterRow();
    // The date filter settings are read ahead of the columns because BuildFilterEdit uses them to
    // decide which column gets a date picker.
    TarihFiltresiAktif = valueOrDefault(file, Genel, QStringLiteral("Tarih Filitresi Aktif"),
                                        QStringLiteral("0")) == QLatin1String("1");
    cbTarihFiltreVar->setVisible(TarihFiltresiAktif);
    if (TarihFiltresiAktif) {
        TarihFilitrelemeAlani = valueOrDefault(file, Genel, QStringLiteral("Tablodaki Tarih Alaninin Adi"),
                                               QStringLiteral("TARIH"));
        TarihFiltreAlanSaatIceriyor =
            valueOrDefault(file, Genel,
                           QStringLiteral("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"),
                           QStringLiteral("0")) == QLatin1String("1");
    }
    {
        // Both branches look fields up by name, so the probe has to live around them. The block
        // ends its life before the remaining settings are read.
        FieldsProbe probe(*tDBG);
        if (exists)
            ReadListColumns(file);
        else
            WriteLayoutFromGrid(file);
    }
    // Read after the columns, since WriteLayoutFromGrid may just have filled this section.
    ZorunluAlanlar = file.keys(ZorunluAlanlarSection);
    CTSG = valueOrDefault(file, Baslik, QStringLiteral("Liste Başlığı"), windowTitle());
    CTSR = valueOrDefault(file, Baslik, QStringLiteral("Kart Başlığı"), windowTitle());
    CTSD = valueOrDefault(file, Baslik, QStringLiteral("Detay Başlığı"), windowTitle());
    // The setting forbids typing in the list, so the test is reversed: "1" turns editing off and
    // other values leave it on.
    DBG->setEditing(valueOrDefault(file, Genel, QStringLiteral("Listeden Bilgi Girilemesin"),
                                   QStringLiteral("0")) != QLatin1String("1"));
    BtnDetay->setEnabled(DBD->dataSource() != nullptr);
    if (DBD->dataSource()) {
        DBD->setEditing(valueOrDefault(file, Genel, QStringLiteral("Detay Listeden Bilgi Girilemesin"),
                                       QStringLiteral("0")) != QLatin1String("1"));
        ReadGridSection(file, DBD, DetayAlanlar, Qt::darkBlue, false);
    }
    if (RDBD->dataSource()) {
        // Unlike the detail lines, record lines that were open before their section was filled in
        // stay open; that is what the last argument asks for.
        ReadGridSection(file, RDBD, RecordAlanlar, Qt::blue, true);
        ReadRecordGridParameters(file);
    }
    BuildFilterTabs(file);
}

// Writes an entry for each list column and lists the required ones in their own section. It also
// prepares the columns, because ReadListColumns doesn't run in this case and the filter row would
// otherwise stay empty.
void TFStdAdo::WriteLayoutFromGrid(ini::IniFile& File)
{
    if (DBG->columns().isEmpty() && tDBG->fieldCount() > 0) DBG->columns().addForFields(*tDBG);
    // Asks the database which columns the table itself requires. Without a connection the set is
    // empty and only the fields' own required flag counts.
    const QSet<QString> requiredColumns =
        tDBG->connection() ? RequiredTableColumns(*tDBG->connection(), tDBG->TableNameFind())
                           : QSet<QString>();
    for (grid::GridColumn* column : DBG->columns().all()) {
        const db::Field* field = tDBG->findField(column->fieldName());
        const QString label = field ? field->displayLabel() : column->caption();
        // One column without a stored width is enough to set the flag. The width written below is
        // then provisional until WriteFittedListWidths measures the contents after the list has
        // been opened.
        FListWidthsToWrite = FListWidthsToWrite || !column->hasStoredWidth();
        File.writeString(Alanlar, column->fieldName(),
                         label + QLatin1Char(',') + QString::number(column->width()));
        // The table's requirement is checked for data fields only, so a lookup or calculated field
        // of the same name isn't listed because of it. Names are compared in upper case.
        if (field && (field->isRequired() ||
                      (field->isDataField() && requiredColumns.contains(field->name().toUpper()))))
            File.writeString(ZorunluAlanlarSection, column->fieldName(),
                             column->caption().isEmpty() ? label : column->caption());
        PrepareColumn(DBG, column);
    }
}

// Replaces the provisional widths in the file. FormShow calls it after OpenListOnShow, when there
// can be rows to measure.
void TFStdAdo::WriteFittedListWidths()
{
    if (!FListWidthsToWrite) return;
    // Cleared first, so the widths are written once for each time WriteLayoutFromGrid asks for it.
    FListWidthsToWrite = false;
    ini::IniFile file(TnmFileName());
    for (grid::GridColumn* column : DBG->columns().all()) {
        // A stored width is kept, and a column without an entry gets none here, since adding the
        // key would add the column to the layout.
        if (column->hasStoredWidth() || !file.valueExists(Alanlar, column->fieldName())) continue;
        // The entry is parsed and written back as a whole so that its caption survives the change
        // of width.
        TAdoLayoutValue value = TAdoLayoutValue::Parse(file.readString(Alanlar, column->fieldName(), {}));
        value.Width = DBG->contentWidth(column);
        file.writeString(Alanlar, column->fieldName(), value.ToString());
    }
}

// The file decides which columns exist: one is added per key, in the order keys() returns them,
// whether or not the dataset has such a field.
void TFStdAdo::ReadListColumns(ini::IniFile& File)
{
    for (const QString& key : File.keys(Alanlar)) {
        const TAdoLayoutValue value = TAdoLayoutValue::Parse(File.readString(Alanlar, key, {}));
        grid::GridColumn* column = DBG->columns().add(key);
        column->setCaption(value.Caption);
        column->setWidth(value.Width);
        // Width and title style are set before PrepareColumn, which sizes the filter edit by the
        // width and then changes alignment and text colour on top of this style.
        column->setHeaderStyle(titleStyle(Qt::darkRed));
        PrepareColumn(DBG, column);
    }
}

// An empty section is first filled from the grid's own columns, and then the grid is rebuilt from
// the file in either case. The view must have a dataset; AlanlariOku checks the data source before
// calling.
void TFStdAdo::ReadGridSection(ini::IniFile& File, grid::GridTableView* View, const QString& Section,
                               const QColor& TitleColour, bool KeepOpen)
{
    if (File.keys(Section).isEmpty()) {
        db::Dataset* data = View->dataset();
        const bool wasOpen = data->isActive();
        data->open();
        if (View->columns().isEmpty()) View->columns().addForFields(*data);
        for (grid::GridColumn* column : View->columns().all()) {
            const db::Field* field = data->findField(column->fieldName());
            // The column's own caption wins, then the field's label; with neither, the caption is
            // written empty.
            const QString caption = !column->caption().isEmpty() ? column->caption()
                                    : field                      ? field->displayLabel()
                                                                 : QString();
            File.writeString(Section, column->fieldName(),
                             caption + QLatin1Char(',') + QString::number(column->width()));
        }
        // With KeepOpen false the dataset ends up closed even if it was open before. With KeepOpen
        // true it is closed only if this method opened it.
        if (!KeepOpen || !wasOpen) data->close();
    }
    // Cleared only now, because the columns were the source for filling an empty section above.
    View->columns().clear();
    for (const QString& key : File.keys(Section)) {
        const TAdoLayoutValue value = TAdoLayoutValue::Parse(File.readString(Section, key, {}));
        grid::GridColumn* column = View->columns().add(key);
        column->setCaption(value.Caption);
        column->setWidth(value.Width);
        column->setHeaderStyle(titleStyle(TitleColour));
        PrepareColumn(View, column);
    }
}

// Must follow ReadGridSection, which fills the section and creates the columns used here. The
// defaults are the first and second column; keys.value() gives an empty string when there are
// fewer, and no column then gets the button.
void TFStdAdo::ReadRecordGridParameters(ini::IniFile& File)
{
    const QStringList keys = File.keys(RecordAlanlar);
    FieldEditButton =
        valueOrDefault(File, RecordParametreleri, QStringLiteral("Edit Buton Kolonu"), keys.value(0))
            .toUpper();
    FieldDown =
        valueOrDefault(File, RecordParametreleri, QStringLiteral("Otomatik Acilacak Kolon"), keys.value(1))
            .toUpper();
    // The editor settings are changed in a local copy, so they take effect only through setEditor.
    if (grid::GridColumn* column = RDBD->columns().byFieldName(FieldEditButton)) {
        grid::EditorSettings editor = column->editor();
        editor.kind = grid::EditorKind::ButtonEdit;
        editor.buttons = {QStringLiteral("...")};
        column->setEditor(editor);
    }
}

// Fits a column to its field: date mask, right alignment, texts for yes and no, and colours for
// lookup and calculated fields. A column without a field keeps its settings, but in the list grid
// it still gets a filter edit.
void TFStdAdo::PrepareColumn(grid::GridTableView* View, grid::GridColumn* Column)
{
    const db::Dataset* data = View->dataset();
    const db::Field* field = data ? data->findField(Column->fieldName()) : nullptr;
    if (field) {
        grid::EditorSettings editor = Column->editor();
        // The mask has room for a date but not for a time, so fields with SAAT in their name and
        // fields tagged 9 are left out. TARIH gets the mask, GIRIS_SAATI doesn't.
        if (field->kind() == db::FieldKind::DateTime &&
            !field->name().toUpper().contains(QLatin1String("SAAT")) && field->tag() != 9) {
            editor.kind = grid::EditorKind::Mask;
            editor.editMask = QStringLiteral("!99/99/0000;1;_");
        }
        if (RightAlignedKinds.contains(field->kind())) {
            editor.alignment = grid::ColumnAlignment::Right;
            // Starts from the present title style, so the colours and font set by the caller are
            // kept and only the alignment changes.
            grid::GridStyle title = Column->headerStyle();
            title.alignment = Qt::AlignRight | Qt::AlignVCenter;
            Column->setHeaderStyle(title);
        }
        // Display texts that the column already has are not overwritten.
        if (field->kind() == db::FieldKind::Boolean && editor.booleanDisplayValues.isEmpty())
            editor.booleanDisplayValues = QStringLiteral("Evet;Hayır");
        Column->setEditor(editor);
        // A field that is both lookup and calculated is coloured as a lookup, since that test
        // comes first.
        if (field->isLookup() || field->isCalculated()) {
            grid::GridStyle header = Column->headerStyle();
            header.textColor = field->isLookup() ? Qt::yellow : Qt::blue;
            Column->setHeaderStyle(header);
            grid::GridStyle content = Column->contentStyle();
            // A background that was set before is respected.
            if (!content.background.isValid())
                content.background = field->isLookup() ? LookupColour : CalculatedColour;
            Column->setContentStyle(content);
        }
    }
    // Only the list grid has a filter row. The call is made for a missing field too, so that the
    // edits stay under their columns.
    if (View == DBG) BuildFilterEdit(Column, field);
}

// Empties the filter row down to its clear button and puts the next edit's left edge back at the
// start.
void TFStdAdo::ClearFilterRow()
{
    PMargin = 13;
    // Only direct children are deleted; Qt deletes their own children with them, so a deeper
    // search would give pointers to widgets already gone.
    for (QWidget* child : PFilter->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != SBSil) delete child;
}

// Places one edit at PMargin, one pixel wider than its column. With columns 100 and 60 wide the
// edits start at 13 and 114, and PMargin ends at 175.
void TFStdAdo::BuildFilterEdit(grid::GridColumn* Column, const db::Field* Field)
{
    const QString name = Column->fieldName();
    try {
        auto* edit = new QLineEdit(PFilter);
        edit->setObjectName(name);
        edit->setAccessibleName(grid::shownCaption(*Column, Field));
        edit->setFrame(false);
        edit->setGeometry(PMargin, 5, Column->width() + 1, 22);
        // Calculated fields can't be typed into the filter. A column whose field isn't found
        // counts as enabled.
        const bool enabled = !Field || Field->isDataField() || Field->isLookup();
        edit->setEnabled(enabled);
        edit->setStyleSheet(QStringLiteral("background-color: %1;")
                                .arg(enabled ? FilterEditColour.name() : palette().button().color().name()));
        if (enabled)
            edit->setToolTip(QStringLiteral("Aramak istediğiniz bilgiyi yazarak Enter a basınız. ") + name);
        if (Field && Field->kind() == db::FieldKind::DateTime && Column->width() > 55)
            edit->setProperty("tag", 99);
        edit->installEventFilter(this);
        const bool dateFilterField =
            TarihFiltresiAktif && name.compare(TarihFilitrelemeAlani, Qt::CaseInsensitive) == 0;
        // The date column starts with today's date and gets a picker laid exactly over its edit,
        // shown only while the date filter box is ticked. Being a child of PFilter, it goes when
        // ClearFilterRow runs.
        if (dateFilterField && AP == 0) {
            edit->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
            auto* picker = new QDateEdit(QDate::currentDate(), PFilter);
            picker->setObjectName(QStringLiteral("dtp") + name);
            picker->setAccessibleName(edit->accessibleName());
            picker->setCalendarPopup(true);
            picker->setGeometry(edit->geometry());
            picker->setEnabled(enabled);
            picker->setVisible(cbTarihFiltreVar->isChecked());
            picker->raise();
            connect(picker, &QDateEdit::editingFinished, this, ui::guarded([this] { dtpEFiltreCloseUp(); }));
        }
        edit->show();
    } catch (const stop::SilentAbort&) {
        // Passed on, so that a silent stop doesn't end up as a status text and a failed edit.
        throw;
    } catch (const std::exception& Error) {
        SetStatusText(QString::fromUtf8(Error.what()), 0);
        // A disabled edit in the failure colour takes the column's place, so one bad column
        // doesn't stop the rest of the row.
        auto* failed = new QLineEdit(PFilter);
        failed->setObjectName(name);
        failed->setEnabled(false);
        failed->setGeometry(PMargin, 1, Column->width() + 1, 22);
        failed->setStyleSheet(QStringLiteral("background-color: %1;").arg(FilterFailedColour.name()));
    }
    // Runs after a failure too; otherwise the edits that follow would slide out from under their
    // columns.
    PMargin += Column->width() + 1;
}

// Rebuilds the tabs from a query or from numbered captions. They are hidden first and shown at the
// very end, so each early return leaves the form without tabs.
void TFStdAdo::BuildFilterTabs(ini::IniFile& File)
{
    // Keeps the tab bar from signalling a page change while tabs are removed and added.
    const QSignalBlocker blocker(TabG);
    while (TabG->count() > 0)
        TabG->removeTab(0);
    TabG->hide();
    const QString field = valueOrDefault(File, TabAyarlari, QStringLiteral("Tab de kullanilacak Alan"), {});
    const int width =
        valueOrDefault(File, TabAyarlari, QStringLiteral("Tab Genisligi"), QStringLiteral("0")).toInt();
    if (field.isEmpty()) return;
    FilitrelemeAlani = field;
    // A width of 0 or 1 keeps the tab bar's normal width.
    if (width >= 2) TabG->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; }").arg(width));
    QStringList captions;
    const QString sql = File.readString(TabAyarlari, QStringLiteral("SQL"), {});
    // A query takes precedence over the numbered keys, and the first field of each row becomes a
    // caption. A failing query or one without rows leaves the tabs hidden.
    if (!sql.isEmpty()) {
        try {
            const std::unique_ptr<db::Dataset> rows = OpenQuery(sql);
            for (rows->first(); !rows->eof(); rows->next())
                captions << rows->field(0).asString();
        } catch (const stop::SilentAbort&) {
            return;
        } catch (const std::exception&) {
            return;
        }
        if (captions.isEmpty()) return;
        TabG->setFixedHeight(24);
    } else {
        // Empty captions are collected as well, so that a caption's place in the list still
        // matches its key number.
        for (int i = 1; i <= MaxFilterTabs; ++i) {
            const QString caption = File.readString(TabAyarlari, QString::number(i), {});
            captions << caption;
        }
    }
    TabG->addTab(QStringLiteral("&0 HEPSI"));
    // Gaps are skipped but the numbers stay: with captions under 1 and 3 only, the tabs read "&0
    // HEPSI", "&1 ..." and "&3 ...". A tab's index can therefore differ from its number.
    for (int i = 0; i < captions.size(); ++i)
        if (!captions[i].isEmpty())
            TabG->addTab(QLatin1Char('&') + QString::number(i + 1) + QLatin1Char(' ') + captions[i]);
    TabG->show();
}

// Replaces a whole section with the grid's present columns. If no column is wide enough, the
// section stays empty and the next read fills it from the grid again.
void TFStdAdo::SaveGridSection(grid::GridTableView* View, const QString& Section, int MinWidth,
                               bool ByCaption)
{
    ini::IniFile file(TnmFileName());
    file.eraseSection(Section);
    const db::Dataset* data = View->dataset();
    for (grid::GridColumn* column : View->columns().all()) {
        // Narrowing a column is the way to drop it: with a MinWidth of 10, a width of 10 is left
        // out and 11 is kept.
        if (column->width() <= MinWidth) continue;
        const db::Field* field = data ? data->findField(column->fieldName()) : nullptr;
        // Without ByCaption the field's label is stored; a column that has no field falls back to
        // its caption.
        const QString caption = ByCaption || !field ? column->caption() : field->displayLabel();
        file.writeString(Section, column->fieldName(),
                         caption + QLatin1Char(',') + QString::number(column->width()));
    }
}

void TFStdAdo::ListeAlanlarnKaydet1Click()
{
    // The password is asked for only when the configuration flag is on; the flag defaults to off.
    if (ReadConfigFlag(Genel, QStringLiteral("Form Tasarımını Kaydet Şifreli"), false) &&
        !AskMainSystemPassword())
        return;
    // The page in front decides which grid is saved.
    if (OnDetailPage())
        SaveGridSection(DBD, DetayAlanlar, 20, true);
    else if (OnRecordPage())
        SaveGridSection(RDBD, RecordAlanlar, 20, true);
    else
        SaveGridSection(DBG, Alanlar, 10, false);
    // Reads the file back, so columns dropped by the save disappear from the grid at once.
    AlanlariOku();
    update();
}

// Offers the dataset's fields that aren't in the layout yet beside those that are. Nothing is
// written unless the dialog ends with OK.
void TFStdAdo::AlanlarListedenSe1Click()
{
    if (!AskMainSystemPassword()) return;
    const QStringList current = ini::IniFile(TnmFileName()).keys(Alanlar);
    TFKolonD chooser(this);
    for (const QString& name : tDBG->fieldNames())
        if (!current.contains(name, Qt::CaseInsensitive)) chooser.SrcList->addItem(name);
    chooser.DstList->addItems(current);
    chooser.SetButtons();
    if (chooser.ShowModal() != mrOk) return;
    QStringList chosen;
    for (int i = 0; i < chooser.DstList->count(); ++i)
        chosen << chooser.DstList->item(i)->text();
    ApplyChosenColumns(chosen);
}

// Deletes the entries that were not chosen, shares the grid's width among the chosen ones and
// reloads the layout. Names are matched without regard to case.
void TFStdAdo::ApplyChosenColumns(const QStringList& Chosen)
{
    ini::IniFile file(TnmFileName());
    for (const QString& key : file.keys(Alanlar))
        if (!Chosen.contains(key, Qt::CaseInsensitive)) file.deleteKey(Alanlar, key);
    const int count = int(Chosen.size());
    // The divisor is the number of chosen columns, at most 20. An empty choice gives 1, which
    // avoids a division by zero, and the loop below then doesn't run.
    const int n = count == 0 ? 1 : count > 15 ? qMin(20, count) : count;
    const int share = (DBG->width() - 39) / n;
    int used = 0;
    for (int i = 0; i < qMin(n, count); ++i) {
        const QString& name = Chosen[i];
        const QString current = file.readString(Alanlar, name, {});
        const db::Field* field = tDBG->findField(name);
        // A caption already in the file is kept, up to its first comma; a new column takes the
        // field's label, or its name if there is no field.
        const QString caption = current.contains(QLatin1Char(',')) ? current.section(QLatin1Char(','), 0, 0)
                                                                   : (field ? field->displayLabel() : name);
        // The last column takes what is left, less a margin. For a grid 839 wide and four columns,
        // the share is 200, so the first three get 200 and the last gets 839 - 600 - 45 = 194.
        const int width = i < n - 1 ? share : DBG->width() - used - 45;
        file.writeString(Alanlar, name, caption + QLatin1Char(',') + QString::number(width));
        used += width;
    }
    AlanlariOku();
    update();
}

// Doesn't read the file again; changes made in the editor show when AlanlariOku next runs.
void TFStdAdo::ListeAlanlar1Click()
{
    if (!AskMainSystemPassword()) return;
    RunNotepad(TnmFileName());
}
