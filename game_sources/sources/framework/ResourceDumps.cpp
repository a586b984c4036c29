// The dumps: the engine's table dump, largest first.
#include "sources/framework/ResourceDumps.h"

#include "resource_man/cResourceManager.h"

// Both dumps make the same engine call; only the table and its label differ.
void DumpTextureList() {
    cResourceManager::DumpTable(cResourceManager::GetTextureTable(), "itexture",
                                cResourceManager::DumpOrder::kLargestFirst);
}

void DumpGSceneList() {
    cResourceManager::DumpTable(cResourceManager::GetGSceneTable(), "gscene",
                                cResourceManager::DumpOrder::kLargestFirst);
}
