#pragma once

#include "forms/list/StdDev.h"

#include <memory>

class QPushButton;
namespace ui {
class RadioGroup;
}

// The form list: the per-form settings of FORMLAR in a list window, with the
// designed fields of the current form (FORMDETAY) as details.
class TFFormList : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFFormList(QWidget* Owner = nullptr);
    ~TFFormList() override;

    // Widens TABSQL of older SQL Server databases first (quietly).
    void FormCreate() override;
    // A new form row: class TFStdDev, the standard record limit, design on.
    void tDBGNewRecord(db::Dataset& DataSet);
    // Opens the designed fields.
    void Panel5Click();
    // Deletes every designed field of the current form, after a question, in
    // one unit of work: when one delete fails, none is made.
    void cxButton1Click();

    std::unique_ptr<TDDSet> tFormDetay;
    db::DataSource* dsFormDetay;
    QPushButton* Panel5;
    QPushButton* cxButton1;
    ui::RadioGroup* RGFormBuyuklugu;

private:
    void CreateRecordPage();
    void CreateDetailPage();
    void ShowFormSize();
    void StoreFormSize(int Index);
};
