#pragma once

#include "platform/report/model/ReportObject.h"

#include <QByteArray>
#include <QImage>

namespace report {

// A picture: its own image bytes (PNG, JPEG, ...) or, without them, an image
// file read when the report is prepared.
class PictureView : public ReportObject
{
    Q_OBJECT
    Q_PROPERTY(QByteArray pictureData READ pictureData WRITE setPictureData)
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool keepAspectRatio READ keepAspectRatio WRITE setKeepAspectRatio)

public:
    using ReportObject::ReportObject;

    QString tagName() const override { return QStringLiteral("Picture"); }

    QByteArray pictureData() const { return m_data; }
    void setPictureData(const QByteArray& data) { m_data = data; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& path) { m_fileName = path; }
    // The object takes the size of its image (at 96 dpi).
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    bool keepAspectRatio() const { return m_keepAspectRatio; }
    void setKeepAspectRatio(bool on) { m_keepAspectRatio = on; }

    // Reads an image file into the object's own data; throws ReportError
    // when the file is missing or is no image.
    void loadFromFile(const QString& path);
    // The image (own data first, else the file); null when there is none.
    QImage image() const;
    // Size of the image in report pixels; empty without an image.
    QSizeF imageSize() const;

private:
    QByteArray m_data;
    QString m_fileName;
    bool m_autoSize = false;
    bool m_keepAspectRatio = true;
};

} // namespace report
