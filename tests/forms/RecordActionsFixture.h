/*
 * Opens a list window over a five-row table T so that tests can run record actions and look at the
 * rows, the messages and the audit log afterwards. SetUp creates LOG and T, sets the user code on
 * the shared connection and registers the form class; open() then reaches the form through the
 * router. The user code lives on the connection, so TearDown clears it again.
 */
#pragma once

#include "RouterFixture.h"

#include "core/data/DDSet.h"
#include "core/desktop/FormRouter.h"
#include "forms/base/FormFactory.h"
#include "forms/list/StdDev.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/view/GridTableView.h"

// A list of table T (TID, ADI, TARIH, TUTAR) with a list grid "DBG" and a
// record page; audit rows are on (user "S"), LOG exists.
class TFTList : public TFStdDev
{
public:
    explicit TFTList(QWidget* owner = nullptr) : TFStdDev(owner)
    {
        setObjectName(QStringLiteral("FTList"));
        setWindowTitle(QStringLiteral("Test Listesi"));
        tDBG->eTableName = QStringLiteral("T");
        tDBG->eOrder = QStringLiteral("TID");
        view = findChild<grid::GridTableView*>(QStringLiteral("DBG"));
        // A grid named DBG that already exists after the base constructor is reused; a second one
        // would make lookups by that name ambiguous.
        if (!view) {
            view = new grid::GridTableView(TSG);
            view->setObjectName(QStringLiteral("DBG"));
            view->setDataSource(new db::DataSource(tDBG.get(), this));
            view->setMultiSelect(true);
        }
        for (int i = 0; i < 5; ++i)
            (new QWidget(Panel3))->setObjectName(QStringLiteral("edit%1").arg(i));
    }
    grid::GridTableView* view;
};

class RecordActionsFixture : public RouterFixture
{
protected:
    void SetUp() override
    {
        RouterFixture::SetUp();
        CreateTableIfMissing(*FindFrameworkTable(TFrameworkTableSet::Std, QStringLiteral("LOG")), FSDM->DB);
        FSDM->DB->execute("CREATE TABLE T (TID INT PRIMARY KEY, ADI NVARCHAR(20), TARIH DATETIME, "
                          "TUTAR FLOAT)");
        // Values follow from the key: row 3 is "Ad3", 2024-03-13T10:30:00 and 4.5.
        for (int i = 1; i <= 5; ++i)
            FSDM->DB->execute(
                "INSERT INTO T VALUES (?, ?, ?, ?)",
                {i, QStringLiteral("Ad%1").arg(i), QStringLiteral("2024-03-1%1T10:30:00").arg(i), i * 1.5});
        FSDM->DB->eUserCode = QStringLiteral("S");
        RegisterWindowClass<TFTList>(QStringLiteral("TFTList"));
    }
    void TearDown() override
    {
        FSDM->DB->eUserCode.clear();
        RouterFixture::TearDown();
    }

    TFTList* open(int mode = 0, const QString& filter = {})
    {
        QWidget* form = nullptr;
        OpenForm("TFTList", form, mode, nullptr, false, filter);
        return static_cast<TFTList*>(form);
    }
    // Reads the first cell of the first row, so the query must return at least one row, as a COUNT
    // does.
    int count(const QString& sql) { return FSDM->DB->query(sql).rows[0][0].toInt(); }
    QStringList messages() const { return uiDouble.messageTexts(); }
};
