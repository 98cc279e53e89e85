#pragma once

#include "forms/list/StdDev.h"

#include <QPointer>
#include <functional>
#include <memory>

class QMenu;
struct TTranslateService;

// Opens the language dictionary (non-modal, through the form router) for
// Form, which "Formdaki Kelimeleri Ekle" then works on. The setup database
// holds LANGDICT on both dialects, so it opens on SQLite too.
void ShowLangDictForm(TFormML* Form);
// The window the dictionary was opened from last (null once it is gone).
QPointer<QWidget>& LangDictCallingForm();

// The language dictionary: LANGDICT of the setup database in a list window,
// with the entries of a window or of the data module recorded for
// translation, translations exchanged with the maker's central server
// (tServer) and with files in ADO's XML format, the keys of old rows
// repaired, and missing translations asked of the machine-translation service.
class TFLangDict : public TFStdDev
{
    Q_OBJECT

public:
    explicit TFLangDict(QWidget* Owner = nullptr);
    ~TFLangDict() override;

    void FormdakiKelimeleriEkle1Click();
    void SunucudanBul1Click();
    void AnaFormdakiKelimeleriEkle1Click();
    void DataModldekiKelimeleriEkle1Click();
    void XMLOlarakSakla1Click();
    void XMLdenGncelle1Click();
    void FixDictonary1Click();
    void SeiliOlanlarGoogledanevir1Click();
    void Seillikelimelerisunucudagncelle1Click();

    // The machine translation of the selected rows through Service.
    void TranslateSelectedRows(const TTranslateService& Service);
    // The steps after a file was chosen.
    void SaveAsXmlFile(const QString& FileName);
    void UpdateFromXmlFile(const QString& FileName);

    // LANGDICT on the maker's central server.
    std::unique_ptr<TDDSet> tServer;

    QAction* FormdakiKelimeleriEkle1;
    QAction* SunucudanBul1;
    QMenu* Dier1;
    QAction* AnaFormdakiKelimeleriEkle1;
    QAction* DataModldekiKelimeleriEkle1;
    QAction* XMLOlarakSakla1;
    QAction* XMLdenGncelle1;
    QAction* FixDictonary1;
    QAction* SeiliOlanlarGoogledanevir1;
    QAction* Seillikelimelerisunucudagncelle1;

private:
    void CreateColumns();
    void CreateMenu();
    // Each selected row of the list (the focused one when none is), focused in turn.
    void ForEachSelectedRow(const std::function<void()>& Step);
    // tServer on the entries whose TR is the list row's, reopened.
    void OpenServerRowOf(const QString& WaitText);
    // Focus back here and reopen the list after words were recorded.
    void ShowRecordedWords();
};
