/*
 * Opens a file through the replacement opener if one is set, otherwise through the desktop.
 */
#include "platform/ui/DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace ui {

namespace {

DocumentOpener& currentOpener()
{
    static DocumentOpener current;
    return current;
}

} // namespace

bool openWithDefaultProgram(const QString& fileName)
{
    if (currentOpener()) return currentOpener()(fileName);
    // fromLocalFile keeps characters such as '#' part of the path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void setDocumentOpener(DocumentOpener opener)
{
    currentOpener() = std::move(opener);
}

} // namespace ui
