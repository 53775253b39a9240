// A fixture for the layering check: a screen reaching into the other screen and the front-end.
#include "fight/monster.h"
#include "frontend/window.h"
#include "ui/panel.h"
