#pragma once

#include "platform/ui/DocumentOpener.h"

#include <QStringList>

// While it lives, files are recorded instead of opened with the desktop's program.
class RecordedDocumentOpener
{
public:
    RecordedDocumentOpener()
    {
        ui::setDocumentOpener([this](const QString& File) {
            opened << File;
            return true;
        });
    }
    ~RecordedDocumentOpener() { ui::setDocumentOpener({}); }
    RecordedDocumentOpener(const RecordedDocumentOpener&) = delete;
    RecordedDocumentOpener& operator=(const RecordedDocumentOpener&) = delete;

    QStringList opened;
};
