/*
 * Converts between old lira (KUR1) and new lira (KUR2), using a scratch row in the DOVIZISL table
 * as the store behind the two edits. FormShow removes old scratch rows and starts a new one, each
 * conversion fills and posts it, and FormClose deletes it again. The direction follows the focus:
 * from EYTL if it is there, otherwise from ETL.
 */
#include "forms/dialogs/YTLCevir.h"

#include "core/data/Connections.h"
#include "core/data/SQLHelpers.h"
#include "forms/base/RaiseError.h"
#include "forms/components/ComponentWalk.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/text/NumberText.h"
#include "platform/ui/GuardedHandler.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Reserved for this window: any DOVIZISL row with this code is deleted at show and close.
// RemoveScratchRows spells the code out in its statement, so the two must stay equal.
const QString ScratchCode = QStringLiteral("XXX");
constexpr qint64 OldLiraPerNewLira = 1000000;
constexpr qint64 OldLiraPerKurus = 10000;

QLineEdit* amountEdit(const QString& name, const char* field, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setProperty(DataFieldProperty, QString::fromLatin1(field));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// An amount as typed: Turkish digits ("12.345.678", "2,5") or plain ones.
double amountOf(const QLineEdit* edit)
{
    // Text that is not a number, an empty edit included, counts as 0.
    return text::numberFromText(edit->text()).value_or(0);
}

QString amountText(double value, int decimals)
{
    QLocale turkish(QLocale::Turkish);
    // Shown without thousands dots: 2500000 stays "2500000", and 2.5 with two decimals becomes
    // "2,50".
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    return turkish.toString(value, 'f', decimals);
}

} // namespace

TFYTLCevir::TFYTLCevir(QWidget* Owner) : TFormML(Owner)
{
    setObjectName(QStringLiteral("FYTLCevir"));
    setWindowTitle(QStringLiteral("TL-YTL Dönüsüm"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    ETL = amountEdit(QStringLiteral("ETL"), "KUR1", this);
    EYTL = amountEdit(QStringLiteral("EYTL"), "KUR2", this);
    form->addRow(QStringLiteral("TL"), ETL);
    form->addRow(QStringLiteral("YTL"), EYTL);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    BtnCevir = new QPushButton(QStringLiteral("Çevir"), this);
    BtnCevir->setObjectName(QStringLiteral("BtnCevir"));
    BtnCevir->setAutoDefault(false);
    // A click keeps the focus in the edit the conversion starts from.
    BtnCevir->setFocusPolicy(Qt::NoFocus);
    BtnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    BtnKapat->setAutoDefault(false);
    buttons->addWidget(BtnCevir);
    buttons->addWidget(BtnKapat);
    layout->addLayout(buttons);
    SetCancelButton(BtnKapat);

    q = std::make_unique<db::Dataset>(QStringLiteral("q"));
    connect(BtnCevir, &QPushButton::clicked, this, ui::guarded([this] { BtnCevirClick(); }));
    connect(BtnKapat, &QPushButton::clicked, this, ui::guarded([this] { SetModalResult(mrCancel); }));
}

// Defined here, where db::Dataset is a complete type, as deleting the owned dataset requires.
TFYTLCevir::~TFYTLCevir() = default;

// Guards the integer conversions below, which have no defined result for NaN, infinity or values
// beyond 64 bits. BtnCevirClick must therefore ask it first.
bool TFYTLCevir::IsConvertible(double OldLira)
{
    return std::isfinite(OldLira) && std::fabs(OldLira) <= MaxOldLira;
}

// Rounds to whole kuruş in integers. 12345678 leaves a remainder of 5678 and 1234 kuruş; 5678 is
// above 4999, so it becomes 1235, or 12.35. A remainder of exactly 5000 also rounds up. A negative
// amount has a negative remainder and is cut toward zero.
double TFYTLCevir::NewLiraOf(double OldLira)
{
    const auto whole = qint64(std::trunc(OldLira));
    const qint64 remainder = whole % OldLiraPerKurus;
    qint64 kurus = (whole - remainder) / OldLiraPerKurus;
    if (remainder > 4999) ++kurus;
    return double(kurus) / 100.0;
}

// 12.35 gives 12350000, so converting 12345678 there and back does not restore it.
double TFYTLCevir::OldLiraOf(double NewLira)
{
    // Old lira had no smaller unit: the product is a whole number.
    return double(std::llround(NewLira * double(OldLiraPerNewLira)));
}

// The inherited show (and so translation) does not run.
void TFYTLCevir::FormShow()
{
    RemoveScratchRows();
    q->setConnection(MainConnection());
    // The condition is never true: the query brings the table's columns but no rows, ready for the
    // insert.
    q->setSql(QStringLiteral("SELECT  * FROM [DOVIZISL] WHERE -1=1 "));
    q->open();
    q->insert();
    q->fieldByName(QStringLiteral("KODU")).setAsString(ScratchCode);
    q->fieldByName(QStringLiteral("TARIH")).setAsDateTime(QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
    ShowRow();
    ETL->setFocus();
}

void TFYTLCevir::BtnCevirClick()
{
    db::Field& oldLira = q->fieldByName(QStringLiteral("KUR1"));
    db::Field& newLira = q->fieldByName(QStringLiteral("KUR2"));
    const bool fromNewLira = focusWidget() == EYTL;
    const double typed = amountOf(fromNewLira ? EYTL : ETL);
    // The limit is in old lira, so a new lira amount is scaled first. The check comes before any
    // field is set, and a refused amount leaves the row as it was.
    if (!IsConvertible(fromNewLira ? typed * double(OldLiraPerNewLira) : typed))
        RaiseError(QStringLiteral("Bu tutar çevrilemez: en çok 999.999.999.999.999 TL (999.999.999,99 YTL) "
                                  "çevrilebilir."));
    if (fromNewLira) {
        newLira.setAsFloat(typed);
        oldLira.setAsFloat(OldLiraOf(typed));
    } else {
        oldLira.setAsFloat(typed);
        newLira.setAsFloat(NewLiraOf(typed));
    }
    // Posting writes the row; edit() reopens it at once so that the next conversion can set the
    // fields again.
    q->post();
    q->edit();
    // Rewrites both edits from the row, so the typed amount also appears in the standard format.
    ShowRow();
    (fromNewLira ? EYTL : ETL)->selectAll();
}

void TFYTLCevir::ShowRow()
{
    ETL->setText(amountText(q->fieldByName(QStringLiteral("KUR1")).asFloat(), 0));
    EYTL->setText(amountText(q->fieldByName(QStringLiteral("KUR2")).asFloat(), 2));
}

void TFYTLCevir::FormKeyDown(QKeyEvent* Event, int& Key)
{
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && (focusWidget() == ETL || focusWidget() == EYTL)) {
        Key = 0;
        BtnCevirClick();
        return;
    }
    TFormML::FormKeyDown(Event, Key);
}

// The inherited close step does not run: the caller frees the window.
void TFYTLCevir::FormClose(TCloseAction&)
{
    // The dataset lets go of the scratch row before the row is deleted.
    q->close();
    RemoveScratchRows();
}

void TFYTLCevir::RemoveScratchRows()
{
    RunSQL(QStringLiteral("DELETE FROM DOVIZISL WHERE KODU = 'XXX'"));
}
