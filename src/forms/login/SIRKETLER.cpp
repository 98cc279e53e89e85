/*
 * Maintains the company rows of the setup database and, under each one, the rows that say which
 * database and users it is open to. The constructor points both datasets at the setup connection
 * and hooks their events. From then on a scroll in the company list redraws the masked connection
 * string and reopens the detail rows for the current SIRKETID. New detail rows take that same id,
 * and their database name is checked against qDatabase before posting. The menu actions write
 * through the datasets, so they depend on the current row and its edit state.
 */
#include "forms/login/SIRKETLER.h"

#include "core/data/ConnectionStringEditor.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/helpers/CheckListChoice.h"
#include "core/login/Companies.h"
#include "core/messages/MessageDialogs.h"
#include "core/messages/Translate.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/stop/UserError.h"
#include "platform/ui/GuardedHandler.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Captions by column name. Columns are looked up with findField, so one that the table lacks is
// passed over. The captions hold Turkish letters as UTF-8 bytes and have to go through fromUtf8.
const struct
{
    const char* Name;
    const char* Label;
} CompanyColumns[] = {
    {"SIRKETADI", "Şirket Adı"},
    {"SIRKETCS", "Bağlantı Dizesi"},
    {"QNVVERSION", "QNV Versiyon"},
    {"MODUL", "Modül"},
};

// Leaves by exception, so a caller can use it as a guard: nothing after the call runs.
[[noreturn]] void refuse(const QString& Text)
{
    throw stop::UserError(Translate(Text, tkMessage));
}

} // namespace

TFSIRKETLER::TFSIRKETLER(QWidget* Owner) : TFStdDev(Owner)
{
    setObjectName(QStringLiteral("FSIRKETLER"));
    setWindowTitle(QStringLiteral("Şirket Tanımları"));
    if (FSDM) {
        tDBG->setConnection(FSDM->DBSetup);
        TDBD->setConnection(FSDM->DBSetup);
    }
    tDBG->eTableName = QStringLiteral("SIRKETLER");
    tDBG->eOrder = QStringLiteral("SIRKETADI");
    // Added with += so that handlers already on the list's events stay in place. Captions are set
    // after each opening because the fields are looked up in the opened dataset.
    tDBG->events.afterOpen += [this](db::Dataset& DataSet) {
        for (const auto& column : CompanyColumns)
            if (db::Field* field = DataSet.findField(QLatin1String(column.Name)))
                field->setDisplayLabel(QString::fromUtf8(column.Label));
        // The grids never show the stored connection string; the memo shows it masked.
        if (db::Field* field = DataSet.findField(QStringLiteral("SIRKETCS"))) field->setVisible(false);
        ShowConnectionString();
    };
    tDBG->events.afterScroll += [this](db::Dataset&) { tDBGAfterScroll(); };

    TDBD->eTableName = QStringLiteral("SIRKETLER_YETKI");
    // Matches no row, so the detail stays empty until the first scroll of the list puts a real
    // SIRKETID filter in its place.
    TDBD->eFilter = QStringLiteral("1=0");
    TDBD->events.onNewRecord = [this](db::Dataset& DataSet) { TDBDNewRecord(DataSet); };
    TDBD->events.beforePost = [this](db::Dataset& DataSet) { TDBDBeforePost(DataSet); };
    TDBD->events.afterOpen = [](db::Dataset& DataSet) {
        if (db::Field* field = DataSet.findField(QStringLiteral("DATABASE")))
            field->setDisplayLabel(QStringLiteral("Data Şirket"));
        if (db::Field* field = DataSet.findField(QStringLiteral("KULLANICILAR")))
            field->setDisplayLabel(QStringLiteral("Kullanıcılar"));
    };
    dsDBD->setDataset(TDBD.get());
    DBD->setDataSource(dsDBD);
    tDetay = TDBD.get();

    // Below the list: the record page may be left out by the form's settings.
    MSIRKETCS = new QPlainTextEdit(TSG);
    MSIRKETCS->setObjectName(QStringLiteral("MSIRKETCS"));
    MSIRKETCS->setReadOnly(true);
    MSIRKETCS->setMaximumHeight(60);
    // A widget without a layout returns null from layout(), and the addWidget below would then
    // fail.
    if (!TSG->layout()) new QVBoxLayout(TSG);
    TSG->layout()->addWidget(MSIRKETCS);

    BalantSzdizesiTanmla1 = mnuSTools->addAction(QStringLiteral("Bağlantı Sözdizesi Tanımla"));
    BalantSzdizesiTanmla1->setObjectName(QStringLiteral("BalantSzdizesiTanmla1"));
    SeiliirketiEkle1 = mnuSTools->addAction(QStringLiteral("Seçili Şirketi Ekle"));
    SeiliirketiEkle1->setObjectName(QStringLiteral("SeiliirketiEkle1"));
    RDBDKULLANICILAR = mnuSTools->addAction(QStringLiteral("Kullanıcılar"));
    RDBDKULLANICILAR->setObjectName(QStringLiteral("RDBDKULLANICILAR"));
    connect(BalantSzdizesiTanmla1, &QAction::triggered, this,
            ui::guarded([this] { BalantSzdizesiTanmla1Click(); }));
    connect(SeiliirketiEkle1, &QAction::triggered, this, ui::guarded([this] { SeiliirketiEkle1Click(); }));
    connect(RDBDKULLANICILAR, &QAction::triggered, this,
            ui::guarded([this] { RDBDKULLANICILARPropertiesButtonClick(); }));
}

void TFSIRKETLER::FormShow()
{
    TFStdDev::FormShow();
    if (qDatabase.isEmpty()) qDatabaseBeforeOpen();
}

void TFSIRKETLER::qDatabaseBeforeOpen()
{
    qDatabase = CompanyDatabaseNames();
}

// Gives an empty text while the list is closed, has no rows, or stands on a row whose SIRKETID is
// still null, such as one just appended. Callers take the empty text as "no company".
QString TFSIRKETLER::CurrentCompanyId() const
{
    if (!tDBG->isActive() || tDBG->isEmpty()) return QString();
    const db::Field& id = tDBG->fieldByName(QStringLiteral("SIRKETID"));
    return id.isNull() ? QString() : QString::number(id.asLargeInt());
}

void TFSIRKETLER::ShowConnectionString()
{
    // The open and scroll handlers are hooked before the memo is created, and the QPointer turns
    // null once the memo is destroyed.
    if (!MSIRKETCS) return;
    const bool row = tDBG->isActive() && !tDBG->isEmpty();
    MSIRKETCS->setPlainText(
        row ? MaskedConnectionString(tDBG->fieldByName(QStringLiteral("SIRKETCS")).asString()) : QString());
}

void TFSIRKETLER::tDBGAfterScroll()
{
    ShowConnectionString();
    const QString id = CurrentCompanyId();
    TDBD->close();
    // The leading 0 keeps the condition complete without a company: id 12 gives SIRKETID=012,
    // which compares as 12, and an empty id gives SIRKETID=00. The detail is closed first so that
    // the new filter is applied on opening.
    TDBD->eFilter = QStringLiteral("SIRKETID=0") + (id.isEmpty() ? QStringLiteral("0") : id);
    TDBD->open();
}

void TFSIRKETLER::TDBDNewRecord(db::Dataset& DataSet)
{
    const QString id = CurrentCompanyId();
    if (!id.isEmpty()) DataSet.fieldByName(QStringLiteral("SIRKETID")).setValue(id.toLongLong());
}

void TFSIRKETLER::TDBDBeforePost(db::Dataset& DataSet)
{
    // The list is loaded on demand in case a row is posted before FormShow has filled it. The
    // comparison is case-sensitive, so the name has to be spelled as in the list.
    if (qDatabase.isEmpty()) qDatabaseBeforeOpen();
    if (!qDatabase.contains(DataSet.fieldByName(QStringLiteral("DATABASE")).asString()))
        refuse(QStringLiteral("Data Şirket listeden seçilmelidir."));
}

void TFSIRKETLER::RDBDKULLANICILARPropertiesButtonClick()
{
    if (!TDBD->isActive() || TDBD->isEmpty()) return;
    const QStringList users = CompanyDatabaseUsers(TDBD->fieldByName(QStringLiteral("DATABASE")).asString());
    db::Field& listed = TDBD->fieldByName(QStringLiteral("KULLANICILAR"));
    QString chosen;
    ChooseCodesFromList(users, listed.asString(), chosen);
    // An unchanged choice returns here, so the row is not put into edit state for nothing.
    if (chosen == listed.asString()) return;
    // A row already being inserted or edited keeps its state. The new list is only set in the
    // field; posting is left to the user.
    if (TDBD->state() == db::DatasetState::Browse) TDBD->edit();
    listed.setValue(chosen);
}

void TFSIRKETLER::BalantSzdizesiTanmla1Click()
{
    if (CurrentCompanyId().isEmpty()) refuse(QStringLiteral("Önce Şirket Kaydı Oluşturunuz"));
    const QString connectionString = EditConnectionString();
    if (connectionString.isEmpty()) return;
    if (!Confirm(tDBG->fieldByName(QStringLiteral("SIRKETADI")).asString() +
                 QStringLiteral(" Adlı Şirketin Bağlantı Bilgisi Kaydedilsin mi ?")))
        return;
    // SIRKETCS is posted at once, together with other pending changes if the row was already being
    // edited.
    if (tDBG->state() == db::DatasetState::Browse) tDBG->edit();
    tDBG->fieldByName(QStringLiteral("SIRKETCS")).setValue(connectionString);
    tDBG->post();
    // The memo is not bound to the field. It is otherwise filled only on opening and scrolling, so
    // it has to be redrawn here.
    ShowConnectionString();
}

// Starts a company row from the main connection's current database and connection string. The row
// stays unposted, so the user can still change or cancel it.
void TFSIRKETLER::SeiliirketiEkle1Click()
{
    tDBG->append();
    tDBG->fieldByName(QStringLiteral("SIRKETADI")).setValue(FSDM->DB->defaultDatabase());
    tDBG->fieldByName(QStringLiteral("SIRKETCS")).setValue(FSDM->DB->connectionString());
}
