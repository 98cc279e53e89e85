// The older list form's generated record card: a label and an editor bound
// to the list's current record for each field.
#include "forms/ado/StdADO.h"

#include "core/data/DDSet.h"
#include "core/messages/Translate.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/grid/editors/FieldEditor.h"
#include "platform/stop/SilentAbort.h"
#include "platform/ui/UiServices.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>

namespace {

// Lays out label and editor pairs from the fields of tDBG, left to right and wrapping into rows.
// RFOlustur builds the card, takes the editor settings from cardEditorSettings and hands the
// finished widget to SCB. The editors share dsDBG, so they follow the list's record; a lookup
// editor also gets a source for its own list. SortLookupList orders that list through a hook, and
// CardLabelClick renames a label on screen.
const char* const CardLabelField = "CardLabelField";
constexpr int CardLabelWidth = 110; // wider where its caption needs it
constexpr int CardLabelGap = 2;     // between a label and its editor
constexpr int CardPairStep = 260;   // from an editor to the next label
constexpr int CardRowEnd = 500;     // a label past it starts the next row

// The editor of a field: a lookup combo over the lookup's list, a check box
// for Booleans, else the field's own editor.
grid::EditorSettings cardEditorSettings(const db::Field& Field, QObject* Owner)
{
    grid::EditorSettings settings;
    // Tested before the kind, so a Boolean lookup field gets the combo and not a check box.
    if (const db::LookupDefinition* lookup = Field.isLookup() ? Field.lookup() : nullptr) {
        settings.kind = grid::EditorKind::LookupCombo;
        settings.keyFieldNames = lookup->lookupKeyFields.join(QLatin1Char(';'));
        settings.listFieldNames = lookup->resultField;
        settings.listSource = new db::DataSource(lookup->dataset, Owner);
    } else if (Field.kind() == db::FieldKind::Boolean) {
        settings.kind = grid::EditorKind::CheckBox;
        settings.checkedValue = true;
        settings.uncheckedValue = false;
    }
    return settings;
}

} // namespace

void TFStdAdo::RFOlustur()
{
    if (PanelHoldsOwnControls({QStringLiteral("LOrnek"), QStringLiteral("EnabledEditOrnek"),
                               QStringLiteral("DisabledEditOrnek")}))
        return;
    if (tDBG->fieldCount() <= 4) {
        RemovePage(TSR);
        return;
    }
    SCB->show();
    auto* card = new QWidget(SCB); // measured in the form's fonts
    card->setObjectName(QStringLiteral("SCBCard"));
    // The first row starts further left as fields are added: 10 fields give int(275 / 2) = 137, 20
    // give 75, and from 30 on the minimum of 15 holds. Later rows start at 15.
    int left = qMax(15, int((400 - 12.5 * tDBG->fieldCount()) / 2));
    int top = 10;
    int width = 800;
    for (int i = 0; i < tDBG->fieldCount(); ++i) {
        const db::Field& field = tDBG->field(i);
        if (field.tag() == 99) continue;
        if (field.tag() == 98) {
            // Both cases put the new row 35 below the last one: after a wrap top has already moved
            // by 25 and needs 10 more, while a row still in use needs the full 35.
            top += left <= 100 ? 10 : 35;
            left = 15;
        }
        auto* label = new QLabel(field.displayLabel() + QLatin1Char(' '), card);
        label->setObjectName(QStringLiteral("L") + field.name());
        label->setProperty(CardLabelField, field.name());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
        // Polishing applies the bold style first, so that sizeHint measures the font that is
        // drawn.
        label->ensurePolished();
        label->setGeometry(left, top, qMax(CardLabelWidth, label->sizeHint().width()), 21);
        label->installEventFilter(this);
        auto* editor = new grid::FieldEditor(cardEditorSettings(field, card), card);
        editor->setObjectName(QStringLiteral("E") + field.name());
        editor->setLabelVisible(false);
        editor->setDataSource(dsDBG);
        editor->setFieldName(field.name());
        label->setBuddy(editor);
        if (field.isLookup())
            editor->setListFilterHook([](grid::FieldEditor& Editor) {
                if (const db::Field* bound = Editor.field()) SortLookupList(*bound);
            });
        editor->setGeometry(label->geometry().right() + 1 + CardLabelGap, top,
                            field.kind() == db::FieldKind::Boolean ? 100 : 250, 21);
        width = qMax(width, editor->geometry().right() + 1 + 15);
        // With a 110 wide label at 15 the editor sits at 127 and the next label at 387; that
        // pair's editor at 499 gives 759, past 500, so the row wraps after two pairs.
        left = editor->x() + CardPairStep;
        if (left > CardRowEnd) {
            left = 15;
            top += 25;
        }
    }
    card->resize(width, top + 40);
    // The scroll area takes ownership of the card and deletes the one it held before.
    SCB->setWidget(card);
}

void TFStdAdo::CardLabelClick(QLabel* Label)
{
    const std::optional<QString> answer =
        ui::uiServices().inputText(Translate(QStringLiteral("Label Adı")),
                                   Translate(QStringLiteral("Adını Giriniz")), Label->text().trimmed());
    if (!answer || answer->trimmed().isEmpty()) return;
    // Puts back the trailing space that RFOlustur adds and the prompt trimmed off; the field's
    // displayLabel stays as it was.
    Label->setText(*answer + QLatin1Char(' '));
}

void TFStdAdo::SortLookupList(const db::Field& Field)
{
    const db::LookupDefinition* lookup = Field.isLookup() ? Field.lookup() : nullptr;
    auto* list = lookup ? dynamic_cast<TDDSet*>(lookup->dataset) : nullptr;
    // An order already in place ends the call, so an open list is not reopened for nothing.
    if (!list || lookup->resultField.isEmpty() || list->eOrder == lookup->resultField) return;
    try {
        list->eOrder = lookup->resultField;
        if (list->isActive()) list->CloseOpen();
    } catch (const stop::SilentAbort&) {
        throw;
    } catch (const std::exception&) {
        // The list opens in its own order.
    }
}
