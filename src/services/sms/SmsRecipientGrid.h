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

// The grid view "DBG" of a phone book window, when it is an item view; nullptr otherwise.
std::unique_ptr<TSmsRecipientGrid> RecipientGridOf(QWidget* PhoneBook);
