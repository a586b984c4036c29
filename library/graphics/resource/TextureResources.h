// The texture resources' services the graphics device calls.
#pragma once

// Loads every referenced texture resource again (after the alpha-image format changed), keeping its references.
void ReloadTextures();
