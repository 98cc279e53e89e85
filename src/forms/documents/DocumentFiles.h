#pragma once

#include <QString>

// Copying chosen files into a documents folder and deleting them there.

// Copies Source into Folder under its own name through a temporary file that
// is renamed into place. Nothing is copied when Source already is that
// file, nor when a document of the same name exists and the replacement is
// declined. The destination path when it was copied, else empty. A failed
// copy is a std::runtime_error naming the file; the folder then keeps what
// it had.
QString CopyIntoDocuments(const QString& Source, const QString& Folder);

// Deletes a file of Folder; a path outside Folder is never deleted. False
// with ErrorText when it could not be deleted.
bool DeleteDocument(const QString& Path, const QString& Folder, QString& ErrorText);

// Whether Path lies inside Folder (after resolving "..", links and letter case as the file system has them).
bool IsInsideFolder(const QString& Path, const QString& Folder);
