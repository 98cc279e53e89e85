/*
 * Sets up a grid editor on the USERD rows that belong to one window, named by RightsFormCaption.
 * The constructor gives tDBG its table, columns and order, hooks its events, then builds the grid
 * columns and the menu from the same field list. Opening the dataset opens tUSER first, because
 * the group names shown in the list are looked up there. The menu handlers either insert missing
 * group rows by SQL and reopen the dataset, or change the current row through the dataset itself.
 */
#include "forms/rights/YetkiTDev.h"

#include "core/data/DDSet.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "core/settings/ConfigCache.h"
#include "forms/base/RaiseError.h"
#include "platform/grid/columns/GridColumn.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScopeGuard>

namespace {

// Drives the select list, the dataset's labels and the grid columns alike, so one entry added here
// reaches all three and the order of entries is the column order. The labels hold Turkish letters
// and go through fromUtf8, while the names are plain Latin-1.
const struct
{
    const char* Name;
    const char* Label;
    bool Visible;
} RightsFields[] = {
    {"USERDID", "USERDID", false}, {"USERID", "USERID", false}, {"FGRUBU", "FGRUBU", false},
    {"KODU", "Grup Kodu", true},   {"ADI", "Grup Adı", true},   {"FORM", "Form Adı", true},
    {"LISTE", "Liste", true},      {"EKLE", "Ekle", true},      {"YENILE", "Yenile", true},
    {"SIL", "Sil", true},          {"SEC", "Seç", true},        {"COGALT", "Çoğalt", true},
    {"YAZDIR", "Yazdır", true},    {"DETAY", "Detay", true},    {"RAPOR", "Listele", true},
};

// The columns SetAllRights writes. Each must also stand in RightsFields, since only fields in the
// select list can be set on the dataset.
const char* const RightColumns[] = {"LISTE",  "EKLE",   "YENILE", "SIL",  "SEC",
                                    "COGALT", "YAZDIR", "DETAY",  "RAPOR"};

// ADI is selected as a null placeholder. That gives the dataset a field of this name, which the
// afterOpen handler then turns into a lookup on tUSER.
QString listColumns()
{
    QStringList columns;
    for (const auto& field : RightsFields)
        columns << (QLatin1String(field.Name) == QLatin1String("ADI") ? QStringLiteral("NULL AS ADI")
                                                                      : QLatin1String(field.Name));
    return columns.join(QLatin1Char(','));
}

// The rows of the groups of USER that Caption has none for, rights by level.
QString addGroupsStatement(const QString& Caption)
{
    const QString caption = QuotedSQL(Caption);
    // The values follow the column order of the INSERT. A group with YETKISI 3 gets LISTE, EKLE,
    // YENILE and COGALT as 1 and SIL as 0, because SIL needs 4; SEC, YAZDIR, DETAY and RAPOR are 1
    // at any level. A null YETKISI falls to the ELSE branches. A null YGRUBU counts as 0 and
    // leaves the row out.
    return QStringLiteral(
               "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  "
               "SELECT KODU,") +
           caption + QStringLiteral(",CASE WHEN YETKISI>=1 THEN 1 ELSE 0 END,") +
           QStringLiteral(" CASE WHEN YETKISI>=2 THEN 1 ELSE 0 END,") +
           QStringLiteral(" CASE WHEN YETKISI>=3 THEN 1 ELSE 0 END,") +
           QStringLiteral(" CASE WHEN YETKISI>=4 THEN 1 ELSE 0 END,1,") +
           QStringLiteral(
               "CASE WHEN YETKISI>=3 THEN 1 ELSE 0 END,1,1,1 FROM [USER] WHERE ISNULL(YGRUBU,0)<>0 AND  "
               "KODU NOT IN (SELECT KODU FROM USERD WHERE FORM=") +
           caption + QLatin1Char(')');
}

} // namespace

void ShowRightsEditor(TFormML* Form, const QString& FormCaption, const QString& Filter)
{
    // The guard is set before the editor opens, so the cache is also cleared when opening or
    // editing ends in an exception.
    const auto clearAtEnd = qScopeGuard([] { ClearRightsCache(); });
    OpenRightsEditor(Form, FormCaption, Filter);
}

TFYetkiTDev::TFYetkiTDev(QWidget* Owner) : TFStdDev(Owner)
{
    setObjectName(QStringLiteral("FYetkiTDev"));
    setWindowTitle(QStringLiteral("Yetki Tanımlama"));
    tDBG->eTableName = QStringLiteral("USERD");
    tDBG->eColumns = listColumns();
    tDBG->eOrder = QStringLiteral("KODU");

    tUSER = std::make_unique<TDDSet>(QStringLiteral("tUSER"));
    tUSER->setSql(QStringLiteral(
        "SELECT KODU,ADI,GOREVI,DEPT,YETKISI,DIL,GRUBU,SKODU,YGRUBU FROM [USER] ORDER BY ADI "));
    // tUSER borrows the connection of the dataset being opened and must be active before the
    // lookup uses it. It stays open afterwards, so a later CloseOpen of tDBG does not read the
    // users again.
    tDBG->events.beforeOpen += [this](db::Dataset& DataSet) {
        if (!tUSER->connection()) tUSER->setConnection(DataSet.connection());
        if (!tUSER->isActive()) tUSER->open();
    };
    // findField skips a name the result lacks instead of failing on it.
    tDBG->events.afterOpen += [this](db::Dataset& DataSet) {
        for (const auto& field : RightsFields)
            if (db::Field* f = DataSet.findField(QLatin1String(field.Name))) {
                f->setDisplayLabel(QString::fromUtf8(field.Label));
                f->setVisible(field.Visible);
            }
        // Matches the row's KODU with KODU in tUSER and shows ADI from there. The lookup holds a
        // plain pointer; the form owns tUSER.
        if (db::Field* name = DataSet.findField(QStringLiteral("ADI")))
            name->setLookup({{"KODU"}, tUSER.get(), {"KODU"}, "ADI"});
    };
    tDBG->events.onNewRecord += [this](db::Dataset& DataSet) { tDBGNewRecord(DataSet); };

    HeaderPanel = new QLabel(this);
    HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
    // Index 0 puts the header above everything the base form has already laid out.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, HeaderPanel);
    CreateColumns();
    CreateMenu();
}

// Defined here, where DDSet.h is included, because unique_ptr needs the complete TDDSet to destroy
// it.
TFYetkiTDev::~TFYetkiTDev() = default;

void TFYetkiTDev::CreateColumns()
{
    for (const auto& field : RightsFields) {
        grid::GridColumn* column = DBG->columns().add(QLatin1String(field.Name));
        column->setCaption(QString::fromUtf8(field.Label));
        column->setVisible(field.Visible);
    }
}

void TFYetkiTDev::CreateMenu()
{
    // The inner lambda copies Handler, since the parameter is gone by the time the action fires.
    // Using the form as context ends the connection together with the form.
    const auto item = [this](const char* Name, const char* Caption, void (TFYetkiTDev::*Handler)()) {
        QAction* action = StdMenu->addAction(QString::fromUtf8(Caption));
        action->setObjectName(QLatin1String(Name));
        connect(action, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
        return action;
    };
    GruplarEkle1 = item("GruplarEkle1", "Grupları Ekle", &TFYetkiTDev::GruplarEkle1Click);
    HepsiniVer1 = item("HepsiniVer1", "Kullanıcıya Tüm Yetkileri Ver", &TFYetkiTDev::HepsiniVer1Click);
    mYetkileriAl1 = item("mYetkileriAl1", "Kullanıcıdan Tüm Yetkileri Al", &TFYetkiTDev::mYetkileriAl1Click);
}

void TFYetkiTDev::FormShow()
{
    TFStdDev::FormShow();
    HeaderPanel->setText(RightsFormCaption + QLatin1Char(' ') + Translate(QStringLiteral("Yetkileri")));
}

void TFYetkiTDev::tDBGNewRecord(db::Dataset& DataSet)
{
    DataSet.fieldByName(QStringLiteral("FORM")).setValue(RightsFormCaption);
}

void TFYetkiTDev::GruplarEkle1Click()
{
    if (!Confirm(QStringLiteral("Listede Olmayan Gruplar Eklenecektir; Emin misiniz ?"))) return;
    RunSQL(addGroupsStatement(RightsFormCaption));
    // Menu rights are separate rows under the caption plus " Menu": a window "X" has rows for "X"
    // and for "X Menu". The statement skips codes that already have a row, so repeating the
    // command adds no duplicates for them.
    RunSQL(addGroupsStatement(RightsFormCaption + QStringLiteral(" Menu")));
    // The inserts went past the dataset, which shows the new rows only after reopening.
    tDBG->CloseOpen();
}

// Writes one value to all nine rights of the current row in a single edit and post. Moving on to
// the next row lets repeated clicks work down the list.
void TFYetkiTDev::SetAllRights(bool Granted, const QString& EmptyListMessage)
{
    if (!tDBG->isActive() || tDBG->isEmpty()) RaiseError(EmptyListMessage);
    tDBG->edit();
    for (const char* right : RightColumns)
        tDBG->fieldByName(QLatin1String(right)).setValue(Granted);
    tDBG->post();
    tDBG->next();
}

void TFYetkiTDev::HepsiniVer1Click()
{
    SetAllRights(true, QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz..."));
}

void TFYetkiTDev::mYetkileriAl1Click()
{
    SetAllRights(false, QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz..."));
}
