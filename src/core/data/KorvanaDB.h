#pragma once

#include "platform/db/Connection.h"

#include <functional>

// The suite's connection: carries the logged-in user that the suite's
// datasets stamp into rows and audit entries, and reports the ends of its
// transactions (the data module's main connection keeps the transaction log
// with them).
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

    // Transaction events: after a begin, and after a commit or rollback with
    // the error that ended it (null when it went through).
    std::function<void()> OnBeginTransComplete;
    std::function<void(const db::DbError*)> OnCommitTransComplete;
    std::function<void(const db::DbError*)> OnRollbackTransComplete;

    // Begin, commit and roll back with the events above; errors reach the caller.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // Begins a transaction unless one is already open.
    void StartTrans();

private:
    int FeUserID = 0;
};
