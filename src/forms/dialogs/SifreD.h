#pragma once

#include "forms/base/SIMPLE.h"

class QLineEdit;

// The password change of a user: code, old password and the new one twice,
// all upper case. While the data module forces a change (isSifreDegissin)
// the dialog cannot be cancelled. The new password is stored in the suite's
// stored form (StoredPasswordForm); no password is logged or shown.
class TFSifreD : public TFSimple
{
    Q_OBJECT

public:
    explicit TFSifreD(QWidget* Owner = nullptr);

    void FormShow() override;
    void FormKeyDown(QKeyEvent* Event, int& Key) override;
    void BtnPostClick() override;
    void BtnVazgecClick() override;

    QLineEdit* EUser;
    QLineEdit* EESifre;
    QLineEdit* EYSifre;
    QLineEdit* EYSifre2;

protected:
    // Closing the window is cancelling it.
    void reject() override;

private:
    QLineEdit* AddEdit(const QString& Name, const QString& Label, bool Password);
    // The stored password of a user code; nullopt when there is no such user.
    std::optional<QString> StoredPassword(const QString& UserCode) const;
    void StorePassword(const QString& UserCode, const QString& Password) const;
    void NoteMonthlyChange() const;
};
