#pragma once

// The lobby's scenery (its own scene objects and cameras), provided by the lobby layer.
class ILobbyScenery {
  public:
    virtual ~ILobbyScenery() = default;
    virtual void SetSceneryActive(bool active) = 0;
    // The window changed shape: the scenery's cameras are fitted again.
    virtual void ResetCameras() = 0;
};
