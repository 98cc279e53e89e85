#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

// The connection-string editor: provider, server, login, password and
// database (or database file). The password is never shown.
class TConnectionStringEditor : public QDialog
{
    Q_OBJECT
public:
    TConnectionStringEditor(const QString& ConnectionString, QWidget* Parent = nullptr);

    // The edited connection string.
    QString ConnectionString() const;

private:
    void ProviderChanged();

    QString m_original;
    QComboBox* cbProvider;
    QLineEdit* eServer;
    QLineEdit* eLogin;
    QLineEdit* ePassword;
    QLineEdit* eDatabase;
};

// Opens the editor on the main connection's string; the edited string, or
// the unchanged one when cancelled.
QString EditConnectionString();
