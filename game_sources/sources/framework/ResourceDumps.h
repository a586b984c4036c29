// Developer dumps of the loaded textures and 3D scenes to the log, largest first.
#pragma once

void DumpTextureList();
void DumpGSceneList();
