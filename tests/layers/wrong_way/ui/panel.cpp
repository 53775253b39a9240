// A fixture for the layering check: the interface reaching up into a screen.
#include "ui/panel.h"

#include "kitchen/enum_panel.h"
#include "platform/object.h"
