#pragma once

#include "platform/net/FtpEntry.h"

#include <QList>
#include <QStringList>

namespace net {

// Parses the lines of a folder listing: MLSD facts ("type=file;size=1; name"),
// the Unix LIST form ("-rw-r--r-- 1 u g 12 Mar  5 14:07 name") and the
// Windows form ("03-05-24  02:07PM  <DIR>  name"). Lines of none of these
// forms ("total 4") are left out. now gives the year of Unix dates without one.
QList<FtpEntry> parseFtpListing(const QStringList& lines, bool mlsd, const QDateTime& now);

} // namespace net
