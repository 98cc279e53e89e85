/*
 * Shows a connection string as separate fields in a dialog and puts a new one together from them.
 * The constructor parses the given string into the widgets; ConnectionString() builds its result
 * afresh from those widgets, so keys without a field here are dropped. The provider is recognized
 * by the data of the combo box item, not by its caption. EditConnectionString only returns the
 * text and leaves the main connection as it is.
 */
#include "core/data/ConnectionStringEditor.h"

#include "core/data/Connections.h"
#include "core/messages/Translate.h"
#include "core/windows/FormClasses.h"
#include "platform/db/ConnectionString.h"
#include "platform/ui/GuardedHandler.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

const QString SqlServerProvider = QStringLiteral("SQLOLEDB");
// The embedded database is SQLite, yet its connection strings carry the Jet provider name. Both
// constants serve as item data and as the Provider value written out.
const QString EmbeddedProvider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");

} // namespace

TConnectionStringEditor::TConnectionStringEditor(const QString& ConnectionString, QWidget* Parent)
    : QDialog(Parent), m_original(ConnectionString)
{
    setObjectName(QStringLiteral("ConnectionStringEditor"));
    setWindowTitle(Translate(QStringLiteral("Veri Baglantisi")));
    const db::ConnectionString parsed = db::ConnectionString::parse(ConnectionString);

    cbProvider = new QComboBox(this);
    cbProvider->setObjectName(QStringLiteral("cbProvider"));
    cbProvider->addItem(QStringLiteral("Microsoft SQL Server"), SqlServerProvider);
    cbProvider->addItem(QStringLiteral("Gömülü veritabanı (SQLite)"), EmbeddedProvider);
    // The indexes follow the order of the two addItem calls above. Whatever is not a Jet string,
    // an empty one included, selects SQL Server.
    cbProvider->setCurrentIndex(parsed.isJet() ? 1 : 0);
    auto edit = [this](const char* name, const QString& value) {
        auto* e = new QLineEdit(value, this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    // One field serves both providers: Data Source is the server name for SQL Server and the file
    // path for the embedded database.
    eServer = edit("eServer", parsed.value(QStringLiteral("Data Source")));
    eLogin = edit("eLogin", parsed.value(QStringLiteral("User ID")));
    ePassword = edit("ePassword", parsed.value(QStringLiteral("Password")));
    ePassword->setEchoMode(QLineEdit::Password);
    eDatabase = edit("eDatabase", parsed.value(QStringLiteral("Initial Catalog")));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, ui::guarded(this, &QDialog::accept));
    connect(buttons, &QDialogButtonBox::rejected, this, ui::guarded(this, &QDialog::reject));
    connect(cbProvider, &QComboBox::currentIndexChanged, this,
            ui::guarded(this, &TConnectionStringEditor::ProviderChanged));

    auto* form = new QFormLayout(this);
    form->addRow(Translate(QStringLiteral("Sağlayıcı")), cbProvider);
    form->addRow(Translate(QStringLiteral("Sunucu / Dosya")), eServer);
    form->addRow(Translate(QStringLiteral("Kullanıcı")), eLogin);
    form->addRow(Translate(QStringLiteral("Şifre")), ePassword);
    form->addRow(Translate(QStringLiteral("Veritabanı")), eDatabase);
    form->addRow(buttons);
    // The index was set before the signal was connected, so the fields' first enabled state has to
    // be set by this call.
    ProviderChanged();
}

// Disabled fields keep their text, so switching to the embedded provider and back loses nothing
// that was typed.
void TConnectionStringEditor::ProviderChanged()
{
    const bool sqlServer = cbProvider->currentData().toString() == SqlServerProvider;
    for (QLineEdit* e : {eLogin, ePassword, eDatabase})
        e->setEnabled(sqlServer);
}

QString TConnectionStringEditor::ConnectionString() const
{
    db::ConnectionString cs;
    const QString provider = cbProvider->currentData().toString();
    cs.setValue(QStringLiteral("Provider"), provider);
    // Login, password and database are left out here even if their disabled fields still hold
    // text.
    if (provider == EmbeddedProvider) {
        cs.setValue(QStringLiteral("Data Source"), eServer->text());
        cs.setValue(QStringLiteral("Persist Security Info"), QStringLiteral("False"));
        return cs.toString();
    }
    cs.setValue(QStringLiteral("User ID"), eLogin->text());
    // An empty password leaves the key out and sets Persist Security Info to False, the same
    // pairing as in the strings built from Database.Ini.
    if (!ePassword->text().isEmpty()) cs.setValue(QStringLiteral("Password"), ePassword->text());
    cs.setValue(QStringLiteral("Persist Security Info"),
                ePassword->text().isEmpty() ? QStringLiteral("False") : QStringLiteral("True"));
    cs.setValue(QStringLiteral("Initial Catalog"), eDatabase->text());
    cs.setValue(QStringLiteral("Data Source"), eServer->text());
    return cs.toString();
}

// Without a data module the editor starts from an empty string, and cancelling then returns that
// empty string.
QString EditConnectionString()
{
    const TKorvanaDB* main = MainConnection();
    const QString current = main ? main->connectionString() : QString();
    TConnectionStringEditor editor(current, ApplicationMainForm());
    return editor.exec() == QDialog::Accepted ? editor.ConnectionString() : current;
}
