#pragma once

#include "reporting/DocumentOpener.h"

#include <QStringList>

// While it lives, files are recorded instead of opened with the desktop's program.
class RecordedDocumentOpener
{
public:
    RecordedDocumentOpener()
    {
        SetDocumentOpener([this](const QString& File) {
            opened << File;
            return true;
        });
    }
    ~RecordedDocumentOpener() { SetDocumentOpener({}); }
    RecordedDocumentOpener(const RecordedDocumentOpener&) = delete;
    RecordedDocumentOpener& operator=(const RecordedDocumentOpener&) = delete;

    QStringList opened;
};
