#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class Dataset;
}

// Rows of a file in ADO's XML persistence format: the rowset schema
// (s:AttributeType with its dt:type) and one z:row element per row, values
// as attributes. A missing attribute is a null value.
struct TAdoXmlRowset
{
    QStringList Columns;
    QList<QVariantMap> Rows; // column name -> value typed by the schema
};

// The largest file ReadAdoXmlRowset takes.
constexpr qint64 MaxAdoXmlFileBytes = 64LL * 1024 * 1024;

// Reads the file; a file in ADO's binary (ADTG) form, a larger file than
// MaxAdoXmlFileBytes, one with a document type declaration (the format has
// none), an unreadable file or broken XML is a std::runtime_error that says so.
TAdoXmlRowset ReadAdoXmlRowset(const QString& FileName);

// Appends and posts one record of DataSet per row; columns without a field of
// that name are left out. A value the field refuses stops with an error that
// names the row; rows added before stay.
void AppendAdoXmlRows(const TAdoXmlRowset& Rowset, db::Dataset& DataSet);
