#pragma once

#include <memory>

class QWidget;

// What the bulk send needs of the phone book's grid view "DBG": its selected
// rows, and focusing one of them, which moves the phone book dataset to it.
class TSmsRecipientGrid
{
public:
    virtual ~TSmsRecipientGrid() = default;
    virtual int SelectedRowCount() const = 0;
    // Index counts the selected rows in their order on the screen.
    virtual void FocusSelectedRow(int Index) = 0;
};

// The grid view "DBG" of a phone book window (the address book's list view or
// an item view); nullptr without one.
std::unique_ptr<TSmsRecipientGrid> RecipientGridOf(QWidget* PhoneBook);
