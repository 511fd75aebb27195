/*
 * Gives TDesignTestForm an empty publish block, so it publishes nothing beyond TForm.
 */
#include "DesignTestForm.h"

#include "platform/core/Properties.h"

PLAKORA_PUBLISH(TDesignTestForm, P) {}
