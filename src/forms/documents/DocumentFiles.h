#pragma once

#include <QString>

#include <functional>

class QFileDevice;

// Copying chosen files into a documents folder and deleting them there.

// Creates Folder when it is missing; an empty name (no folder was given)
// creates nothing.
void EnsureDocumentsFolder(const QString& Folder);

// Writes the document FileName (a plain name) into Folder: Write fills a new
// temporary file of the folder, which is then renamed into place, so an
// existing document is replaced, never opened. A name that is a link of the
// folder (wherever it leads) is refused; an existing document is replaced
// only after the question. The destination path when it was written, empty
// when the replacement was declined. A failure is a std::runtime_error
// naming the file; the folder then keeps what it had.
using TWriteDocument = std::function<bool(QFileDevice& File)>;
QString WriteDocument(const QString& Folder, const QString& FileName, const TWriteDocument& Write);

// Copies Source into Folder under its own name (WriteDocument). Nothing is
// copied when Source already is that file.
QString CopyIntoDocuments(const QString& Source, const QString& Folder);

// Deletes a file of Folder; a path outside Folder is never deleted. False
// with ErrorText when it could not be deleted.
bool DeleteDocument(const QString& Path, const QString& Folder, QString& ErrorText);

// Whether Path lies inside Folder (after resolving "..", links and letter case as the file system has them).
bool IsInsideFolder(const QString& Path, const QString& Folder);
