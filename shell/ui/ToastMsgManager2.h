#pragma once
#include "engine/scene/ComponentRef.h"
#include "shell/ui/ToastMsgManagerBase.h"

// The lobby's and options' toast manager: its lines sit in the upper half outside a battle.
class ToastMsgManager2 : public ToastMsgManagerBase {
  public:
    // The manager in the loaded scenes; without one, a manager is made on the shared toast layer.
    static ToastMsgManager2& Instance();
    static void ResetForTests() { instance.Reset(); }

  protected:
    void Place() override;

  private:
    static inline engine::ComponentRef<ToastMsgManager2> instance;
};
