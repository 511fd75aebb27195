// Where the running program lies: its settings file and its helper programs are found beside it.
#pragma once

#include "SysUtils.h"

// The folder of the running program, ending in "/" ("" when it cannot be told).
String ProgramDirectory();
