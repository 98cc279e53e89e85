#pragma once

#include <QComboBox>
#include <QIcon>
#include <QList>

namespace ui {

// A drop-down list of items, each with a description (the text shown), a
// value and the index of its picture in the box's image list.
class ImageComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ImageComboBox(QWidget* parent = nullptr);

    void setImages(const QList<QIcon>& images);
    // ImageIndex -1: no picture.
    void addImageItem(const QString& description, const QVariant& value, int imageIndex = -1);

    QStringList descriptions() const;
    void setDescription(int index, const QString& description);
    QVariant itemValue(int index) const { return itemData(index, Qt::UserRole); }
    int imageIndex(int index) const;

    // The value of the selected item (invalid when none is selected);
    // setting it selects the first item with that value, or none.
    QVariant value() const;
    void setValue(const QVariant& value);

private:
    void applyImage(int index);

    QList<QIcon> m_images;
};

} // namespace ui
