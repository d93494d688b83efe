#pragma once

// What the start-up layer adds to the loading overlay: its texts. UIManager shows and hides the
// overlay's node itself.
class ILoadingOverlay {
  public:
    virtual ~ILoadingOverlay() = default;
    virtual void OnShow(bool show) = 0;
    virtual void ShowLoadingText(int index) = 0;
};
