/*
 * Reads and writes a node's position for a Trans, in local or world space as its m_isLocal says,
 * and ignores writes when there is no node.
 */
#include "shell/ui/PositionTrans.h"

#include "engine/scene/Node.h"
#include "shell/ui/Trans.h"

void PositionTrans::Value(engine::Vec3 value) {
    if (!ParantTrans || !ParantTrans->Object()) return;
    Start = ObjData();
    End = value;
}

void PositionTrans::ObjData(engine::Vec3 value) {
    engine::Node* node = ParantTrans ? ParantTrans->Object() : nullptr;
    if (!node) return;
    if (ParantTrans->m_isLocal)
        node->SetLocalPosition(value);
    else
        node->SetPosition(value);
}

engine::Vec3 PositionTrans::ObjData() const {
    engine::Node* node = ParantTrans ? ParantTrans->Object() : nullptr;
    // Without a node the run's end value stands in for the current one.
    if (!node) return End;
    return ParantTrans->m_isLocal ? node->LocalPosition() : node->Position();
}
