// Connects the start-up code's platform hooks to the engine's services.
#pragma once

void InstallEngineHooks();
