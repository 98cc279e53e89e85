#pragma once

#include "forms/list/StdDev.h"

#include <memory>

class QLabel;

// Opens the rights editor on FormCaption's rows and empties the rights cache
// when it closes, so the edited rights take effect (the hot-key slot).
void ShowRightsEditor(TFormML* Form, const QString& FormCaption, const QString& Filter);

// The rights editor: the USERD rows of one window (RightsFormCaption and its
// " Menu" rows), one per group or user code, with the nine rights.
class TFYetkiTDev : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFYetkiTDev(QWidget* Owner = nullptr);
    ~TFYetkiTDev() override;

    void FormShow() override;
    void tDBGNewRecord(db::Dataset& DataSet);
    // "Grupları Ekle": a row for every group without one, rights by its level.
    void GruplarEkle1Click();
    // "Kullanıcıya Tüm Yetkileri Ver" / "Kullanıcıdan Tüm Yetkileri Al": the
    // current row gets all rights (or none) and the next row is focused.
    void HepsiniVer1Click();
    void mYetkileriAl1Click();
    void DBGMouseUp() {}

    // The users and groups, the source of the group names (no password column).
    std::unique_ptr<TDDSet> tUSER;
    QLabel* HeaderPanel;
    QAction* GruplarEkle1;
    QAction* HepsiniVer1;
    QAction* mYetkileriAl1;

private:
    void CreateColumns();
    void CreateMenu();
    void SetAllRights(bool Granted, const QString& EmptyListMessage);
};
