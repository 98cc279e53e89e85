// The standard list form's rights and tool commands.
#include "forms/list/StdDev.h"

#include "core/data/Config.h"
#include "core/data/ConfigInteger.h"
#include "core/data/ConnectionDatabaseName.h"
#include "core/data/DDSet.h"
#include "core/data/SQLHelpers.h"
#include "core/data/SQLLiterals.h"
#include "core/desktop/FormRouter.h"
#include "core/helpers/ExternalPrograms.h"
#include "core/messages/MessageDialogs.h"
#include "core/security/Passwords.h"
#include "core/security/Rights.h"
#include "core/settings/ConfigCache.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "forms/list/ListFormRights.h"
#include "forms/translation/LangDict.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"
#include "platform/ui/UiServices.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// The digit of a main-menu item: its position + 1 for the first nine, 9 after.
int menuDigit(int Position)
{
    return Position < 9 ? Position + 1 : 9;
}

} // namespace

// Digits 2 to 9 are the keys under which the rights of these actions are asked for. Digit 1 has no
// action and gives null, so a caller going outside 2 to 9 must check the result.
QAction* TFStdDev::ActionOfDigit(int Digit) const
{
    switch (Digit) {
    case 2:
        return AEkle;
    case 3:
        return AYenile;
    case 4:
        return ASil;
    case 5:
        return ASec;
    case 6:
        return ACogalt;
    case 7:
        return AYazdir;
    case 8:
        return AListele;
    case 9:
        return ADetay;
    default:
        return nullptr;
    }
}

// Starts by granting everything and then, when RightsActive is set, narrows each flag and action
// to what HasRight answers for UG and FC. With RightsActive off the flags are all true, and the
// actions, menu and grid keep their present state.
void TFStdDev::Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu)
{
    // The order has to match ActionOfDigit: index 0 belongs to digit 2 and index 7 to digit 9.
    bool* const rights[] = {&YetkiEkle,   &YetkiYenile, &YetkiSil,     &YetkiSec,
                            &YetkiCogalt, &YetkiYazdir, &YetkiListele, &YetkiDetay};
    for (bool* right : rights)
        *right = true;
    if (!RightsActive) return;
    for (int digit = 2; digit <= 9; ++digit) {
        QAction* action = ActionOfDigit(digit);
        // The flag is read back from the action on the next line, so the two agree afterwards.
        action->setEnabled(HasRight(UG, FC, QString::number(digit)));
        *rights[digit - 2] = action->isEnabled();
    }
    if (SMenu) {
        const QList<QAction*> items = SMenu->actions();
        // Main menu items have their own entries under FC with " MENU" added. The first item asks
        // for digit 1 and the ninth for 9; later items share the ninth's right, so position 12
        // also asks for 9.
        for (int i = 0; i < items.size(); ++i)
            items[i]->setEnabled(HasRight(UG, FC + QStringLiteral(" MENU"), QString::number(menuDigit(i))));
    }
    // With TSR set, the grid's editing settings are not touched here.
    if (!TSR) {
        DBG->setEditing(AYenile->isEnabled());
        DBG->setInserting(AEkle->isEnabled());
        dsDBG->setAutoEdit(AYenile->isEnabled());
    }
}

void TFStdDev::AYetkilerExecute()
{
    // The cached rights are dropped after the editor call, so that later checks do not answer from
    // values read before it.
    YetkiTanmlar1Click();
    ClearRightsCache();
}

// The password is asked before anything opens. One caption serves both as the editor's form
// caption and as the key of its filter, which keeps the two on the same form.
void TFStdDev::YetkiTanmlar1Click()
{
    if (!AskMainSystemPassword()) return;
    const QString caption = TranslationSourceCaption(this);
    OpenRightsEditor(this, caption, ListFormRightsFilter(caption));
}

// Covers the form's own rights and those of its main menu: "Stok" selects the FORM values "Stok"
// and "Stok Menu". The outer brackets keep the OR together if the filter is joined to another
// condition with AND.
QString ListFormRightsFilter(const QString& Caption)
{
    return QStringLiteral("(FORM=") + QuotedSQL(Caption) + QStringLiteral(" OR FORM=") +
           QuotedSQL(Caption + QStringLiteral(" Menu")) + QLatin1Char(')');
}

void OpenRightsEditor(TFormML* Form, const QString& FormCaption, const QString& Filter)
{
    // Set before OpenForm, so the caption is already in place while the editor is being opened.
    RightsFormCaption = FormCaption;
    OpenForm(QStringLiteral("TFYetkiTDev"), 0, Form, true, Filter);
}

// Ctrl+Alt+Y is the rights action's own shortcut here.
void TFStdDev::FormKeyUp(QKeyEvent* Event, int& Key)
{
    // Other modifiers are masked out, so Ctrl+Alt+Shift+Y is held back from the base handler as
    // well.
    const Qt::KeyboardModifiers modifiers = Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (modifiers == (Qt::ControlModifier | Qt::AltModifier) && Key == Qt::Key_Y) return;
    TFormML::FormKeyUp(Event, Key);
}

void TFStdDev::AFormTasAcExecute()
{
    if (!AskMainSystemPassword()) return;
    OpenForm(QStringLiteral("TFFormList"), 1, this, true,
             QStringLiteral("FORMADI=") + QuotedSQL(objectName().toUpper()));
}

void TFStdDev::btnFormCalismaParametreleriClick()
{
    if (!AskMainSystemPassword()) return;
    // LIKE with a trailing % takes every section that begins with the form's caption: "Stok" also
    // brings up "Stok Liste". PROGNAME limits this to the running program.
    OpenForm(QStringLiteral("TFConfig"), 0, this, true,
             QStringLiteral("PROGNAME=") + QuotedSQL(ProgramName) + QStringLiteral(" AND SECTIONSTR LIKE ") +
                 QuotedSQL(TranslationSourceCaption(this) + QLatin1Char('%')));
    // Settings read before the edit must not be served from the cache afterwards.
    ClearConfigCache();
}

void TFStdDev::btnFormBoyutlariniKaydetClick()
{
    if (!Confirm(QStringLiteral("Form Boyutları Değiştirilecektir; Emin misiniz ?"))) return;
    // Stored as 0 for normal, 1 for minimized and 2 for maximized. The width and height saved
    // below are those of the window in its present state, also when it is maximized.
    const int state = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    RunSQL(QStringLiteral("UPDATE FORMLAR SET WSTATE=") + QString::number(state) +
           QStringLiteral(", WIDTH = ") + QString::number(width()) + QStringLiteral(",HEIGHT = ") +
           QString::number(height()) + QStringLiteral(" WHERE FORMADI=") + QuotedSQL(objectName()));
}

void TFStdDev::LanguageDesign1Click()
{
    RunNotepad(
        FileInFolder(ProgramFolder(), QStringLiteral("Lng\\") + objectName() + QStringLiteral(".Lng")));
}

void TFStdDev::ADilTabloExecute()
{
    // LangDict is a callable that may be unset; the command then does nothing.
    if (const auto& open = FormHotKeyWindows().LangDict) open(this);
}

void TFStdDev::elefonRehberi1Click()
{
    ShowFormWithRight(QStringLiteral("TFRehber"), 0, this);
}

void TFStdDev::HesapMakinesi1Click()
{
    RunCalculator();
}

void TFStdDev::Manual1Click()
{
    OpenForm(QStringLiteral("TFManual"), 0, this, true);
}

// Collects the command text of the list and, where they exist, of the detail and record datasets,
// the latter two marked as open or closed. Database and form name follow even when tGrid is null.
QString TFStdDev::ShowSQLText() const
{
    const auto openState = [](const TDDSet& DataSet) {
        return DataSet.isActive() ? QStringLiteral("(Acık) ") : QStringLiteral("(Kapalı) ");
    };
    QString text = tGrid ? ListCommandText(*tGrid) : QString();
    if (tDetay) text += QStringLiteral("\nDetay : ") + openState(*tDetay) + ListCommandText(*tDetay);
    if (FtRec) text += QStringLiteral("\nRecord : ") + openState(*FtRec) + ListCommandText(*FtRec);
    const db::Connection* connection = tGrid ? tGrid->connection() : nullptr;
    text += QStringLiteral("\nDB: ") + ConnectionDatabaseName(connection);
    text += QStringLiteral("\nFormName ") + objectName();
    return text;
}

void TFStdDev::AShowSQLExecute()
{
    ui::uiServices().message(ui::MessageKind::Information, ShowSQLText());
}

void TFStdDev::bbislemPopup()
{
    // The minimum is read at each popup. With a minimum of 3, a user of level 2 sees the items
    // greyed and one of level 3 can use them.
    const int minimum =
        ReadConfigIntegerOr(QStringLiteral("Genel"), QStringLiteral("Yetki Seviyesi - Servisler"), 0, 0);
    // Items are recognised by their visible text, in any letter case; the others keep their state.
    for (QAction* item : bbislem->actions())
        if (item->text().contains(QLatin1String("Servis"), Qt::CaseInsensitive))
            item->setEnabled(UserLevel >= minimum);
}
