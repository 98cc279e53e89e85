#pragma once

#include "platform/db/Connection.h"

// The suite's connection: carries the logged-in user that the suite's
// datasets stamp into rows and audit entries.
class TKorvanaDB : public db::Connection
{
public:
    using db::Connection::Connection;

    // "<user code> (<host name>)" as written into audit rows; empty: no audit rows.
    QString eUserCode;
    // "TR" or empty: messages are not translated.
    QString eUserLang;
    // Branch id stamped into SUBEID of branch-bound rows.
    QString eSUBEID;

    // Stamped into ADD_USERID and EDIT_USERID; 0 means no stamps.
    int eUserID() const { return FeUserID; }
    void SeteUserID(int Value) { FeUserID = Value; }

    // Begins a transaction unless one is already open.
    void StartTrans();

private:
    int FeUserID = 0;
};
