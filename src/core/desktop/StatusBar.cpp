/*
 * Composes the login line from program-wide state, writes it to the status panel and then changes
 * the main picture to match. One name, of the database or the server, serves both the line and the
 * picture's file name. The state is read at the moment of the call, so the line stays as it was
 * until UpdateStatusBar runs again.
 */
#include "core/desktop/StatusBar.h"

#include "core/data/ConnectionDatabaseName.h"
#include "core/data/ConnectionSettings.h"
#include "core/data/SDM.h"
#include "core/data/SQLLiterals.h"
#include "core/helpers/ProgramDate.h"
#include "core/state/ProgramGlobals.h"
#include "core/util/FileUtils.h"
#include "core/windows/StatusText.h"
#include "platform/text/DelphiFormat.h"
#include "platform/text/FormatSettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>

#include <QLabel>
#include <QWidget>

namespace {

QString branchPart()
{
    // An empty branch code reads as all branches; the list of codes, when there is one, follows
    // either form.
    QString part = UserBranchCode.isEmpty()
                       ? QStringLiteral(" All Branches ")
                       : QStringLiteral(" Branch : ") + UserBranchCode + QLatin1Char(' ');
    if (!UserBranchCodes.isEmpty()) part += QStringLiteral(" Branches : ") + UserBranchCodes;
    return part;
}

QWidget* mainImage()
{
    // The first match wins, whether the top-level window itself or one of its children carries the
    // name.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("MainImage")) return window;
        if (auto* image = window->findChild<QWidget*>(QStringLiteral("MainImage"))) return image;
    }
    return nullptr;
}

} // namespace

void UpdateStatusBar()
{
    const text::FormatSettings& settings = text::FormatSettings::turkish();
    const QString date =
        text::formatDateTime(settings.shortDateFormat, QDateTime(ProgramDate(), QTime()), settings);
    const QString user = (FSDM ? FSDM->User : QString()) + QStringLiteral(" (") + QString::number(UserLevel) +
                         QStringLiteral(") Logged In ");
    QString line;
    QString pictureName;
    // A selected database name comes before the connection mode, so the program version appears
    // only in SQL Server mode without such a name.
    if (!SelectedDatabaseName.isEmpty()) {
        pictureName = SelectedDatabaseName;
        line = date + QStringLiteral(" : ") + user + SelectedDatabaseName + branchPart() + MainCurrencyCode +
               QLatin1Char(' ') + LanguageCode;
    } else if (SQLServerMode) {
        pictureName = FSDM ? ConnectionDatabaseName(FSDM->DB) : QString();
        line = date + QStringLiteral(" : ") + user + pictureName + branchPart() + QLatin1Char(' ') +
               MainCurrencyCode + QLatin1Char(' ') + LanguageCode.toUpper() + QStringLiteral(" Ver : ") +
               ProgramVersion;
    } else {
        pictureName = ServerNameOfMainConnection();
        line = date + QStringLiteral(" : ") + user + pictureName + QLatin1Char(' ') + MainCurrencyCode +
               QLatin1Char(' ') + LanguageCode;
    }
    SetStatusText(line, 1);

    const QString picture = FileInFolder(ProgramFolder(), pictureName + QStringLiteral(".jpg"));
    // If the component is no QLabel or the file does not exist, the present picture stays.
    if (auto* image = qobject_cast<QLabel*>(mainImage()); image && QFileInfo::exists(picture))
        image->setPixmap(QPixmap(picture));
}
