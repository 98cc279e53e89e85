#pragma once

#include "platform/db/Connection.h"

// The suite's connection component.
// TODO: TKorvanaDB (the logged-in user's code, language, branch id and user id
// that the suite's datasets stamp into rows)
class TKorvanaDB : public db::Connection
{
public:
    using db::Connection::Connection;
};
