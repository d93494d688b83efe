#pragma once
#include <functional>

#include "data/Enums.h"

// The developer's stage picker that `lanehold` opens without options: a world (1 to 5, or endless),
// a stage (1 to 12) and a difficulty, and a start button (Space starts too). The
// choice goes to the start handler; the picker knows nothing of the battle. The picker object owns the
// choice, so coming back from a battle shows the last one.
class StagePicker {
  public:
    static constexpr const char* kSceneName = "StagePicker";
    static constexpr int kWorldCount = 5;
    static constexpr int kStageCount = 12;

    struct Choice {
        // 1 to 5, or DefineClass::ENDLESS_WORLD_NUM (6) for endless mode.
        int world = 1;
        int stage = 1;
        eDungeonType difficulty = eDungeonType::NORMAL;
    };
    using StartHandler = std::function<void(const Choice&)>;

    explicit StagePicker(StartHandler onStart) : onStart_(std::move(onStart)) {}
    StagePicker(const StagePicker&) = delete;
    StagePicker& operator=(const StagePicker&) = delete;

    // Registers the scene's builder; the picker must outlive the scene manager's use of it.
    void RegisterBuilder();

    Choice choice;
    void Start() const {
        if (onStart_) onStart_(choice);
    }

  private:
    StartHandler onStart_;
};
