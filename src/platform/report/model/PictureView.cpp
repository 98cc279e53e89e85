/*
 * Loads a picture's bytes and decodes them on request; the decoded image is not cached.
 */
#include "platform/report/model/PictureView.h"

#include "platform/report/ReportError.h"

#include <QFile>

namespace report {

void PictureView::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Picture file cannot be read: %1").arg(path));
    QByteArray bytes = file.readAll();
    // Checked before storing, so a failed load keeps the previous picture.
    if (QImage::fromData(bytes).isNull())
        throw ReportError(QStringLiteral("File is not a picture: %1").arg(path));
    m_data = bytes;
}

QImage PictureView::image() const
{
    // Own bytes win even if they do not decode; the file is not tried then.
    if (!m_data.isEmpty()) return QImage::fromData(m_data);
    if (!m_fileName.isEmpty()) return QImage(m_fileName);
    return {};
}

QSizeF PictureView::imageSize() const
{
    QImage img = image();
    if (img.isNull()) return {};
    return QSizeF(img.width(), img.height());
}

} // namespace report
