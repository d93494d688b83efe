/*
 * Reads and switches the active state of the object held by ParantTrans, and skips the switch when
 * there is none.
 */
#include "shell/ui/ActiveTrans.h"

#include "engine/scene/Node.h"
#include "shell/ui/Trans.h"

void ActiveTrans::Value(bool value) {
    if (!ParantTrans || !ParantTrans->Object()) return;
    Start = ObjData();
    End = value;
}

void ActiveTrans::ObjData(bool value) {
    if (engine::Node* node = ParantTrans ? ParantTrans->Object() : nullptr) node->SetActive(value);
}

bool ActiveTrans::ObjData() const {
    engine::Node* node = ParantTrans ? ParantTrans->Object() : nullptr;
    // Without an object, the end state is the answer.
    return node ? node->ActiveSelf() : End;
}
