#include "DesignTestForm.h"

#include "platform/Properties.h"

PLAKORA_PUBLISH(TDesignTestForm, P) {}
