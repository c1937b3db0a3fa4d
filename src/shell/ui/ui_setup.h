#pragma once
// Start-up of the widget kit: registers the engine's interface components and the kit's own
// under their class names (so layouts can name them), and makes interface images find their
// sprites through the shared sprite-deck cache, so each atlas is loaded once.

// Registers the components of the widget kit (and the engine's interface components).
void RegisterUIWidgets();
// Interface images resolve "<deck>/<name>" through engine::LoadSpriteDeck.
void InstallUISpriteResolver();
// Both of the above; later calls do nothing.
void SetupUI();
