#pragma once

#include <QString>

namespace net {

// True for the spellings the resolver reads as this computer and nothing
// else: "localhost" (any case), a 127.0.0.0/8 address as four plain decimal
// octets ("127.0.0.1", no leading zeros), "::1" (bare or in brackets). Any
// other spelling (octal, hexadecimal, shortened, dotless, IPv4-mapped,
// trailing dot) counts as another computer.
bool isLoopbackHost(const QString& host);

// The host of address as a URL client reads it: after the user info, without
// the port; the address itself when it has no "//" authority.
QString urlHost(const QString& address);

// Whether address goes out as plain http: an http:// address, or one with no
// scheme (the client then guesses http). Empty addresses are not.
bool isPlainHttp(const QString& address);

// Whether address is plain http to a host other than this computer: the
// address a key or a password must not travel to. An authority that cannot
// be read one way only (two "@", stray characters, a port that is not a
// number) counts as another computer.
bool isPlainHttpOffThisComputer(const QString& address);

} // namespace net
