// The list form's date bar: the period list, the day buttons, the two date
// boxes and their presets.
#include "forms/list/StdDev.h"

#include "forms/list/StdDevDates.h"
#include "platform/ui/GuardedHandler.h"

#include <QAction>
#include <QActionGroup>
#include <QDateEdit>
#include <QMenu>
#include <QToolBar>

// Builds the menu first and the toolbar items after it, in display order. PStdT must already
// exist, because the items are added to it.
void TFStdDev::CreateDateBar()
{
    mnuDateSetter = new QMenu(QStringLiteral("Tarih"), this);
    mnuDateSetter->setObjectName(QStringLiteral("mnuDateSetter"));
    mnuDatePeriods = new QActionGroup(mnuDateSetter);
    mnuDatePeriods->setObjectName(QStringLiteral("mnuDatePeriods"));
    const QStringList periods = DatePeriodNames();
    for (int i = 0; i < periods.size(); ++i) {
        QAction* item = mnuDateSetter->addAction(periods.at(i));
        item->setObjectName(QStringLiteral("mnuDatePeriods%1").arg(i));
        mnuDatePeriods->addAction(item);
        // The index is captured by value and is the only link between an item and its range, so
        // DatePeriodNames and the cases of DatePeriodRange must keep the same order.
        connect(item, &QAction::triggered, this, ui::guarded([this, i] { mnuDatePeriodsClick(i); }));
    }
    mnuDateSetter->addSeparator();
    QAction* sameSecond = mnuDateSetter->addAction(QStringLiteral("Son Tarihi İlk Tarihe Eşitle"));
    sameSecond->setObjectName(QStringLiteral("mnuTarihEsitle"));
    connect(sameSecond, &QAction::triggered, this, ui::guarded([this] { mnuTarihEsitleClick(); }));
    QAction* sameFirst = mnuDateSetter->addAction(QStringLiteral("İlk Tarihi Son Tarihe Eşitle"));
    sameFirst->setObjectName(QStringLiteral("mnuilktarihesitle"));
    connect(sameFirst, &QAction::triggered, this, ui::guarded([this] { mnuilktarihesitleClick(); }));
    QAction* setter = PStdT->addAction(mnuDateSetter->title());
    // mnuDatePeriodsClick finds the item again by this name, so both places must change together.
    setter->setObjectName(QStringLiteral("mnuDateSetterItem"));
    setter->setMenu(mnuDateSetter);

    const auto button = [this](const char* Name, const QString& Caption, const QString& Hint,
                               void (TFStdDev::*Handler)()) {
        QAction* item = PStdT->addAction(Caption);
        item->setObjectName(QLatin1String(Name));
        item->setToolTip(Hint);
        connect(item, &QAction::triggered, this, ui::guarded([this, Handler] { (this->*Handler)(); }));
        return item;
    };
    BBBuay = button("BBBuay", QStringLiteral("Bu Ay"), QStringLiteral("Bu Ay"), &TFStdDev::BBBuayClick);
    bbOncekGun =
        button("bbOncekGun", QStringLiteral("<"), QStringLiteral("Önceki Gün"), &TFStdDev::bbOncekGunClick);
    bbSonrakiGun = button("bbSonrakiGun", QStringLiteral(">"), QStringLiteral("Sonraki Gün"),
                          &TFStdDev::bbSonrakiGunClick);
}

void TFStdDev::SetTarihAralik()
{
    // A box without a "tag" property reads as 0, which gives today for both dates.
    const DateRange range = DatePresetRange(SDTP1->property("tag").toInt(), QDate::currentDate());
    SDTP1->setDate(range.first);
    SDTP2->setDate(range.second);
}

void TFStdDev::ApplyDateRange(const QDate& First, const QDate& Second)
{
    // SDTP1's signals stay silent while the pair is half set; otherwise its change handlers could
    // see the new first date beside the old second one. SDTP2 still signals.
    const QSignalBlocker blockFirst(SDTP1);
    SDTP1->setDate(First);
    SDTP2->setDate(Second);
}

void TFStdDev::mnuDatePeriodsClick(int Index)
{
    const QList<QAction*> items = mnuDatePeriods->actions();
    // An index outside the list leaves the dates, the captions and the list untouched.
    if (Index < 0 || Index >= items.size()) return;
    const DateRange range = DatePeriodRange(Index, QDate::currentDate());
    ApplyDateRange(range.first, range.second);
    // The toolbar item only copied the menu's title when it was created, so both texts are set
    // here.
    mnuDateSetter->setTitle(items.at(Index)->text());
    if (QAction* setter = PStdT->findChild<QAction*>(QStringLiteral("mnuDateSetterItem")))
        setter->setText(items.at(Index)->text());
    AFilitreExecute();
}

void TFStdDev::BBBuayClick()
{
    // Index 2 is "Bu Ay" in DatePeriodNames, so the button also changes the menu caption.
    mnuDatePeriodsClick(2);
}

// Both dates a day back, then the list.
void TFStdDev::bbOncekGunClick()
{
    // Both ends move by one day, so the span keeps its length: 1 to 31 March becomes the last day
    // of February to 30 March.
    ApplyDateRange(SDTP1->date().addDays(-1), SDTP2->date().addDays(-1));
    AFilitreExecute();
}

// Both dates a day forward, then the list.
void TFStdDev::bbSonrakiGunClick()
{
    ApplyDateRange(SDTP1->date().addDays(1), SDTP2->date().addDays(1));
    AFilitreExecute();
}

void TFStdDev::SDTP1Change()
{
    // Keeps the range from being reversed: with 10 May first and 5 May second, the second becomes
    // 10 May. A second date that is equal or later stays.
    if (SDTP1->date() > SDTP2->date()) SDTP2->setDate(SDTP1->date());
}

void TFStdDev::mnuTarihEsitleClick()
{
    // Only the box changes here; this method does not refilter the list itself.
    SDTP2->setDate(SDTP1->date());
}

void TFStdDev::mnuilktarihesitleClick()
{
    // The first date is taken from the second without SDTP1 announcing a change.
    const QSignalBlocker block(SDTP1);
    SDTP1->setDate(SDTP2->date());
}
