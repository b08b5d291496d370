// The module steps of the boot: download to the cache, metadata supplement and module load.
// Placeholder until the module runtime is in: each step logs and ends.
#include "boot/CodeUpdate.h"

#include "platform/core/Debug.h"

Engine::Routine CodeUpdate::loadServerDllToLocalScript()
{
    Engine::Debug::Log("loadServerDllToLocalScript");
    co_return;
}

Engine::Routine CodeUpdate::LoadMetadata()
{
    Engine::Debug::Log("LoadMetadata");
    co_return;
}

Engine::Routine CodeUpdate::loadLocalDll()
{
    Engine::Debug::Log("loadLocalDll");
    co_return;
}
