/*
 * Edits the rows of FORMLAR, one per form, on top of the list window TFStdDev, with the FORMDETAY
 * rows of the current form as details. The constructor sets up both datasets and builds the record
 * and detail pages. Scrolling the list updates the size choice from WSTATE, and a choice by the
 * user writes WSTATE back. The detail rows are read on request only: Panel5Click opens them, and
 * cxButton1Click calls it before it deletes them all in one transaction.
 */
#include "forms/formlist/FormList.h"

#include "core/data/DDSet.h"
#include "core/data/DDTransaction.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/messages/MessageDialogs.h"
#include "core/schema/DMSetupTablo.h"
#include "core/state/ProgramGlobals.h"
#include "forms/base/RecordPage.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/RadioGroup.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The columns the list reads. A field named in RecordTexts or RecordChecks, and WSTATE for the
// size choice, must also stand here.
const char* const FormColumns =
    "FORMADI,CAPTION,WSTATE,MAXKAYIT,LBASLIK,KBASLIK,DBASLIK,LGIRIS,DGIRIS,TARIHALANI,TABALAN,TABGENISLIK,"
    "TABSQL,TABS,ETABLENAME,ECOLUMNS,EORDER,ZORUNLUALAN,ETIKETLER,RDBDDIZAYN,DBDDIZAYN,WIDTH,HEIGHT,"
    "ETIKETPASIF,"
    "EFILTER,FSCRIPT,SCRIPTEVENTS,CLASSNAME,TASARIMAKTIF,DETAYTABLO,DETAYKEY,MASTERKEY,KAYITAKTIF,"
    "TARIHARALIGI";

// The text fields of the record page in display order; CreateRecordPage splits them over two
// columns by position, so inserting one can move another to the second column.
const struct
{
    const char* Name;
    const char* Label;
} RecordTexts[] = {
    {"FORMADI", "Formun Adı"},
    {"CAPTION", "Formun Başlığı"},
    {"MAXKAYIT", "Max Kayıt Sayısı"},
    {"LBASLIK", "Liste Başlığı"},
    {"KBASLIK", "Kayıt Başlığı"},
    {"DBASLIK", "Detay Başlığı"},
    {"TARIHALANI", "Açılıştaki Tarih Alanı"},
    {"TABALAN", "Grup Alanı"},
    {"TABGENISLIK", "Grup Genişliği"},
    {"TABSQL", "Grup SQl"},
    {"TABS", "Gruplar"},
    {"ETABLENAME", "Table Adı"},
    {"EFILTER", "Filtresi"},
    {"ECOLUMNS", "Alanları"},
    {"EORDER", "Sıralaması"},
    {"ZORUNLUALAN", "Zorunlu Alanlar"},
    {"ETIKETLER", "Değişen Etiketler"},
    {"CLASSNAME", "Class Name"},
    {"WIDTH", "Genişlik"},
    {"HEIGHT", "Yükseklik"},
    {"TARIHARALIGI", "Tarih Aralığı"},
};

const struct
{
    const char* Name;
    const char* Label;
} RecordChecks[] = {
    {"LGIRIS", "Listeden Giriş Yapılamasın"},
    {"DGIRIS", "Detay Listeden Giriş Yapılamasın"},
    {"ETIKETPASIF", "Etiket Pasif"},
    {"TASARIMAKTIF", "Tasarım Aktif"},
};

// WSTATE of the size choices "Normal" and "Maximum".
const int FormSizeStates[] = {1, 2};

} // namespace

TFFormList::TFFormList(QWidget* Owner) : TFStdDev(Owner)
{
    setObjectName(QStringLiteral("FFormList"));
    setWindowTitle(QStringLiteral("Form Listesi"));
    tDBG->eTableName = QStringLiteral("FORMLAR");
    tDBG->eColumns = QLatin1String(FormColumns);
    tDBG->eOrder = QStringLiteral("FORMADI");
    tDBG->events.onNewRecord += [this](db::Dataset& DataSet) { tDBGNewRecord(DataSet); };
    // Runs on each move to another row, so that the size choice follows the current form.
    tDBG->events.afterScroll += [this](db::Dataset&) { ShowFormSize(); };

    tFormDetay = std::make_unique<TDDSet>(QStringLiteral("tFormDetay"));
    tFormDetay->eTableName = QStringLiteral("FORMDETAY");
    // The parameter takes its value from the current master row, which limits the details to that
    // form.
    tFormDetay->eMasterDetayFilter = QStringLiteral("FORMADI=:FORMADI");
    tFormDetay->setMasterSource(tDBG.get());
    dsFormDetay = new db::DataSource(tFormDetay.get(), this);
    // Its many columns take their content's width and scroll, not squeezed into the window.
    DBG->setColumnAutoWidth(false);
    CreateRecordPage();
    CreateDetailPage();
}

TFFormList::~TFFormList()
{
    // The detail dataset is a member of this class and tDBG belongs to the base, so the link is
    // cut while both still exist.
    tFormDetay->setMasterSource(nullptr);
}

void TFFormList::CreateRecordPage()
{
    // The texts in two columns beside the check boxes, so that the page fits a low screen.
    auto* columns = new QHBoxLayout(Panel3);
    QFormLayout* texts[] = {new QFormLayout, new QFormLayout};
    auto* fields = new QFormLayout;
    for (QFormLayout* column : texts)
        columns->addLayout(column, 2);
    columns->addLayout(fields, 1);
    // Rounded up, so the first column gets the odd row: 21 texts give (21 + 1) / 2 = 11 on the
    // left and 10 on the right.
    const qsizetype firstColumnRows = (std::size(RecordTexts) + 1) / 2;
    for (qsizetype row = 0; row < qsizetype(std::size(RecordTexts)); ++row)
        AddRecordField(texts[row < firstColumnRows ? 0 : 1], dsDBG, QLatin1String(RecordTexts[row].Name),
                       QString::fromUtf8(RecordTexts[row].Label));
    grid::EditorSettings check;
    check.kind = grid::EditorKind::CheckBox;
    for (const auto& box : RecordChecks)
        AddRecordField(fields, dsDBG, QLatin1String(box.Name), QString::fromUtf8(box.Label), check);
    RGFormBuyuklugu = new ui::RadioGroup(QStringLiteral("Form Büyüklüğü"), Panel3);
    RGFormBuyuklugu->setObjectName(QStringLiteral("RGFormBuyuklugu"));
    RGFormBuyuklugu->addItem(QStringLiteral("Normal"));
    RGFormBuyuklugu->addItem(QStringLiteral("Maximum"));
    fields->addRow(RGFormBuyuklugu);
    connect(RGFormBuyuklugu, &ui::RadioGroup::itemIndexChanged, this,
            ui::guarded([this](int Index) { StoreFormSize(Index); }));
}

void TFFormList::CreateDetailPage()
{
    DBD->setDataSource(dsFormDetay);
    Panel5 = new QPushButton(QStringLiteral("Tasarlanan Alanlar"), TSD);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFlat(true);
    cxButton1 = new QPushButton(QStringLiteral("Tasarlanan Alanları Sil"), TSD);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    // The cast is unchecked: the base window must have given TSD a QVBoxLayout. The button goes
    // above the grid, the delete button below it.
    auto* page = static_cast<QVBoxLayout*>(TSD->layout());
    page->insertWidget(0, Panel5);
    page->addWidget(cxButton1);
    connect(Panel5, &QPushButton::clicked, this, ui::guarded([this] { Panel5Click(); }));
    connect(cxButton1, &QPushButton::clicked, this, ui::guarded([this] { cxButton1Click(); }));
}

void TFFormList::FormCreate()
{
    // Runs before the base FormCreate. FSDM can be null, and the statement is in SQL Server's
    // syntax, so other databases skip it.
    if (FSDM && IsSqlServerConnection(*FSDM->DB))
        RunSQLQuiet(QStringLiteral("ALTER TABLE FORMLAR ALTER COLUMN TABSQL NVARCHAR(250)"));
    TFStdDev::FormCreate();
}

void TFFormList::tDBGNewRecord(db::Dataset& DataSet)
{
    DataSet.fieldByName(QStringLiteral("CLASSNAME")).setValue(QStringLiteral("TFStdDev"));
    DataSet.fieldByName(QStringLiteral("MAXKAYIT")).setValue(StdRecordCount.toInt());
    DataSet.fieldByName(QStringLiteral("TASARIMAKTIF")).setValue(1);
}

void TFFormList::ShowFormSize()
{
    // Without the blocker, showing a row's size would call StoreFormSize and put the row into edit
    // mode merely by scrolling.
    const QSignalBlocker quiet(RGFormBuyuklugu);
    const db::Field* state = tDBG->isActive() ? tDBG->findField(QStringLiteral("WSTATE")) : nullptr;
    const int value = state ? state->asInteger() : 0;
    // WSTATE 2 selects index 1, WSTATE 1 selects index 0. Any other value, a closed list or a
    // missing column leaves nothing selected.
    RGFormBuyuklugu->setItemIndex(value == FormSizeStates[1] ? 1 : value == FormSizeStates[0] ? 0 : -1);
}

void TFFormList::StoreFormSize(int Index)
{
    // The reverse of ShowFormSize: index 0 stores 1, index 1 stores 2. A cleared choice (-1) must
    // not reach the array. The row is left in edit mode; posting it is up to the user or the list
    // window.
    if (Index < 0 || !tDBG->isActive() || tDBG->isEmpty()) return;
    if (!tDBG->isEditing()) tDBG->edit();
    tDBG->fieldByName(QStringLiteral("WSTATE")).setValue(FormSizeStates[Index]);
}

void TFFormList::Panel5Click()
{
    // The connection is taken over from the list at the first opening; when the details are open
    // already, nothing happens.
    if (!tFormDetay->connection()) tFormDetay->setConnection(tDBG->connection());
    if (!tFormDetay->isActive()) tFormDetay->open();
}

void TFFormList::cxButton1Click()
{
    if (!Confirm(QStringLiteral("Tüm Tasarlanan Alanlar Silinecektir ; Emin misiniz ?"))) return;
    // The details may never have been opened, and the delete loop needs an open dataset.
    Panel5Click();
    TDDTransaction unit;
    tFormDetay->SeteTransaction(&unit);
    // Runs on every way out from here, also after the catch block has rethrown, so the dataset
    // never keeps a pointer to the local transaction. It is declared after the transaction and
    // therefore runs before that is destroyed.
    const auto leaveUnit = qScopeGuard([&unit, DataSet = tFormDetay.get()] {
        unit.SetCachedUpdates(false);
        DataSet->SeteTransaction(nullptr);
    });
    unit.SetCachedUpdates(true);
    try {
        tFormDetay->first();
        // Each delete removes the current row and makes a neighbour current, so the loop needs no
        // next().
        while (!tFormDetay->isEmpty())
            tFormDetay->deleteRecord();
        unit.Post();
    } catch (...) {
        // The deletes were only cached; after dropping them the dataset is read again so that the
        // grid shows the rows once more.
        unit.Cancel();
        tFormDetay->CloseOpen();
        throw;
    }
}
