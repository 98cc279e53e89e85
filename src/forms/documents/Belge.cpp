/*
 * A window that lists one folder and lets the user add a file to it or delete the one last added.
 * HedefDizin decides the folder, which is worked out anew on each use. The file work is left to
 * the DocumentFiles functions, and the list is re-read afterwards.
 */
#include "forms/documents/Belge.h"

#include "core/messages/MessageDialogs.h"
#include "core/util/FileUtils.h"
#include "forms/documents/DocumentFiles.h"
#include "forms/documents/ShellListView.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFBelge::TFBelge(QWidget* Owner) : TFSimple(Owner)
{
    setObjectName(QStringLiteral("FBelge"));
    setWindowTitle(QStringLiteral("İlgili Dökümanlar"));
    resize(700, 440);
    auto* layout = new QHBoxLayout(Panel3);
    // Also creates rgtip through the reference, so this must run before rgtip is placed in the
    // side column and connected.
    SLV = AddDocumentsList(*layout, rgtip);
    auto* side = new QVBoxLayout;
    side->addWidget(rgtip);
    BBEkle = new QPushButton(QStringLiteral("Ekle"), Panel3);
    BBEkle->setObjectName(QStringLiteral("BBEkle"));
    BBSil = new QPushButton(QStringLiteral("Sil"), Panel3);
    BBSil->setObjectName(QStringLiteral("BBSil"));
    side->addWidget(BBEkle);
    side->addWidget(BBSil);
    side->addStretch();
    layout->addLayout(side);

    connect(BBEkle, &QPushButton::clicked, this, ui::guarded([this] { BBEkleClick(); }));
    connect(BBSil, &QPushButton::clicked, this, ui::guarded([this] { BBSilClick(); }));
    connect(rgtip, &ui::RadioGroup::itemIndexChanged, this, ui::guarded([this] { rgtipClick(); }));
}

QString TFBelge::Folder() const
{
    return NormalizePath(HedefDizin);
}

void TFBelge::FormShow()
{
    TFSimple::FormShow();
    // The folder is created before the list reads it, so a first visit shows an empty list of an
    // existing folder.
    EnsureDocumentsFolder(Folder());
    SLV->SetRoot(Folder());
}

void TFBelge::BBEkleClick()
{
    const std::optional<QString> chosen =
        ui::uiServices().chooseOpenFile(QString(), QString(), QStringLiteral("* (*.*)"));
    // A cancelled choice leaves both the folder and the remembered name as they were.
    if (!chosen || chosen->isEmpty()) return;
    FLastAdded = QFileInfo(*chosen).fileName();
    CopyIntoDocuments(*chosen, Folder());
    SLV->Refresh();
}

void TFBelge::BBSilClick()
{
    // Nothing was chosen in this window yet, so there is no name to delete.
    if (FLastAdded.isEmpty()) return;
    QString error;
    if (!DeleteDocument(QDir(Folder()).filePath(FLastAdded), Folder(), error))
        PresentMessage(TMessageRequest(TMessageDialogKind::Error, error));
    SLV->Refresh();
}

void TFBelge::rgtipClick()
{
    SLV->SetViewStyleIndex(rgtip->itemIndex());
}
