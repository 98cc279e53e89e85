#pragma once

#include "platform/db/Dataset.h"

// The suite's dataset.
// TODO: TDDSet (the SELECT builder, stamps, change log and counters of the
// suite's dataset); until then the buffered dataset as it is.
class TDDSet : public db::Dataset
{
public:
    using db::Dataset::Dataset;
};
