#pragma once

#include "forms/base/FormMLU.h"

#include <memory>

class QLineEdit;
class QPushButton;
namespace db {
class Dataset;
}

// The old-lira converter, on a scratch row of DOVIZISL (KODU "XXX", dated
// 1 January 1999) that lives while the window is open: the old-lira edit ETL
// is KUR1, the new-lira edit EYTL is KUR2.
class TFYTLCevir : public TFormML
{
    Q_OBJECT

public:
    explicit TFYTLCevir(QWidget* Owner = nullptr);
    ~TFYTLCevir() override;

    void FormShow() override;
    void FormClose(TCloseAction& Action) override;
    void FormKeyDown(QKeyEvent* Event, int& Key) override;
    // Converts from the focused edit into the other one.
    void BtnCevirClick();

    // The largest old-lira amount converted (15 digits): every whole number up
    // to it, and its new-lira amount in kuruş, is exact in the fields' type.
    static constexpr double MaxOldLira = 999999999999999.0;
    // Whether an old-lira amount lies within MaxOldLira either way.
    static bool IsConvertible(double OldLira);

    // Old lira to new lira: whole kuruş, a remainder above 4999 old lira
    // rounding up. Whole-number arithmetic in 64 bits; both take amounts that
    // are convertible.
    static double NewLiraOf(double OldLira);
    static double OldLiraOf(double NewLira);

    std::unique_ptr<db::Dataset> q;
    QLineEdit* ETL;
    QLineEdit* EYTL;
    QPushButton* BtnCevir;
    QPushButton* BtnKapat;

private:
    void ShowRow();
    void RemoveScratchRows();
};
