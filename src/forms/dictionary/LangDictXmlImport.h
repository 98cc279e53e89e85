#pragma once

#include <QString>
#include <functional>

struct TAdoXmlRowset;
namespace db {
class Connection;
}

// Takes the rows of a dictionary file into LANGDICT in one transaction. Each
// row edits the first entry with its TR and APPNAME, compared as the columns
// do (case-insensitive Turkish, trailing blanks ignored; an entry or a row
// without APPNAME matches nothing), or is inserted; only
// its non-empty values of LANGDICT's columns other than ID are written, each
// cut to its column. Progress gets the row count and the number of the row
// being taken. Rows taken before an error stay; the error is raised.
void ImportLangDictRows(const TAdoXmlRowset& Rowset, db::Connection& Connection,
                        const std::function<void(int Count, int Current)>& Progress = {});
