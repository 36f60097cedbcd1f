/*
 * Rebuilds the action's summary when it is built and whenever its type changes.
 */
#include "macroAction.h"

#include "automation.h"

macroAction::macroAction()
{
    automation::updateActionText(this);
}

void macroAction::setId(int newId)
{
    id = newId;
    automation::updateActionText(this);
}
