#pragma once

#include "forms/base/FormMLU.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// What the field chooser works on: the legacy report designer's table and
// its SQL line (the designer registers itself as the target).
class TAlanSecTarget
{
public:
    virtual ~TAlanSecTarget() = default;
    // The table chosen in the designer.
    virtual QString ChosenTable() const = 0;
    // The field names of the table, in order.
    virtual QStringList TableFields(const QString& Table) = 0;
    // Replaces line 1 of the designer's text.
    virtual void SetSqlLine(const QString& Sql) = 0;
};

// The field chooser: fields of a table from "Alan Seçenekleri" to
// "Seçilenler", ordered, and a SELECT of them for the designer.
class TFAlanSec : public TFormML
{
    Q_OBJECT

public:
    explicit TFAlanSec(QWidget* Owner = nullptr, TAlanSecTarget* Target = nullptr);

    void FormShow() override;
    virtual void OKBtnClick();
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void IncAllBtnClick();
    void ExcAllBtnClick();
    void UpBtnClick();
    void DownBtnClick();
    void SrcListDblClick();
    void DstListDblClick();

    // Moves the selected items of List to the end of Items (in list order).
    void MoveSelected(QListWidget* List, QListWidget* Items);
    void SetButtons();
    int GetFirstSelection(QListWidget* List) const;
    // Focuses List and selects Index, clamped to the list.
    void SetItem(QListWidget* List, int Index);

    // The SELECT the chosen fields make ("*" with Hepsi).
    QString SelectText(const QString& Table) const;

    QListWidget* SrcList;
    QListWidget* DstList;
    QPushButton* IncludeBtn;
    QPushButton* IncAllBtn;
    QPushButton* ExcludeBtn;
    QPushButton* ExAllBtn;
    QPushButton* UpBtn;
    QPushButton* DownBtn;
    QLabel* lblSiralama;
    QComboBox* cbSiralama;
    QCheckBox* Hepsi;
    QPushButton* OkBtn;
    QPushButton* BtnVazgec;

protected:
    TAlanSecTarget* FTarget;

private:
    void MoveAll(QListWidget* From, QListWidget* To);
    void MoveChosen(int Step);
};

// The column chooser of the older list form: the field chooser's lists,
// filled and read by the caller (its own show and OK do nothing).
class TFKolonD : public TFAlanSec
{
    Q_OBJECT

public:
    explicit TFKolonD(QWidget* Owner = nullptr);

    void FormShow() override;
    void OKBtnClick() override;
};
