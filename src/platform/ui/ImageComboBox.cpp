/*
 * Keeps the icons of a combo box in step with a separate picture list. An item stores just a
 * picture index under its own role, and applyImage looks the icon up in m_images when the list is
 * replaced or an item is added, so items and images may arrive in either order.
 */
#include "platform/ui/ImageComboBox.h"

namespace ui {

namespace {

constexpr int ImageIndexRole = Qt::UserRole + 1;

} // namespace

ImageComboBox::ImageComboBox(QWidget* parent) : QComboBox(parent) {}

void ImageComboBox::setImages(const QList<QIcon>& images)
{
    m_images = images;
    for (int i = 0; i < count(); ++i)
        applyImage(i);
}

void ImageComboBox::addImageItem(const QString& description, const QVariant& value, int imageIndex)
{
    addItem(description, value);
    setItemData(count() - 1, imageIndex, ImageIndexRole);
    applyImage(count() - 1);
}

QStringList ImageComboBox::descriptions() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << itemText(i);
    return texts;
}

void ImageComboBox::setDescription(int index, const QString& description)
{
    setItemText(index, description);
}

int ImageComboBox::imageIndex(int index) const
{
    const QVariant image = itemData(index, ImageIndexRole);
    return image.isValid() ? image.toInt() : -1;
}

QVariant ImageComboBox::value() const
{
    return currentIndex() < 0 ? QVariant() : itemValue(currentIndex());
}

void ImageComboBox::setValue(const QVariant& value)
{
    // findData gives -1 when no item matches, and index -1 clears the selection.
    setCurrentIndex(findData(value, Qt::UserRole));
}

void ImageComboBox::applyImage(int index)
{
    const int image = imageIndex(index);
    // With three images, index 2 shows the last one, while 3 or -1 sets an empty icon, which also
    // clears an earlier picture.
    setItemIcon(index, image >= 0 && image < m_images.size() ? m_images.at(image) : QIcon());
}

} // namespace ui
