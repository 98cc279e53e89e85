/*
 * Extends the login with a company list that decides where the user is checked. FormShow fills it
 * from SIRKETLER in the setup database, and leaving the user code shows or hides it for that user.
 * Entering the list refilters it by the typed code. Leaving it, or pressing OK, runs
 * SelectChosenCompany, which must come before the inherited check so that this works on the chosen
 * company's connection and web login setting.
 */
#include "forms/login/Login2.h"

#include "core/data/ConfigFlag.h"
#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/login/Companies.h"
#include "core/login/UserLogin.h"
#include "core/messages/SystemLanguage.h"
#include "core/messages/Translate.h"
#include "core/schema/DatabaseCreation.h"
#include "core/settings/IniValues.h"
#include "core/state/ProgramGlobals.h"
#include "platform/db/dataset/Field.h"
#include "platform/stop/UserError.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <stdexcept>

TFLogin2::TFLogin2(QWidget* Owner) : TFLogin(Owner)
{
    setObjectName(QStringLiteral("FLogin2"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    resize(350, 238);
    DBLSIRKET = new QComboBox(Body);
    DBLSIRKET->setObjectName(QStringLiteral("DBLSIRKET"));
    lblSIRKET = new QLabel(Body);
    lblSIRKET->setObjectName(QStringLiteral("lblSIRKET"));
    // Relies on TFLogin's constructor giving Body a QFormLayout; with another layout there this
    // unchecked cast would be invalid.
    static_cast<QFormLayout*>(Body->layout())->addRow(lblSIRKET, DBLSIRKET);
    lblSIRKET->setBuddy(DBLSIRKET);
    // Hidden until EUserKoduExit knows whether this user may choose.
    ShowCompanyList(false);
    DBLSIRKET->installEventFilter(this);
    // The company login keeps the language list without its change handler.
    disconnect(DBLLang, &QComboBox::currentIndexChanged, this, nullptr);

    tSIRKETLER = std::make_unique<TDDSet>(QStringLiteral("tSIRKETLER"));
    tSIRKETLER->setConnection(FSDM->DBSetup);
    tSIRKETLER->eTableName = QStringLiteral("SIRKETLER");
    // A NULL QNVVERSION counts as 1, so rows with NULL or 1 pass and a row with 2 does not.
    // Opening the list replaces this filter.
    tSIRKETLER->eFilter = QStringLiteral("ISNULL(QNVVERSION,1)=1");
    tSIRKETLER->eOrder = QStringLiteral("SIRKETADI");
}

// Defined here, where DDSet.h is included, because unique_ptr needs the complete TDDSet to delete
// it.
TFLogin2::~TFLogin2() = default;

bool TFLogin2::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == DBLSIRKET) {
        if (Event->type() == QEvent::FocusIn && !DBLSIRKET->view()->isVisible()) {
            // Refilled before it drops down, so the popup shows the companies for the code now
            // typed.
            DBLSIRKETPropertiesInitPopup();
            DBLSIRKET->showPopup(); // drops down as soon as it is entered
        }
        // Opening the popup also takes the focus from the box; the visibility test keeps that from
        // counting as leaving it.
        if (Event->type() == QEvent::FocusOut && !DBLSIRKET->view()->isVisible()) DBLSIRKETExit();
    }
    return TFLogin::eventFilter(Watched, Event);
}

void TFLogin2::SetCaptions()
{
    TFLogin::SetCaptions();
    lblSIRKET->setText(IsTurkishSystem() ? QStringLiteral("Şirket") : QStringLiteral("Product"));
}

void TFLogin2::ShowCompanyList(bool Show)
{
    lblSIRKET->setVisible(Show);
    DBLSIRKET->setVisible(Show);
}

// The company list stays on SQLite too: the embedded setup database has SIRKETLER.
void TFLogin2::OpenCompanies()
{
    tSIRKETLER->close();
    tSIRKETLER->open();
    FillCompanyList();
}

void TFLogin2::FillCompanyList()
{
    // The choice is kept by id across the refill. If the new filter drops that company, findData
    // gives -1 and no company is chosen.
    const QString chosen = ChosenCompanyId();
    const QSignalBlocker quiet(DBLSIRKET);
    DBLSIRKET->clear();
    for (tSIRKETLER->first(); !tSIRKETLER->eof(); tSIRKETLER->next())
        DBLSIRKET->addItem(tSIRKETLER->fieldByName(QStringLiteral("SIRKETADI")).asString(),
                           tSIRKETLER->fieldByName(QStringLiteral("SIRKETID")).asString());
    DBLSIRKET->setCurrentIndex(DBLSIRKET->findData(chosen));
}

void TFLogin2::FormShow()
{
    try {
        if (ModuleId == 1) lblSIRKET->setText(QStringLiteral("Otel"));
        try {
            UpgradeCompanyTables();
            OpenCompanies();
        } catch (const std::exception&) {
            // A failure may mean the table does not exist, so it is created and the steps are
            // repeated once. A second failure goes to the outer handler.
            CreateCompanyTable();
            UpgradeCompanyTables();
            OpenCompanies();
        }
    } catch (const std::exception&) {
        // the company list stays empty; the user is checked in the current database
    }
    // Runs whether or not the companies could be read, so the login itself still opens.
    TFLogin::FormShow();
}

QString TFLogin2::ChosenCompanyId() const
{
    return DBLSIRKET->currentIndex() >= 0 ? DBLSIRKET->currentData().toString() : QString();
}

void TFLogin2::EUserKoduExit()
{
    TFLogin::EUserKoduExit();
    const QString sql =
        QStringLiteral("SELECT ISNULL(COKLUCALISMA,1) SIRKETSEC FROM [USER] WHERE ((YGRUBU IS NULL) OR "
                       "(YGRUBU=0)) AND KODU=") +
        QuotedSQL(EUserKodu->text());
    // A row here settles the matter: COKLUCALISMA 1 or NULL shows the list, 0 hides it. The value
    // is read from FSDM->qRapor, so no other query on it may come between.
    if (SQLHasRows(sql)) {
        ShowCompanyList(FSDM->qRapor->value(0).toInt() == 1);
        return;
    }
    // Reached only when the query has no row; either the computer's flag or the ini entry is
    // enough to show the list.
    if (ReadComputerConfigFlag(QStringLiteral("LOGIN"), QStringLiteral("LOGINDE SIRKET SECIMI AKTIF"),
                               false) ||
        ReadDatabaseIni(QStringLiteral("Database"), QStringLiteral("Sirket Secim Listesi Aktif"),
                        QStringLiteral("0")) == QLatin1String("1"))
        ShowCompanyList(true);
}

void TFLogin2::DBLSIRKETPropertiesInitPopup()
{
    tSIRKETLER->close();
    // Set while the dataset is closed; OpenCompanies then reads the rows with the new filter.
    tSIRKETLER->eFilter = CompanyListFilter(EUserKodu->text());
    OpenCompanies();
}

void TFLogin2::DBLSIRKETExit()
{
    SelectChosenCompany();
}

void TFLogin2::SelectChosenCompany()
{
    // The order counts: the connection first, then the web login setting read through it, then the
    // typing mode that depends on that setting. Without a choice the company id is empty.
    SelectCompanyConnection(ChosenCompanyId(), EUserKodu->text(), -1);
    // The web login is the chosen company's setting.
    ReadWebLoginActive();
    UserKoduSifreCharCaseAyarla();
}

void TFLogin2::BtnOkClick()
{
    const QString company = ChosenCompanyId();
    // Without a chosen company there is nothing to check, and the login goes on. A refusal throws
    // before the connection is selected here.
    if (!company.isEmpty() && !IsCompanyOpenTo(company, EUserKodu->text()))
        throw stop::UserError(Translate(QStringLiteral("Bu Şirkete Giriş Yetkiniz Yok !"), tkMessage));
    // OK may come by its shortcut while the company list still has the focus.
    SelectChosenCompany();
    TFLogin::BtnOkClick();
}
