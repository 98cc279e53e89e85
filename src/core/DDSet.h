#pragma once

#include "core/DDSetSelect.h"
#include "platform/db/Dataset.h"

// The suite's dataset. Without a command text of its own it builds its
// SELECT from its properties at each open.
// TODO: TDDSet (stamps, change log, counters, field defaults, Clone, refresh and
// the scroll events themselves, which the buffered dataset does not raise yet)
class TDDSet : public db::Dataset, public TDDSetSelectProps
{
public:
    // Takes the data module's main connection when there is one.
    explicit TDDSet(const QString& Name = {});

    // Keep the built command text across close and open (no rebuild).
    bool eNotClrCT = false;

    // eTableName when set; otherwise the word after the first "FROM " of the command text.
    QString TableNameFind() const;
    // Closes and opens again, rebuilding the SELECT; whether it is open.
    bool CloseOpen();

    // The before- and after-scroll events fire only while the counter is 0.
    void DisableScrollEvents() { ++FDisableScrollEvents; }
    void EnableScrollEvents()
    {
        if (FDisableScrollEvents > 0) --FDisableScrollEvents;
    }
    bool ScrollEventsEnabled() const { return FDisableScrollEvents == 0; }

protected:
    QString commandText() const override;

private:
    mutable QString FBuiltCommandText;
    int FDisableScrollEvents = 0;
};
