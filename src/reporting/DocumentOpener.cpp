/*
 * Opens files through a replaceable function kept in one function-local static, created on first
 * use; while it is empty, the desktop opens them.
 */
#include "reporting/DocumentOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

TDocumentOpener& opener()
{
    static TDocumentOpener current;
    return current;
}

} // namespace

bool OpenWithDefaultProgram(const QString& FileName)
{
    if (opener()) return opener()(FileName);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FileName));
}

void SetDocumentOpener(TDocumentOpener Opener)
{
    opener() = std::move(Opener);
}
