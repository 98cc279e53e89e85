/*
 * Keeps the topics of a manual, each with a text and a picture. The list's dataset carries only
 * the texts; the picture travels through separate statements keyed by KONUID. A change of row or
 * data makes ShowPicture read the picture again, and StorePicture writes it, either from the
 * clipboard image or as NULL on the Delete key. Both rely on CurrentTopic, which gives no id for a
 * row still being inserted, so such a row is posted first.
 */
#include "forms/manual/Manual.h"

#include "core/data/DDSet.h"
#include "core/data/SDM.h"
#include "core/schema/DMSetupTablo.h"
#include "forms/base/RecordPage.h"
#include "platform/db/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/sql/SqlDialect.h"
#include "platform/db/sql/TableDefinition.h"
#include "platform/ui/GuardedHandler.h"

#include <QBuffer>
#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The label's fixed size. The picture is not scaled to it, so the part of a larger one beyond 1400
// by 1000 is not shown.
constexpr QSize PictureBox(1400, 1000);

db::ColumnDefinition column(const char* Name, db::ColumnType Type, int Size = 0, bool Key = false)
{
    db::ColumnDefinition definition;
    definition.name = QLatin1String(Name);
    definition.type = Type;
    definition.size = Size;
    definition.key = Key;
    // A key column is never nullable, and the others always are, so a topic can be saved with its
    // text or picture still missing.
    definition.nullable = !Key;
    return definition;
}

} // namespace

const db::TableDefinition& TFManual::ManualTable()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const db::TableDefinition table{
        QStringLiteral("MANUAL"),
        {column("KONUID", db::ColumnType::AutoInc, 0, true), column("KONUNO", db::ColumnType::String, 15),
         column("KONU", db::ColumnType::String, 255), column("SAYFANO", db::ColumnType::Decimal),
         column("METIN", db::ColumnType::Memo), column("RESIM", db::ColumnType::Blob)}};
    return table;
}

TFManual::TFManual(QWidget* Owner) : TFStdAdo(Owner)
{
    setObjectName(QStringLiteral("FManual"));
    setWindowTitle(QStringLiteral("Manual"));
    tDBG->eTableName = QStringLiteral("MANUAL");
    // The picture is read and written on its own (the list holds texts only).
    tDBG->eColumns = QStringLiteral("KONUID,KONUNO,KONU,SAYFANO,METIN");
    tDBG->eOrder = QStringLiteral("KONUNO");
    // Only its click changes; the button keeps its other connections.
    disconnect(BitBtn22, &QPushButton::clicked, nullptr, nullptr);
    BitBtn22->setText(QStringLiteral("Hafızadan Al"));
    // SatirSil here puts the clipboard's image into the current topic. The old click connections
    // are removed first, or they would run as well.
    connect(BitBtn22, &QPushButton::clicked, this, ui::guarded([this] { SatirSil(); }));
    CreateTopicPages();
    // Connected after CreateTopicPages, because ShowPicture uses DBImage1 without checking it.
    connect(dsDBG, &db::DataSource::dataChanged, this, ui::guarded([this] { ShowPicture(); }));
    connect(dsDBG, &db::DataSource::activeChanged, this, ui::guarded([this] { ShowPicture(); }));
}

void TFManual::CreateTopicPages()
{
    auto* topic = new QWidget(Panel3);
    topic->setObjectName(QStringLiteral("PKonu"));
    auto* fields = new QFormLayout(topic);
    AddRecordField(fields, dsDBG, QStringLiteral("KONUNO"), QStringLiteral("Index"));
    AddRecordField(fields, dsDBG, QStringLiteral("KONU"), QStringLiteral("Konu"));
    AddRecordField(fields, dsDBG, QStringLiteral("SAYFANO"), QStringLiteral("Sayfa"));

    auto* pages = new QTabWidget(Panel3);
    pages->setObjectName(QStringLiteral("PCKonu"));
    grid::EditorSettings memo;
    memo.kind = grid::EditorKind::Memo;
    auto* text = new QWidget(pages);
    auto* textLayout = new QFormLayout(text);
    AddRecordField(textLayout, dsDBG, QStringLiteral("METIN"), QString(), memo);
    pages->addTab(text, QStringLiteral("Metin"));

    ScrollBox1 = new QScrollArea(pages);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    DBImage1 = new QLabel;
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setFixedSize(PictureBox);
    DBImage1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A QLabel takes no focus by default and would get no key events; with this policy a click or
    // Tab lets the Delete key reach it.
    DBImage1->setFocusPolicy(Qt::StrongFocus);
    DBImage1->installEventFilter(this);
    // The scroll area takes ownership of the label, which is why the label was created without a
    // parent.
    ScrollBox1->setWidget(DBImage1);
    pages->addTab(ScrollBox1, QStringLiteral("Resim"));

    // The cast is unchecked: Panel3 must already have a QVBoxLayout when this runs.
    auto* layout = static_cast<QVBoxLayout*>(Panel3->layout());
    layout->insertWidget(0, topic);
    layout->insertWidget(1, pages, 1);
}

void TFManual::FormCreate()
{
    // Comes before the base FormCreate, so that the table exists by the time the base class works
    // with the list.
    if (FSDM) CreateTableIfMissing(ManualTable(), FSDM->DB);
    TFStdAdo::FormCreate();
}

// The dataset holds texts only, so the picture's bytes are read and written
// with their own statements on the current topic's row.
QVariant TFManual::CurrentTopic() const
{
    // During an insert KONUID has not been assigned yet, as the database numbers it on posting.
    // The null result tells callers that there is no stored row to read or update.
    if (!tDBG->isActive() || tDBG->isEmpty() || tDBG->state() == db::DatasetState::Insert) return {};
    return tDBG->fieldByName(QStringLiteral("KONUID")).value();
}

void TFManual::ShowPicture()
{
    const QVariant topic = CurrentTopic();
    // Stays null without a topic, a stored picture or readable image data, and setting it then
    // clears the previous topic's picture.
    QPixmap pixmap;
    if (!topic.isNull()) {
        db::Connection& connection = *tDBG->connection();
        // Read as hexadecimal text: query results carry texts, not bytes.
        const QString hex = connection.dialect().kind() == db::SqlDialect::Kind::SqlServer
                                ? QStringLiteral("CONVERT(VARCHAR(MAX), CONVERT(VARBINARY(MAX), RESIM), 2)")
                                : QStringLiteral("HEX(RESIM)");
        const db::ResultSet picture = connection.query(
            QStringLiteral("SELECT ") + hex + QStringLiteral(" FROM MANUAL WHERE KONUID = ?"), {topic});
        // The bytes 42 4D arrive as the text "424D" and are turned back by fromHex. Style 2 in the
        // SQL Server form leaves out the 0x prefix, so both dialects give plain digits.
        if (picture.rows.size() > 0)
            pixmap.loadFromData(QByteArray::fromHex(picture.rows[0][0].toString().toLatin1()));
    }
    DBImage1->setPixmap(pixmap);
}

void TFManual::StorePicture(const QVariant& Bitmap)
{
    // Posting gives a new topic its KONUID, without which the UPDATE below has no row to address.
    if (tDBG->state() == db::DatasetState::Insert) tDBG->post();
    const QVariant topic = CurrentTopic();
    if (topic.isNull()) return;
    tDBG->connection()->execute(QStringLiteral("UPDATE MANUAL SET RESIM = ? WHERE KONUID = ?"),
                                {Bitmap, topic});
    // The UPDATE bypasses the dataset, so nothing here can be relied on to signal a change, and
    // the picture is read back explicitly.
    ShowPicture();
}

void TFManual::SatirSil()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull() || !tDBG->isActive() || tDBG->isEmpty()) return;
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    // The buffer writes straight into bitmap, which therefore holds the complete file once save
    // returns. The format is recognised from the bytes when the picture is loaded again.
    image.save(&buffer, "BMP");
    StorePicture(bitmap);
}

void TFManual::DBImage1KeyUp(QKeyEvent*, int& Key)
{
    if (Key == Qt::Key_Delete && tDBG->isActive() && !tDBG->isEmpty())
        StorePicture(QVariant(QMetaType(QMetaType::QByteArray)));
}

// The key release is handled but not consumed; the base filter still sees it and decides the
// result. The key code is passed as a local copy, so changing it in the handler has no effect on
// the event.
bool TFManual::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == DBImage1 && Event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(Event);
        int code = key->key();
        DBImage1KeyUp(key, code);
    }
    return TFStdAdo::eventFilter(Watched, Event);
}
