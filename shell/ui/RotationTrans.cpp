/*
 * Reads and writes a node's rotation as Euler angles, local or world by the Trans's m_isLocal, and
 * leaves Start and End alone when the node is gone.
 */
#include "shell/ui/RotationTrans.h"

#include "engine/scene/Node.h"
#include "shell/ui/Trans.h"

void RotationTrans::Value(engine::Vec3 value) {
    if (!ParantTrans || !ParantTrans->Object()) return;
    Start = ObjData();
    End = value;
}

void RotationTrans::ObjData(engine::Vec3 value) {
    engine::Node* node = ParantTrans ? ParantTrans->Object() : nullptr;
    if (!node) return;
    if (ParantTrans->m_isLocal)
        node->SetLocalEulerAngles(value);
    else
        node->SetEulerAngles(value);
}

engine::Vec3 RotationTrans::ObjData() const {
    engine::Node* node = ParantTrans ? ParantTrans->Object() : nullptr;
    // The end value answers for a missing node.
    if (!node) return End;
    return ParantTrans->m_isLocal ? node->LocalEulerAngles() : node->EulerAngles();
}
