#pragma once

#include <QString>

namespace db {
class Dataset;
}

// Saves a data set in the ADO XML persistence format (schema and rows), the
// form other programs of the suite read. Throws std::runtime_error when the
// file cannot be written.
void SaveDataSetAsAdoXml(const db::Dataset& DataSet, const QString& FileName);
