/*
 * Gives the shared variables their one storage; the texts start empty.
 */
#include "app/LorvexVariables.h"

BusinessIdentityRecord BusinessIdentity;
bool SoundAlarm = false;
bool ShowPrompts = false;
QString InvoiceNumber;
