/*
 * Keeps the nesting depth of guarded handlers, set aside during each event delivery.
 */
#include "platform/ui/GuardedHandler.h"

namespace ui {

namespace {

int guardedDepth = 0;

} // namespace

// Only a scope that finds the depth at 0 is outermost.
GuardedScope::GuardedScope() : m_outermost(guardedDepth++ == 0) {}

GuardedScope::~GuardedScope()
{
    --guardedDepth;
}

EventDeliveryScope::EventDeliveryScope() : m_outerDepth(guardedDepth)
{
    guardedDepth = 0;
}

EventDeliveryScope::~EventDeliveryScope()
{
    guardedDepth = m_outerDepth;
}

} // namespace ui
