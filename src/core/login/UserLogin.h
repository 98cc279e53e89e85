#pragma once

#include "core/state/ProgramGlobals.h"

#include <QString>
#include <stdexcept>

// The user login's checks against table USER and the identity a successful
// login sets (the login windows call them; they show nothing but the
// questions and messages named here).

// WebLoginActive, LoginDone, LastUserCode: rows of core/state/ProgramGlobals.def.

// The edit a refusal points at.
enum class TLoginField
{
    None,
    UserCode,
    Password
};

// A refused login. An empty text is a silent refusal; ClearEdits asks the
// window to empty both edits.
class TLoginRefused : public std::runtime_error
{
public:
    TLoginRefused(const QString& Text, TLoginField Field, bool ClearEdits = false);
    QString text() const { return QString::fromUtf8(what()); }
    TLoginField field() const { return m_field; }
    bool clearEdits() const { return m_clearEdits; }

private:
    TLoginField m_field;
    bool m_clearEdits;
};

struct TLoginEntry
{
    QString UserCode;
    QString Password;
    QString Language; // the language list's value
};

void ReadWebLoginActive();

// The columns of USER the login needs, and the one-time COKLUCALISMA fill.
void PrepareUserTable();
// The one-time upgrades of the login's show step (USERID, QNV, module flags,
// ESIFRESI) and the password scrambling of old rows.
void UpgradeUserTableOnShow();
// The identity is cleared: level 0, no user, no group, no name, no branch
// state, no cached rights.
void ClearLoginIdentity();

// The language of a login from the list's value: "tr" for none, "TURKISH" and
// "TR"; otherwise its first two characters.
QString LoginLanguageCode(const QString& ListValue);

// The web-service gate of a login (with WebLoginActive): a known user is
// accepted by the service's answer; an unknown user accepted by the service
// is added to USER. A failing insert gives false.
bool WebLoginCheck(const QString& UserCode, const QString& Password);

// On an empty USER table: asks the supervisor's password twice, then adds
// the group "GENEL" and the user "S" with it in one transaction. False when
// the operator cancelled (nothing added); a refused password raises
// TLoginRefused. Password becomes the new password.
bool CreateFirstUsers(QString& Password);

// The checks of the login's OK step in their order; a refusal raises
// TLoginRefused (the module gate its own error) and leaves the identity
// empty. On success the identity, language, branch state and access row are
// set and LoginDone is true.
void CheckLogin(TLoginEntry& Entry);
