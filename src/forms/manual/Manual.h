#pragma once

#include "forms/ado/StdADO.h"

class QLabel;
class QScrollArea;
namespace db {
struct TableDefinition;
}

// The manual: a book of numbered topics (table MANUAL) with a text and a
// picture, in an older-style list window. The record page's line-delete
// button pastes the clipboard's picture in its place; Delete on the picture
// clears it.
class TFManual : public TFStdAdo
{
    Q_OBJECT

public:
    explicit TFManual(QWidget* Owner = nullptr);

    // MANUAL is created from its definition when missing.
    void FormCreate() override;
    // "Hafızadan Al": the clipboard's picture into RESIM of the current topic,
    // stored at once as BMP (the form the suite's other programs read; a new
    // topic is saved first); nothing without a picture.
    void SatirSil();
    // Delete released on the picture clears RESIM.
    void DBImage1KeyUp(QKeyEvent* Event, int& Key);

    static const db::TableDefinition& ManualTable();

    QLabel* DBImage1;
    QScrollArea* ScrollBox1;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateTopicPages();
    // KONUID of the current saved topic; null without one.
    QVariant CurrentTopic() const;
    void ShowPicture();
    void StorePicture(const QVariant& Bitmap);
};
