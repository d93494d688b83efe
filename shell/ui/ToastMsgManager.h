#pragma once
#include "engine/scene/ComponentRef.h"
#include "shell/ui/ToastMsgManagerBase.h"

// The battle's toast manager: its lines sit low on the screen, or in the upper half when it is used
// outside a battle.
class ToastMsgManager : public ToastMsgManagerBase {
  public:
    // The manager in the loaded scenes; without one, a manager is made on the shared toast layer (on
    // the battle's interface layer during a battle).
    static ToastMsgManager& Instance();
    static void ResetForTests() { instance.Reset(); }

  protected:
    void Place() override;

  private:
    static inline engine::ComponentRef<ToastMsgManager> instance;
};
