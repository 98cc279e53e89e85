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
// none), an unreadable file, broken XML or a value that does not read as its
// column's data type (naming the row and the column) is a std::runtime_error
// that says so.
TAdoXmlRowset ReadAdoXmlRowset(const QString& FileName);

// The error of a value that does not read as its column's or field's kind:
// a std::runtime_error naming the row (from 1), the column and the text.
[[noreturn]] void RefuseAdoXmlValue(qsizetype Row, const QString& Column, const QString& Text);

// Appends and posts one record of DataSet per row; columns without a field of
// that name are left out. A value that does not take its field's kind refuses
// the whole load, naming the row and the field, before any row is added; a row
// the dataset refuses on post stops with an error that names the row, and
// rows added before stay.
void AppendAdoXmlRows(const TAdoXmlRowset& Rowset, db::Dataset& DataSet);
