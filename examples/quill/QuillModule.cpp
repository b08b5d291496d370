// The module's manifest: its name, which the boot knows as the game module's assembly name.
#include "platform/modules/ModuleManifest.h"

STAGEHAND_GAME_MODULE("Quill");
