#pragma once
#include "battle/QuitUi.h"

// The quit confirmation of an endless battle: retreating records the run's score.
class QuitEndlessUi : public QuitUi {
  protected:
    Captions CaptionEntries() const override { return {5, 6, 5}; }
};
